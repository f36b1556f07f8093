// UTF-8 well-formedness per RFC 3629 (the table of valid byte ranges).
#include "engine/platform/nrbf_utf8.h"

#include <cstdint>

namespace sl::nrbf {

// The first byte fixes the length and, for four special values, narrows the range of the second
// byte; that is enough to exclude every ill-formed code point.
std::optional<std::size_t> utf8SequenceLength(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(0);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only encode values below U+0080 in overlong form.
    // They fail below, like a stray continuation byte or anything above F4.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            low = 0xA0;  // overlong below U+0800
        } else if (b0 == 0xED) {
            high = 0x9F;  // surrogates U+D800..U+DFFF
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            low = 0x90;  // overlong below U+10000
        } else if (b0 == 0xF4) {
            high = 0x8F;  // above U+10FFFF
        }
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (text.size() < length) {
        return std::nullopt;
    }
    if (byte(1) < low || byte(1) > high) {
        return std::nullopt;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return std::nullopt;
        }
    }
    return length;
}

bool isValidUtf8(std::string_view text) {
    while (!text.empty()) {
        auto n = utf8SequenceLength(text);
        if (!n) {
            return false;
        }
        text.remove_prefix(*n);
    }
    return true;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (auto n = utf8SequenceLength(text)) {
            out.append(text.substr(0, *n));
            text.remove_prefix(*n);
        } else {
            out.append("\xEF\xBF\xBD");
            // Skips one byte only, so the next one gets its own try: E2 82 41 becomes two U+FFFD
            // followed by "A".
            text.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace sl::nrbf
