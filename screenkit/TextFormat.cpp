/*
 * Formats into a stack buffer first, and again straight into the string when the text is longer; a
 * formatting error gives an empty string.
 */
#include "screenkit/TextFormat.h"

#include <cstdarg>
#include <cstdio>

std::string formatText(const char* pattern, ...) {
    char small[128];
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, pattern, args);
    va_end(args);
    std::string text;
    if (n < 0) {
        text.clear();
    } else if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n));
        std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    }
    va_end(again);
    return text;
}
