#include "desktop_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "ad_overlay.h"
#include "app/Game.h"
#include "asset_location.h"
#include "core/log.h"
#include "core/work.h"
#include "desktop_host.h"
#include "frame_gate.h"
#include "input_replay.h"
#include "input_script.h"
#include "output_files.h"
#include "quit_signal.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_font_backend.h"
#include "sdl/sdl_image_loader.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_libraries.h"
#include "sdl/sdl_renderer.h"
#include "services/asset_manifest.h"
#include "services/atlas_frames.h"
#include "services/file_system.h"
#include "services/key_value_store.h"
#include "simulated_ads.h"

namespace desktop {

namespace {

// Longest step a windowed frame may feed the game.
constexpr float kMaxStep = 0.1f;

}  // namespace

bool displayAvailable() {
    auto set = [](const char* n) {
        const char* v = std::getenv(n);
        return v && v[0];
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

DesktopApp::DesktopApp(HostOptions options) : options_(std::move(options)) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    headless_ = options_.headless || (driver && std::string(driver) == "offscreen");
    // A script or a recording needs the window's input, even headless.
    windowless_ = options_.simulate && options_.screenshotPath.empty() &&
                  options_.inputPath.empty() && options_.recordPath.empty();
}

std::string DesktopApp::manifestDir() const {
    return manifestDir_;
}

DesktopApp::~DesktopApp() {
    shutdown();
}

std::string DesktopApp::storePath() const {
    // A bot-played run leaves the player's own save alone unless it is given a store.
    if (options_.simulate && options_.storePath.empty()) return ":memory:";
    return options_.storePath.empty() ? defaultDataDir() + "/curbside.db" : options_.storePath;
}

std::string DesktopApp::analyticsPath() const {
    if (!options_.analyticsLog.empty()) return options_.analyticsLog;
    std::string store = storePath();
    // A run with its store in memory leaves no files behind, analytics included.
    if (store == ":memory:") return "";
    size_t slash = store.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : store.substr(0, slash)) +
           "/analytics.log";
}

bool DesktopApp::boot(std::string* error) {
    // A script with a bad line is refused before anything starts.
    InputScript script;
    if (!options_.inputPath.empty()) {
        script = loadInputScript(options_.inputPath);
        if (!script.error.empty()) {
            if (error) *error = script.error;
            return false;
        }
    }
    // The pack beside an installed game, or this build's own (asset_location.h).
    AssetFolders assets = findAssetFolders(programFolder());
    stove::setAssetRoot(assets.pack);
    manifestDir_ = assets.manifest;
    if (!windowless_) startPicturesAhead();
    stove::ServicesDesc services;
    if (windowless_) {
        describeWithoutWindow(services);
    } else if (!bootWindow(services, error)) {
        return false;
    }

    std::string store = storePath();
    // A seed is always chosen here, so a recording can name it.
    seed_ = options_.seed ? *options_.seed : std::random_device{}();
    services.seed = seed_;
    if (!options_.recordPath.empty()) {
        // The save as the run finds it goes with the recording: a replay starts from it.
        std::string copy;
        if (!snapshotStore(store, options_.recordPath + ".db", options_.overwrite, copy, error))
            return false;
        recorder_ = InputRecorder::open(options_.recordPath, recordingHeader(copy),
                                        options_.overwrite, error);
        if (!recorder_) return false;
    }
    if (!makeParentDirs(store))
        stove::log("desktop: cannot create the folder of %s", store.c_str());
    services.storePath = store;
    // The title's first frame reads nothing from the save, so a window opens it once that frame is
    // out; its lock is taken now all the same, so a second game on it is still turned away here.
    // (The page has no second game to turn away, and takes no lock.)
    services.storeOpensLater = device_ != nullptr || options_.storeAfterFirstFrame;
    services.storeLockedAtOnce = !options_.storeAfterFirstFrame;

    makeSimulatedAds();

    int w = options_.windowWidth, h = options_.windowHeight;
    if (device_) {
        device_->outputSize(w, h);
        // The notices that stand in for message boxes.
        overlay_ =
            std::make_unique<AdOverlay>(device_->renderer(), stove::assetPath("ARLRDBD.TTF"));
        services.platform = std::make_unique<DesktopPlatform>(*overlay_);
    }
    services.frameWidth = w;
    services.frameHeight = h;
    if (!game::install(std::move(services),
                       std::make_unique<DesktopHost>(*ads_, analyticsPath())))
        stove::log("desktop: the store %s cannot be opened", store.c_str());
    // Two games on one save would write over each other's progress: the second one stops here
    // (the page, whose save opens after its first frame untaken, runs one game only).
    if (stove::store().heldByAnotherGame()) {
        if (error) *error = "the save " + store + " is in use by another game; close it first";
        return false;
    }

    if (device_) connectInput(std::move(script));

    // Straight into a level the title is never built.
    const bool straightIn = options_.level > 0;
    game::launch({.title = !straightIn});
    booted_ = true;

    // A bot-played run starts the level once more from its seed; the start here comes first all
    // the same, as it always has, since what a seed replays depends on it.
    if (straightIn) {
        if (!game::startLevel(options_.truck, options_.level, {.replaceRunning = true})) {
            stove::log("desktop: no play area for truck %d in this build; showing the title",
                       options_.truck);
            game::showTitle();
        }
    }
    return true;
}

void DesktopApp::startPicturesAhead() {
    // While the window opens, a worker reads the picture index and starts decoding the first
    // screen's atlas pages; the main thread takes them once the renderer is there.
    const std::vector<std::string> groups =
        game::firstScreenPictureGroups(options_.truck, options_.level);
    pictures_ = stove::startWork([groups, dir = manifestDir_] {
        PicturesAhead ahead;
        ahead.index = stove::readPictureIndex(dir);
        std::vector<std::string> pages;
        for (const std::string& group : groups) {
            std::vector<std::string> more = ahead.index.atlases->pagesOf(group);
            pages.insert(pages.end(), more.begin(), more.end());
        }
        ahead.decoder = std::make_shared<stove::SdlPictureDecoder>(pages);
        // Pages asked for while the first screen is built (the title's later arrivals) wait for
        // its first frame.
        ahead.decoder->holdAdded();
        return ahead;
    });
}

void DesktopApp::makeSimulatedAds() {
    // The simulated host.
    SimulatedAds::Reports reports;
    reports.bannerLoaded = [this] {
        // The simulated banner loads again by itself on a replay: a note, not an event.
        if (recorder_) recorder_->comment("at " + std::to_string(gameTime_) + " banner loaded");
        Native::ScaleMyView(true);
    };
    reports.videoDone = [this] {
        if (recorder_) recorder_->event(gameTime_, InputEvent::Kind::VideoDone);
        Native::VideoDone();
    };
    reports.videoFailed = [this] {
        if (recorder_) recorder_->event(gameTime_, InputEvent::Kind::VideoFail);
        Native::VideoFail();
    };
    reports.covered = [this](bool covered) {
        adCovers_ = covered;
        if (input_) input_->setBlocked(covered);
        updateBackground();
    };
    ads_ = std::make_unique<SimulatedAds>(std::move(reports), options_.videosFail);
}

void DesktopApp::connectInput(InputScript script) {
    // The window's input.
    input_ = std::make_unique<stove::SdlInput>(*device_);
    input_->onQuit = [this] { quit_ = true; };
    input_->onResize = [this](int w, int h) {
        if (recorder_) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(device_->window(), &ww, &wh);
            recorder_->resize(gameTime_, ww, wh);
        }
        refit(w, h);
    };
    input_->onBackground = [this] {
        if (recorder_) recorder_->event(gameTime_, InputEvent::Kind::Background);
        windowAway_ = true;
        updateBackground();
    };
    input_->onForeground = [this] {
        if (recorder_) recorder_->event(gameTime_, InputEvent::Kind::Foreground);
        windowAway_ = false;
        updateBackground();
    };
    if (recorder_) {
        input_->onTouch = [this](int id, stove::TouchPhase phase, float px, float py) {
            recorder_->touch(gameTime_, id, phase, {px, py});
        };
        input_->onKey = [this](stove::KeyCode key) {
            if (key == stove::KeyCode::Back)
                recorder_->event(gameTime_, InputEvent::Kind::Back);
        };
        int ww = 0, wh = 0;
        SDL_GetWindowSize(device_->window(), &ww, &wh);
        recorder_->resize(0.0, ww, wh);
    }
    if (!options_.inputPath.empty()) {
        ScriptPlayer::Hooks hooks;
        hooks.input = [this](const SDL_Event& e) { input_->handle(e); };
        hooks.videoAnswer = [this](bool watched) { ads_->answerVideo(watched); };
        hooks.resize = [this](int w, int h) {
            SDL_SetWindowSize(device_->window(), w, h);
            // Fitted at once: the window's own size event may come frames later, or not at
            // all.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            input_->handle(e);
        };
        hooks.quit = [this] { scriptQuit_ = true; };
        script_ = std::make_unique<ScriptPlayer>(std::move(script.events), *device_,
                                                 std::move(hooks));
    }
}

bool DesktopApp::bootWindow(stove::ServicesDesc& services, std::string* error) {
    if (headless_) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Fingers are read as fingers; SDL must not also invent mouse clicks from them, nor fingers
    // from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SIGTERM and SIGINT are the host's own (quit_signal.h), not turned into a quit event that
    // waits for the next look at the event queue.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL cannot start: ") + SDL_GetError();
        return false;
    }

    // The game asks for 8-bit colour channels, a depth and a stencil buffer and no multisampling.
    game::SurfaceAttributes a = game::surfaceAttributes();
    stove::SdlDevice::requestSurface({a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits,
                                      a.stencilBits, a.multisamples});

    stove::SdlDevice::Options dev;
    dev.title = "Curbside Kitchen";
    dev.width = options_.windowWidth;
    dev.height = options_.windowHeight;
    dev.hidden = headless_;
    dev.vsync = !headless_;
    dev.software = std::getenv("CURBSIDE_SOFTWARE_RENDERER") != nullptr;
    device_ = stove::SdlDevice::open(dev, error);
    if (!device_) return false;
    stove::log("desktop: %s renderer%s", device_->rendererName().c_str(),
               headless_ ? ", headless" : "");

    auto renderer = std::make_unique<stove::SdlRenderer>(device_);
    sdlRenderer_ = renderer.get();
    services.renderer =
        std::make_unique<FrameGate>(std::move(renderer), [this] { return drawing_; });
    PicturesAhead ahead = pictures_.get();
    decoder_ = ahead.decoder;
    services.imageLoader =
        std::make_unique<stove::SdlImageLoader>(device_, std::move(ahead.index), decoder_);
    services.fonts = std::make_unique<stove::SdlFontBackend>(device_);
    // The mixer opens after the first frame (frame()); sounds asked for before then wait for it.
    auto audio = std::make_unique<stove::SdlAudio>(stove::SdlAudio::Opening::Later);
    audio_ = audio.get();
    services.audio = std::move(audio);
    return true;
}

void DesktopApp::describeWithoutWindow(stove::ServicesDesc& services) const {
    // Nobody watches: no window, nothing drawn, no picture decoded (sizes come from the
    // manifest), no sound played; the game ticks as it would on screen.
    services.undrawn = true;
    services.manifestDir = manifestDir();
}

bool DesktopApp::showingNotice() const {
    return overlay_ && overlay_->hasNotice();
}

void DesktopApp::updateBackground() {
    // A full-screen ad covers the game as another app would on a phone: the game goes to the
    // background until it closes.
    bool away = windowAway_ || adCovers_;
    if (away == inBackground_ || !booted_) return;
    inBackground_ = away;
    stove::log("desktop: game %s", away ? "in the background" : "back in the foreground");
    if (away) {
        game::enterBackground();
    } else {
        game::enterForeground();
    }
}

void DesktopApp::refit(int w, int h) {
    game::resizeWindow(w, h);
}

bool DesktopApp::scriptFinished() const {
    return !script_ || script_->finished();
}

std::vector<std::string> DesktopApp::recordingHeader(const std::string& storeCopy) const {
    std::string replay = "replay: curbside --input " + options_.recordPath + " --seed " +
                         std::to_string(seed_) + " --size " + std::to_string(options_.windowWidth) +
                         "x" + std::to_string(options_.windowHeight);
    if (options_.level > 0)
        replay +=
            " --level " + std::to_string(options_.truck) + ":" + std::to_string(options_.level);
    if (options_.videosFail) replay += " --video-fails";
    std::string from;
    if (storeCopy.empty()) {
        from = "the run started on a fresh store: replay with --store NEW-FILE";
    } else {
        from = "the run started on the save copied to " + storeCopy +
               ": replay on a copy of it, as in cp " + storeCopy + " replay.db; --store replay.db";
    }
    return {"Curbside Kitchen, a recorded run: every input event and host answer, at game seconds",
            replay, from};
}

void DesktopApp::frame(float dt) {
    lastFrameStart_ = gameTime_;
    if (!device_) {
        ads_->update(dt);
        game::frame(dt);
        gameTime_ += dt;
        if (quitSignal() != 0) quit_ = true;
        return;
    }
    const bool shotDue = !options_.screenshotPath.empty() && !shotTaken_ &&
                         gameTime_ + dt + 1e-9 >= options_.screenshotAfter;
    // Headless, only the screenshot's frame is drawn (frame_gate.h).
    drawing_ = !headless_ || shotDue;
    // A save that opens later opens as the second frame starts: the first is out by then (in a
    // page, only once its frame callback has returned; headless, drawn or not).
    if (framesRun_++ > 0) stove::store().openNow();
    if (audio_) audio_->update();
    if (!inputHeld_) input_->pump();
    if (script_) script_->play(gameTime_);
    ads_->update(dt);
    overlay_->update(dt);
    game::frame(dt);
    gameTime_ += dt;

    if (recorder_) recorder_->endFrame();

    int w = 0, h = 0;
    device_->outputSize(w, h);
    if (drawing_) overlay_->draw(*ads_, w, h);

    // A headless script run with no picture to take ends once the script is played.
    if (headless_ && script_ && script_->finished() && options_.screenshotPath.empty() &&
        !options_.simulate)
        quit_ = true;
    if (quitSignal() != 0 && !quit_)
        stove::log("desktop: signal %d, saving and quitting", quitSignal());
    if (scriptQuit_ || quitSignal() != 0) quit_ = true;
    if (drawing_ && (!quit_ || shotDue)) {
        SDL_RenderPresent(device_->renderer());
        ++framesShown_;
    }
    // The sound and font libraries load once the first frame is out, not on the way to it, and
    // so do the pictures it does not show.
    if (audio_) audio_->openInBackground();
    stove::loadFontsAhead();
    if (decoder_) decoder_->release();
    if (shotDue) {
        // The picture is taken after the frame is presented, so that taking it never holds the
        // frame back. What a presented frame leaves behind is undefined, so the same frame is
        // drawn again from the draw list it was presented from, then read back.
        SDL_Surface* shot = nullptr;
        std::string why;
        stove::Director& d = stove::director();
        d.getRenderer().render(d.getDrawList(), d.getViewport());
        overlay_->draw(*ads_, w, h);
        const int calls = sdlRenderer_ ? sdlRenderer_->lastGeometryCalls() : 0;
        shot = device_->readFrame(&why);
        shotTaken_ = true;
        std::vector<unsigned char> png;
        // Checked all the way to the disk: the picture is whole under its name, or not there.
        if (shot && stove::SdlDevice::encodePng(shot, png, &why) &&
            writeFileWhole(options_.screenshotPath, png, options_.overwrite, &why)) {
            std::printf("curbside: screenshot %s (%dx%d) after %.2f s, %d draw calls\n",
                        options_.screenshotPath.c_str(), w, h, gameTime_, calls);
        } else {
            std::fprintf(stderr, "curbside: cannot save %s: %s\n", options_.screenshotPath.c_str(),
                         why.c_str());
            exitCode_ = 1;
        }
        quit_ = true;
    }
}

int DesktopApp::run() {
    const float interval = std::max(1.0f / 240.0f, stove::director().getAnimationInterval());
    // A scripted or recorded run steps the game as a headless one does, so it replays exactly.
    const bool fixedSteps = script_ || recorder_;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
        if (headless_) {
            frame(interval);
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        frame(fixedSteps ? interval : std::min(dt, kMaxStep));
        // Without vsync (software renderer) do not spin faster than the game asks.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    return exitCode_;
}

void DesktopApp::saveForExit() {
    if (!booted_ || saved_) return;
    saved_ = true;
    // A run that quits on its first frame (a screenshot of it) leaves the save as any other run
    // does: opened, and the launch's own writes made.
    stove::store().openNow();
    stove::store().flush();
    stove::store().close();
    // A run that was quit (not ended by its screenshot) says so, and a replay ends there too.
    if (recorder_ && !shotTaken_) recorder_->event(lastFrameStart_, InputEvent::Kind::Quit);
    recorder_.reset();
}

void DesktopApp::shutdown() {
    if (!device_ && !booted_) return;
    // What the player did is on disk before anything else is taken down, and the window goes
    // at once.
    saveForExit();
    if (device_ && device_->window()) SDL_HideWindow(device_->window());
    script_.reset();
    // The game and the engine's services (scenes first: they hold textures and sounds), then
    // what the host made for them, then the window; the device outlives every texture made with
    // it anyway.
    audio_ = nullptr;
    game::uninstall();
    decoder_.reset();
    sdlRenderer_ = nullptr;
    overlay_.reset();
    input_.reset();
    ads_.reset();
    booted_ = false;
    if (!device_) return;
    device_.reset();
    stove::quitFonts();
    stove::quitPictures();
    SDL_Quit();
}

}  // namespace desktop
