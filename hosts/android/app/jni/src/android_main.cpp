// The game's main on Android: SDL's activity loads libmain.so and runs SDL_main on its own
// thread, which becomes the engine's thread. It unpacks the asset pack from the APK into the
// app's internal storage (the engine reads files by path, the APK's assets are not files), opens
// the store there, launches the game and runs frames; at the start of each frame it carries out
// the reports the activity posted from its own threads (jni_bridge.h).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/log.h"
#include "jni_bridge.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_font_backend.h"
#include "sdl/sdl_image_loader.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_renderer.h"
#include "services/platform.h"

namespace {

// The pack's index inside the APK (written by the Gradle build): one file name a line, the
// manifest's files under "manifest/".
constexpr const char* kPackIndex = "pack.txt";
// Longest step one frame may feed the game (after a stall the game does not leap ahead).
constexpr float kMaxStep = 0.1f;

bool readApkFile(const std::string& name, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
    if (!rw) return false;
    Sint64 size = SDL_RWsize(rw);
    out.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    bool ok = size >= 0 && SDL_RWread(rw, out.data(), 1, out.size()) == out.size();
    SDL_RWclose(rw);
    return ok;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
    if (!rw) return false;
    bool ok = SDL_RWwrite(rw, bytes.data(), 1, bytes.size()) == bytes.size();
    return SDL_RWclose(rw) == 0 && ok;
}

// Copies the pack out of the APK into `dir` when the copy there is not of this APK's pack (its
// index differs); the index is written last, so a copy cut short is made again next time.
bool unpackAssets(const std::string& dir) {
    std::string index;
    if (!readApkFile(kPackIndex, index)) {
        stove::log("android: the APK has no %s", kPackIndex);
        return false;
    }
    std::string copied;
    if (readApkFile(dir + "/" + kPackIndex, copied) && copied == index) return true;
    mkdir(dir.c_str(), 0700);
    mkdir((dir + "/manifest").c_str(), 0700);
    size_t start = 0;
    while (start < index.size()) {
        size_t end = index.find('\n', start);
        if (end == std::string::npos) end = index.size();
        std::string name = index.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name.find("..") != std::string::npos) continue;
        std::string bytes;
        if (!readApkFile(name, bytes) || !writeFile(dir + "/" + name, bytes)) {
            stove::log("android: cannot unpack %s", name.c_str());
            return false;
        }
    }
    return writeFile(dir + "/" + kPackIndex, index);
}

class AndroidPlatform final : public stove::Platform {
public:
    void messageBox(const std::string& title, const std::string& message) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 nullptr);
    }
    void openUrl(const std::string& url) override { SDL_OpenURL(url.c_str()); }
};

}  // namespace

extern "C" int SDL_main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");

    game::SurfaceAttributes a = game::surfaceAttributes();
    stove::SdlDevice::requestSurface({a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits,
                                      a.stencilBits, a.multisamples});

    stove::SdlDevice::Options dev;
    dev.title = "Curbside Kitchen";
    std::string error;
    std::shared_ptr<stove::SdlDevice> device = stove::SdlDevice::open(dev, &error);
    if (!device) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Curbside Kitchen", error.c_str(), nullptr);
        return 1;
    }

    const char* internal = SDL_AndroidGetInternalStoragePath();
    const std::string home = internal ? internal : ".";
    const std::string pack = home + "/pack";
    if (!unpackAssets(pack)) stove::log("android: the asset pack is incomplete");

    stove::ServicesDesc services;
    services.assetRoot = pack;
    services.renderer = std::make_unique<stove::SdlRenderer>(device);
    services.imageLoader = std::make_unique<stove::SdlImageLoader>(device, pack + "/manifest");
    services.fonts = std::make_unique<stove::SdlFontBackend>(device);
    services.audio = std::make_unique<stove::SdlAudio>();
    services.storePath = home + "/curbside.db";
    services.platform = std::make_unique<AndroidPlatform>();
    device->outputSize(services.frameWidth, services.frameHeight);
    if (!game::install(std::move(services), android_host::jniHost()))
        stove::log("android: the store cannot be opened");

    bool quit = false, away = false;
    stove::SdlInput input(*device);
    input.onQuit = [&] { quit = true; };
    input.onResize = [](int w, int h) { game::resizeWindow(w, h); };
    input.onBackground = [&] {
        if (!away) game::enterBackground();
        away = true;
    };
    input.onForeground = [&] {
        if (away) game::enterForeground();
        away = false;
    };
    game::launch();

    // The activity's reports are carried out at the start of each frame (game::frame).
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit) {
        input.pump();
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        game::frame(std::min(dt, kMaxStep));
        SDL_RenderPresent(device->renderer());
    }

    game::uninstall();
    device.reset();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
