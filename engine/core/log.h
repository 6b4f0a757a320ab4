// Debug log: printf-style lines, to stderr by default. Tests and hosts may replace the sink to
// capture the lines. Nothing is written to files.
#pragma once

#include <functional>
#include <string>

namespace stove {

using LogSink = std::function<void(const std::string& line)>;

// Formats and sends one line to the sink (no trailing newline needed).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores the default (stderr).
void setLogSink(LogSink sink);

}  // namespace stove
