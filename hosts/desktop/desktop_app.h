// The desktop host's program: boots the game in an SDL window (or headless), runs the frame loop
// and tears everything down in an order that leaves no texture behind its renderer.
//
// One frame: window and input events -> simulated ads (host time) -> the game's tick (input,
// updates, timers, actions, drawing) -> ads and notices over the game -> screenshot -> present.
// Headless, every frame is a fixed 1/60 s step at full speed and only the screenshot's frame is
// drawn and presented; with a window, the step is the real time since the last frame (capped,
// so a stalled window does not jump the game ahead).
#pragma once

#include <memory>
#include <string>

#include "host_options.h"

namespace stove {
class SdlDevice;
class SdlInput;
}  // namespace stove

namespace desktop {

class SimulatedAds;
class AdOverlay;

class DesktopApp {
public:
    explicit DesktopApp(HostOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window, installs the backends, the host and the store, launches the game (and
    // jumps into the level asked for). False with a reason when the window cannot be opened.
    bool boot(std::string* error);
    // Runs frames until the player quits or the screenshot is taken; returns the exit code.
    int run();
    // One frame of `dt` seconds of game time.
    void frame(float dt);

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    // Game time fed to the game so far, in seconds.
    double gameTime() const { return gameTime_; }
    bool headless() const { return headless_; }
    const HostOptions& options() const { return options_; }
    stove::SdlDevice& device() { return *device_; }
    SimulatedAds& ads() { return *ads_; }
    bool screenshotTaken() const { return shotTaken_; }
    // Frames drawn and presented so far; headless, only the screenshot's.
    long long framesShown() const { return framesShown_; }
    int exitCode() const { return exitCode_; }
    // A message box's notice is over the game.
    bool showingNotice() const;

    // Refits the logical screen to a window of w x h pixels and keeps the running scene's
    // content centred in it.
    void refit(int w, int h);

    std::string storePath() const;
    // Empty when no analytics file is kept.
    std::string analyticsPath() const;

private:
    void updateBackground();
    void shutdown();

    HostOptions options_;
    bool headless_ = false;
    bool booted_ = false;
    bool quit_ = false;
    bool windowAway_ = false;
    bool adCovers_ = false;
    bool inBackground_ = false;
    bool shotTaken_ = false;
    bool drawing_ = true;
    long long framesShown_ = 0;
    int exitCode_ = 0;
    double gameTime_ = 0.0;
    std::shared_ptr<stove::SdlDevice> device_;
    std::unique_ptr<stove::SdlInput> input_;
    std::unique_ptr<SimulatedAds> ads_;
    std::unique_ptr<AdOverlay> overlay_;
};

// Whether a display can be reached (an X or Wayland session, or an SDL driver chosen by hand).
bool displayAvailable();

}  // namespace desktop
