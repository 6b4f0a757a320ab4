// --simulate: the level named by --level (or --truck/--level) played by the autoplay bot through
// taps, headless, at full speed (fixed 1/60 s steps, nothing waits for the clock). The host has
// booted the game and prepared the level when this runs; the bot drives the app one frame at a
// time with DesktopApp::frame() and reports its result. Returns the process exit code.
#pragma once

namespace desktop {

class DesktopApp;
struct HostOptions;

int runSimulation(DesktopApp& app, const HostOptions& options);

}  // namespace desktop
