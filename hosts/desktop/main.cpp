// curbside: the desktop host of Curbside Kitchen. See host_options.cpp (--help) for the options.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "desktop_app.h"
#include "host_options.h"
#include "output_files.h"
#include "quit_signal.h"
#include "simulate.h"

#if defined(__SANITIZE_ADDRESS__)
#define CURBSIDE_FULL_TEARDOWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURBSIDE_FULL_TEARDOWN 1
#endif
#endif
#ifndef CURBSIDE_FULL_TEARDOWN
#define CURBSIDE_FULL_TEARDOWN 0
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Big blocks (atlas pages decoded, their pixels in a software GL driver) always get pages of
    // their own, given back to the system when freed. Left to itself the C library raises this
    // bound to the largest block freed so far, and the next pages then land in the heap, where a
    // screen's pages let go still count against the game for as long as it runs.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseHostOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "curbside: %s\n\n%s", parsed.error.c_str(), desktop::hostUsage().c_str());
        return 2;
    }
    desktop::HostOptions options = parsed.options;
    if (options.help) {
        std::printf("%s", desktop::hostUsage().c_str());
        return 0;
    }

    // A headless run needs something to do: a picture to take, a level for the bot, a script.
    bool capture =
        !options.screenshotPath.empty() || options.simulate || !options.inputPath.empty();
    if (!options.headless && !desktop::displayAvailable()) {
        if (!capture) {
            std::fprintf(stderr,
                         "curbside: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                         "Run it from a desktop session to play, or headless to take a picture:\n"
                         "  curbside --headless --screenshot shot.png --after 3\n"
                         "  (or SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy curbside ...)\n");
            return 1;
        }
        options.headless = true;
    }
    desktop::installQuitSignals();
    desktop::DesktopApp app(options);
    // Files the run would write over the save, one another, or something it did not make.
    if (std::string why = desktop::outputFilesProblem(options, app.storePath(), app.analyticsPath());
        !why.empty()) {
        std::fprintf(stderr, "curbside: %s\n", why.c_str());
        return 2;
    }
    if (app.headless() && !capture) {
        std::fprintf(stderr,
                     "curbside: running headless, nothing would be seen. Take a picture with\n"
                     "  curbside --headless --screenshot shot.png --after 3\n");
        return 0;
    }
    std::string error;
    if (!app.boot(&error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        if (!desktop::displayAvailable())
            std::fprintf(stderr, "Headless: curbside --headless --screenshot shot.png --after 3\n");
        return 1;
    }
    int code = options.simulate ? desktop::runSimulation(app, options) : app.run();
    // A recording or analytics line that did not reach the disk fails the run.
    app.saveForExit();
    if (code == 0 && desktop::writeFailed()) code = 1;
    // The store is on disk; the graphics driver and the sound server would take their time to
    // be taken down one by one (a software GL driver first draws every frame still queued), so
    // the system does it instead and the window goes at once. The sanitizer build takes
    // everything down itself, so its leak check still sees the game's own memory.
#if !CURBSIDE_FULL_TEARDOWN
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
#endif
    return code;
}
