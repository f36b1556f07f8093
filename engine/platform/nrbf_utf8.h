// UTF-8 checks for the strings of the save file: .NET writes strings as UTF-8,
// so a well-formed file never holds an invalid sequence.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sl::nrbf {

/// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogate
/// code points, nothing above U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);

/// The text with every byte that does not start a well-formed sequence
/// replaced by U+FFFD, as .NET's encoder does for unpaired surrogates.
[[nodiscard]] std::string sanitizeUtf8(std::string_view text);

/// Length in bytes of the well-formed sequence at the start of `text`, or
/// nothing when it does not start with one.
[[nodiscard]] std::optional<std::size_t> utf8SequenceLength(std::string_view text);

}  // namespace sl::nrbf
