// Numbers read from text exactly as std::from_chars reads them: no leading blanks or '+', no
// locale, the end of the number returned. The browser build's standard library has no
// floating-point from_chars; there floats and doubles are read with strtod/strtof over a copy
// of the text that first rejects what from_chars would not take (whole numbers of up to 15
// digits, exact in a double, without it).
#pragma once

#include <cerrno>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace stove {

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars takes [-]digits[.digits][e[+-]digits], "inf", "infinity" and "nan".
        const char* p = first;
        if (p != last && *p == '-') ++p;
        if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' ||
                           *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
            return {first, std::errc::invalid_argument};
        if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            out = 0;  // from_chars reads the "0" alone
            return {p + 1, std::errc()};
        }
        // A whole number of up to 15 digits (what the pack's sizes and frames are) is exact in a
        // double, and so correctly rounded to a float: strtod is not needed for it.
        const char* d = p;
        long long whole = 0;
        while (d != last && d - p < 16 && std::isdigit(static_cast<unsigned char>(*d)))
            whole = whole * 10 + (*d++ - '0');
        if (d != p && d - p < 16 &&
            (d == last || (*d != '.' && *d != 'e' && *d != 'E' &&
                           !std::isdigit(static_cast<unsigned char>(*d))))) {
            const double value = static_cast<double>(whole);
            out = static_cast<T>(p != first ? -value : value);
            return {d, std::errc()};
        }
        const std::string text(first, last);
        char* end = nullptr;
        errno = 0;
        const T value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                                 : static_cast<T>(std::strtod(text.c_str(), &end));
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
        out = value;
        return {stop, std::errc()};
    } else {
        return std::from_chars(first, last, out);
    }
#else
    return std::from_chars(first, last, out);
#endif
}

}  // namespace stove
