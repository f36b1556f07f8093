// Bounds-checked reads for the save-file parser.
#include "engine/platform/nrbf_byte_cursor.h"

#include <string_view>

#include "engine/platform/nrbf_utf8.h"

namespace sl::nrbf {

// Decodes little-endian numbers, byte runs and length-prefixed text from a span. The reads share
// pos_ and pass through require before touching bytes, so a truncated number throws with pos_
// still at its start. Text is built from u8 and take.
void ByteCursor::fail(const std::string& message) const {
    throw ParseError(message + " (at byte " + std::to_string(pos_) + ")");
}

// Comparing with remaining() avoids pos_ + n, which could wrap for a huge n.
void ByteCursor::require(std::size_t n, const char* what) const {
    if (n > remaining()) {
        fail(std::string("truncated ") + what + ": needs " + std::to_string(n) + " bytes, " +
             std::to_string(remaining()) + " left");
    }
}

std::uint8_t ByteCursor::u8() {
    require(1, "byte");
    return bytes_[pos_++];
}

std::int32_t ByteCursor::i32() {
    require(4, "32-bit value");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

std::uint64_t ByteCursor::u64() {
    require(8, "64-bit value");
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 8;
    return v;
}

// Returns a view into the input, not a copy.
std::span<const std::uint8_t> ByteCursor::take(std::size_t n) {
    require(n, "data");
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::string ByteCursor::lengthPrefixedString() {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t b = u8();
        // The fifth byte supplies bits 28 to 30 only, so anything above 7 is refused, a
        // continuation bit included.
        if (i == 4) {
            if (b > 0x07) {
                fail("string length does not fit 31 bits");
            }
            length |= static_cast<std::uint32_t>(b) << 28;
            break;
        }
        // Low groups come first: 0xAC 0x02 gives 44 + 256 = 300.
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            break;
        }
    }
    // take checks the length before any string is allocated.
    auto raw = take(length);
    std::string text(reinterpret_cast<const char*>(raw.data()), raw.size());
    if (!isValidUtf8(text)) {
        fail("string is not well-formed UTF-8");
    }
    return text;
}

}  // namespace sl::nrbf
