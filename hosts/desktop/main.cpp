// curbside: the desktop host of Curbside Kitchen. See host_options.cpp (--help) for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop_app.h"
#include "host_options.h"
#include "quit_signal.h"
#include "simulate.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseHostOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "curbside: %s\n\n%s", parsed.error.c_str(),
                     desktop::hostUsage().c_str());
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
    if (options.simulate) return desktop::runSimulation(app, options);
    return app.run();
}
