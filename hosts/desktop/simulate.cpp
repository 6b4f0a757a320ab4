#include "simulate.h"

#include <cstdio>

#include "desktop_app.h"
#include "host_options.h"

namespace desktop {

int runSimulation(DesktopApp& app, const HostOptions& options) {
    std::fprintf(stderr,
                 "curbside: --simulate needs the autoplay bot, which this build does not have yet\n");
    return 2;
}

}  // namespace desktop
