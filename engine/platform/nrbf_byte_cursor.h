// A bounds-checked little-endian cursor over the bytes of a serialised graph.
// Every read checks the bytes left first and throws ParseError instead of
// running past the end; the parser catches it and reports the file malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace sl::nrbf {

/// Thrown while parsing; carries a message that names the byte offset.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    /// The bytes not read yet, without consuming them.
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(pos_); }

    std::uint8_t u8();
    std::int32_t i32();
    std::uint64_t u64();
    /// The next `n` bytes, consumed.
    std::span<const std::uint8_t> take(std::size_t n);
    /// A LengthPrefixedString: 7-bit length (1..5 bytes, at most 2^31-1), then
    /// that many bytes of well-formed UTF-8.
    std::string lengthPrefixedString();

    /// Throws ParseError with the message and the current offset.
    [[noreturn]] void fail(const std::string& message) const;
    /// Fails unless at least `n` bytes are left, naming `what`.
    void require(std::size_t n, const char* what) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace sl::nrbf
