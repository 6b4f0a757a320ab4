#include "simulate.h"

#include <cstdio>

#include "bot/level_run.h"
#include "desktop_app.h"
#include "host_options.h"
#include "runtime/director.h"

namespace desktop {

int runSimulation(DesktopApp& app, const HostOptions& options) {
    if (options.level <= 0) {
        std::fprintf(stderr,
                     "curbside: --simulate needs a level (--level T:L or --truck T --level L)\n");
        return 2;
    }
    int truck = options.truck > 0 ? options.truck : 1;
    unsigned seed = options.seed.value_or(1);
    // The level again from the seed, with the truck opened as far as a player who reached it
    // (refused, as the game refuses it, for a truck or level out of range or a truck without a
    // kitchen).
    if (!bot::startBotLevel(truck, options.level, seed, true, options.hints)) {
        std::fprintf(stderr, "curbside: the bot cannot play level %d of truck %d\n", options.level,
                     truck);
        return 2;
    }
    // Nobody watches: the frames are not drawn, so the level runs as fast as the game can tick.
    // With --screenshot they are, and the run stops once the picture of the bot at work is saved.
    bool shoot = !options.screenshotPath.empty();
    if (!shoot) stove::director().setRenderer(nullptr);
    double limit = shoot ? options.screenshotAfter - app.gameTime() + 0.1 : 1800;
    bot::Pace pace = bot::Pace::Full;
    bot::paceFromName(options.pace, pace);
    bot::LevelRunResult r = bot::playRunningLevel(
        truck, options.level, seed, [&app](float dt) { app.frame(dt); }, limit, pace,
        options.secondChance);
    // A picture asked for after the level's end shows its result popup: the game runs on,
    // untouched, until the moment comes.
    while (shoot && r.played && !app.screenshotTaken() &&
           app.gameTime() < options.screenshotAfter + 0.1)
        app.frame(1.0f / 60.0f);
    std::printf("%s\n", bot::toJsonLine(r).c_str());
    std::fflush(stdout);
    if (shoot && !app.screenshotTaken()) {
        std::fprintf(stderr, "curbside: no screenshot at %.1f s\n", options.screenshotAfter);
        return 1;
    }
    return r.played && app.exitCode() == 0 ? 0 : 1;
}

}  // namespace desktop
