/*
 * Formats the message once, then the kind of build decides whether the process ends here or the
 * caller gets control back.
 */
#include "core/contract.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define STOVE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define STOVE_SANITIZED 1
#endif
#endif

namespace stove {

bool checkedBuild() {
#if !defined(NDEBUG) || defined(STOVE_SANITIZED)
    return true;
#else
    return false;
#endif
}

void brokenRule(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // A message longer than 511 characters is cut to fit, still null-terminated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (checkedBuild()) {
        std::fprintf(stderr, "broken rule: %s\n", text);
        std::fflush(stderr);
        std::abort();
    }
    // Passed as an argument, so a '%' in the finished text is not read as a format again.
    log("%s", text);
}

}  // namespace stove
