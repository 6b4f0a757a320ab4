#include "desktop_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ad_overlay.h"
#include "app/Game.h"
#include "app/NativeBridge.h"
#include "asset_location.h"
#include "core/log.h"
#include "core/random.h"
#include "desktop_host.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_font_backend.h"
#include "sdl/sdl_image_loader.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_renderer.h"
#include "services/audio.h"
#include "services/file_system.h"
#include "services/font_cache.h"
#include "services/key_value_store.h"
#include "services/texture_cache.h"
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
    if (headless_) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Fingers are read as fingers; SDL must not also invent mouse clicks from them, nor fingers
    // from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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

    // Engine services and backends.
    AssetFolders assets = findAssetFolders(programFolder());
    stove::setAssetRoot(assets.pack);
    const std::string& manifest = assets.manifest;
    stove::director().setRenderer(std::make_unique<stove::SdlRenderer>(device_));
    stove::textureCache().setLoader(std::make_unique<stove::SdlImageLoader>(device_, manifest));
    stove::fontCache().setBackend(std::make_unique<stove::SdlFontBackend>(device_));
    stove::audio().setBackend(std::make_unique<stove::SdlAudio>());

    std::string store = storePath();
    if (!makeParentDirs(store))
        stove::log("desktop: cannot create the folder of %s", store.c_str());
    if (!stove::store().open(store))
        stove::log("desktop: the store %s cannot be opened", store.c_str());
    if (options_.seed) {
        stove::random().seed(*options_.seed);
    } else {
        stove::random().seedFromSystem();
    }

    // The simulated host, and the notices that stand in for message boxes.
    overlay_ = std::make_unique<AdOverlay>(device_->renderer(), stove::assetPath("ARLRDBD.TTF"));
    SimulatedAds::Reports reports;
    reports.bannerLoaded = [] { Native::ScaleMyView(true); };
    reports.videoDone = [] { Native::VideoDone(); };
    reports.videoFailed = [] { Native::VideoFail(); };
    reports.covered = [this](bool covered) {
        adCovers_ = covered;
        if (input_) input_->setBlocked(covered);
        updateBackground();
    };
    ads_ = std::make_unique<SimulatedAds>(std::move(reports), options_.videosFail);
    game::installHost(std::make_unique<DesktopHost>(*ads_, analyticsPath()));
    stove::setPlatform(std::make_unique<DesktopPlatform>(*overlay_));

    input_ = std::make_unique<stove::SdlInput>(*device_);
    input_->onQuit = [this] { quit_ = true; };
    input_->onResize = [this](int w, int h) { refit(w, h); };
    input_->onBackground = [this] {
        windowAway_ = true;
        updateBackground();
    };
    input_->onForeground = [this] {
        windowAway_ = false;
        updateBackground();
    };

    int w = 0, h = 0;
    device_->outputSize(w, h);
    stove::director().setFrameSize(w, h);
    game::launch();
    booted_ = true;

    if (options_.level > 0) {
        if (!game::startLevel(options_.truck, options_.level, {.replaceRunning = true}))
            stove::log("desktop: no play area for truck %d in this build; staying on the title",
                       options_.truck);
    }
    return true;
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

void DesktopApp::frame(float dt) {
    input_->pump();
    ads_->update(dt);
    overlay_->update(dt);
    stove::director().tick(dt);
    gameTime_ += dt;

    int w = 0, h = 0;
    device_->outputSize(w, h);
    overlay_->draw(*ads_, w, h);

    if (!options_.screenshotPath.empty() && !shotTaken_ &&
        gameTime_ + 1e-9 >= options_.screenshotAfter) {
        shotTaken_ = true;
        std::string why;
        if (device_->saveScreenshot(options_.screenshotPath, &why)) {
            std::printf("curbside: screenshot %s (%dx%d) after %.2f s\n",
                        options_.screenshotPath.c_str(), w, h, gameTime_);
        } else {
            std::fprintf(stderr, "curbside: cannot save %s: %s\n", options_.screenshotPath.c_str(),
                         why.c_str());
            exitCode_ = 1;
        }
        quit_ = true;
    }
    SDL_RenderPresent(device_->renderer());
}

int DesktopApp::run() {
    const float interval = std::max(1.0f / 240.0f, stove::director().getAnimationInterval());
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
        frame(std::min(dt, kMaxStep));
        // Without vsync (software renderer) do not spin faster than the game asks.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    return exitCode_;
}

void DesktopApp::shutdown() {
    if (!device_) return;
    if (booted_) stove::store().flush();
    // Scenes first (they hold textures and sounds), then the caches and backends, then the
    // window; the device outlives every texture made with it anyway.
    stove::director().reset();
    stove::audio().setBackend(nullptr);
    stove::textureCache().setLoader(nullptr);
    stove::fontCache().setBackend(nullptr);
    stove::director().setRenderer(nullptr);
    game::installHost(nullptr);
    stove::setPlatform(nullptr);
    stove::store().close();
    overlay_.reset();
    input_.reset();
    ads_.reset();
    device_.reset();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace desktop
