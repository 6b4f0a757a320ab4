/*
 * Formats a printf-style line into a string and hands it to one sink shared by the whole program,
 * or to stderr while that sink is empty.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace stove {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring the length uses up an argument list, so it works on a copy and args stays fresh
    // for the real formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // The extra byte is for the terminating zero that vsnprintf writes; it is cut off again
        // afterwards.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<size_t>(n));
    }
    va_end(args);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink s) { sink() = std::move(s); }

}  // namespace stove
