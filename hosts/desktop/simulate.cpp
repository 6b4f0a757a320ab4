#include "simulate.h"

#include <cstdio>

#include "bot/level_run.h"
#include "desktop_app.h"
#include "host_options.h"
#include "level_jump.h"
#include "runtime/director.h"

namespace desktop {

int runSimulation(DesktopApp& app, const HostOptions& options) {
    if (options.level <= 0) {
        std::fprintf(stderr, "curbside: --simulate needs a level (--level T:L or --truck T --level L)\n");
        return 2;
    }
    int truck = options.truck > 0 ? options.truck : 1;
    unsigned seed = options.seed.value_or(1);
    // The level again from the seed, with the truck opened as far as a player who reached it.
    bot::prepareBotLevel(truck, options.level, seed);
    stove::Scene* play = createPlayArea(truck);
    if (!play || truck != 1) {
        std::fprintf(stderr, "curbside: the bot plays truck 1 only\n");
        return 2;
    }
    stove::director().replaceScene(play);
    // Nobody watches: the frames are not drawn, so the level runs as fast as the game can tick.
    stove::director().setRenderer(nullptr);
    bot::LevelRunResult r =
        bot::playRunningLevel(truck, options.level, seed, [&app](float dt) { app.frame(dt); });
    std::printf("%s\n", bot::toJsonLine(r).c_str());
    std::fflush(stdout);
    return r.played ? 0 : 1;
}

}  // namespace desktop
