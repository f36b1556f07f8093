// C++20 library pieces that emscripten's libc++ (13) lacks, for the browser
// build: included before every file there. The desktop's library has them.
#pragma once

#ifdef __cplusplus
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}

namespace sl_compat {

// The shortest %g text that reads back as the same value, as to_chars gives.
template <class T>
to_chars_result shortestChars(char* first, char* last, T value) {
    char buf[64];
    int n = 0;
    for (int precision = 1; precision <= 21; ++precision) {
        n = snprintf(buf, sizeof buf, "%.*Lg", precision, static_cast<long double>(value));
        if (static_cast<T>(strtold(buf, nullptr)) == value || value != value)
            break;
    }
    if (n < 0 || n > last - first)
        return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

// General-format parsing as from_chars does it: no leading space or '+',
// no hexadecimal; out of range is an error that leaves the value alone.
template <class T>
from_chars_result parseChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    string text(first, last);
    // strtold would read "0x1p3" whole; from_chars reads its "0".
    size_t x = text.find_first_of("xX");
    if (x != string::npos && x == static_cast<size_t>(p - first) + 1 && *p == '0')
        text.resize(x);
    errno = 0;
    char* end = nullptr;
    long double v = strtold(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    T t = static_cast<T>(v);
    if (errno == ERANGE || ((t - t) != 0 && (v - v) == 0))
        return {stop, errc::result_out_of_range};
    value = t;
    return {stop, errc()};
}

}  // namespace sl_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return sl_compat::shortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return sl_compat::shortestChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return sl_compat::parseChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return sl_compat::parseChars(first, last, value);
}

}  // namespace std
#endif
#endif  // __cplusplus
