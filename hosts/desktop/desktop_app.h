// The desktop host's program: boots the game in an SDL window (or headless), runs the frame loop
// and tears everything down in an order that leaves no texture behind its renderer.
//
// One frame: window and input events -> the input script's events due -> simulated ads (host
// time) -> the game's tick (input, updates, timers, actions, drawing) -> ads and notices over the
// game -> screenshot -> present.
// Headless, every frame is a fixed 1/60 s step at full speed and only the screenshot's frame is
// drawn and presented; with a window, the step is the real time since the last frame (capped,
// so a stalled window does not jump the game ahead), except while a script plays or a run is
// recorded: then the window steps 1/60 s a frame too, paced to real time, so that the run
// replays frame for frame.
//
// Quitting (the window closed, SIGTERM, a script's quit) ends the loop at the end of the frame;
// the store is flushed and closed first thing on the way out.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "host_options.h"
#include "input_script.h"
#include "sdl/sdl_image_loader.h"

namespace stove {
class SdlAudio;
class SdlDevice;
class SdlInput;
class SdlPictureDecoder;
class SdlRenderer;
}  // namespace stove

namespace desktop {

class SimulatedAds;
class AdOverlay;
class ScriptPlayer;
class InputRecorder;

class DesktopApp {
public:
    explicit DesktopApp(HostOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Reads the input script, opens the window, installs the backends, the host and the store,
    // starts the recording, launches the game (and jumps into the level asked for). False with a
    // reason, before the game starts, when the script has a bad line or cannot be read, the
    // recording cannot be written or the window cannot be opened.
    bool boot(std::string* error);
    // Runs frames until the player quits or the screenshot is taken; returns the exit code.
    int run();
    // One frame of `dt` seconds of game time.
    void frame(float dt);
    // Takes the screenshot asked for (`screenshotPath`) on the next frame, whatever its time:
    // for tools that decide the moment themselves.
    void shootNextFrame() { options_.screenshotAfter = 0; }

    // Held, the window's input waits in its queue (the page holds it while the pictures of the
    // screens past the first are on their way); let go, it is read in the order it came.
    void holdInput(bool held) { inputHeld_ = held; }

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    // Game time fed to the game so far, in seconds.
    double gameTime() const { return gameTime_; }
    // The seed the game's random engine was given (the system's when none was asked for).
    unsigned seed() const { return seed_; }
    // The input script has played every event (true when there is none).
    bool scriptFinished() const;
    // What must outlive the process, made durable: the store flushed and closed, the recording
    // ended. Shutdown starts with it; a host that leaves the rest of the teardown to the system
    // calls it before it exits.
    void saveForExit();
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
    std::vector<std::string> recordingHeader(const std::string& storeCopy) const;
    // A worker reads the picture index and starts decoding the first screen's atlas pages.
    void startPicturesAhead();
    // The simulated ads, reporting back to the game (and to the recording).
    void makeSimulatedAds();
    // The window's input, the recording of it and the input script's player.
    void connectInput(InputScript script);
    // The window and its SDL backends, put into the services' description.
    bool bootWindow(stove::ServicesDesc& services, std::string* error);
    // A bot-played run without a screenshot: null backends, nothing drawn or decoded.
    void describeWithoutWindow(stove::ServicesDesc& services) const;
    std::string manifestDir() const;

    HostOptions options_;
    std::string manifestDir_;
    bool headless_ = false;
    // No window at all (a bot-played run nobody sees).
    bool windowless_ = false;
    // The picture index and the first screen's pictures, read and decoding while the window
    // opens.
    struct PicturesAhead {
        stove::PictureIndex index;
        std::shared_ptr<stove::SdlPictureDecoder> decoder;
    };
    std::future<PicturesAhead> pictures_;
    std::shared_ptr<stove::SdlPictureDecoder> decoder_;
    // The audio service's backend while it is installed (it opens after the first frame).
    stove::SdlAudio* audio_ = nullptr;
    // The renderer under the frame gate, which counts a frame's draw calls.
    stove::SdlRenderer* sdlRenderer_ = nullptr;
    bool booted_ = false;
    bool quit_ = false;
    bool windowAway_ = false;
    bool adCovers_ = false;
    bool inBackground_ = false;
    bool shotTaken_ = false;
    bool drawing_ = true;
    bool inputHeld_ = false;
    long long framesShown_ = 0;
    long long framesRun_ = 0;
    int exitCode_ = 0;
    bool scriptQuit_ = false;
    bool saved_ = false;
    double gameTime_ = 0.0;
    // Start time of the last frame run (what a recording's quit line names).
    double lastFrameStart_ = 0.0;
    unsigned seed_ = 0;
    std::shared_ptr<stove::SdlDevice> device_;
    std::unique_ptr<stove::SdlInput> input_;
    std::unique_ptr<SimulatedAds> ads_;
    std::unique_ptr<AdOverlay> overlay_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<InputRecorder> recorder_;
};

// Whether a display can be reached (an X or Wayland session, or an SDL driver chosen by hand).
bool displayAvailable();

}  // namespace desktop
