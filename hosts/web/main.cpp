// The game in a page: the desktop host's program (the same window, input, simulated ads, input
// scripts and options) driven by the browser's frames instead of a loop of its own. What the page
// adds (page.js): the save kept in the browser's lasting storage, the phone's landscape notice,
// fullscreen on a tap. The options come from the page's address (?seed=4&level=1:2, see page.js)
// and read as the desktop's command line.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop_app.h"
#include "host_options.h"
#include "app/Game.h"
#include "sdl/sdl_device.h"
#include "services/key_value_store.h"
#include "web_host.h"

namespace {

// Where page.js mounts the browser's lasting storage and where the asset pack is preloaded.
constexpr const char* kSaveFolder = "/save";
constexpr const char* kPackFolder = "/pack";
// Longest step a frame may feed the game (a tab that stalled does not jump the game ahead).
constexpr double kMaxStep = 0.1;

desktop::DesktopApp* app = nullptr;
bool fixedSteps = false;
double lastFrameMs = 0;
int cssWidth = 0, cssHeight = 0;
long long frames = 0;
// Main-thread time spent in the game's frames (the benchmark reads it; see bench/).
double frameMsTotal = 0, frameMsMax = 0;
long long framesTimed = 0;

// The canvas fills the page (page.css): when the page changes shape, the window follows and the
// game is fitted anew, as when a desktop window is resized.
void followPageSize() {
    double w = 0, h = 0;
    if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int cw = std::max(1, static_cast<int>(w)), ch = std::max(1, static_cast<int>(h));
    if (cw == cssWidth && ch == cssHeight) return;
    cssWidth = cw;
    cssHeight = ch;
    SDL_SetWindowSize(app->device().window(), cw, ch);
    int pw = 0, ph = 0;
    app->device().outputSize(pw, ph);
    app->refit(pw, ph);
}

void frame() {
    const double now = emscripten_get_now();
    double dt = lastFrameMs == 0 ? 1.0 / 60.0 : (now - lastFrameMs) / 1000.0;
    lastFrameMs = now;
    followPageSize();
    // A scripted run steps 1/60 s a frame, as on the desktop, so it plays out the same.
    app->frame(static_cast<float>(fixedSteps ? 1.0 / 60.0 : std::min(dt, kMaxStep)));
    const double spent = emscripten_get_now() - now;
    frameMsTotal += spent;
    frameMsMax = std::max(frameMsMax, spent);
    ++framesTimed;
    if (++frames == 1) emscripten_run_script("if (Module.onFirstFrame) Module.onFirstFrame();");
    if (app->quitRequested()) {
        app->saveForExit();
        emscripten_cancel_main_loop();
        emscripten_run_script("if (Module.onQuit) Module.onQuit();");
    }
}

// Builds the renderer's programs for pictures and for plain colour now, with two invisible
// triangles, while the browser's GPU process has nothing else to do. Built on the first frame
// instead, each asks the GPU process whether it linked, and that answer waits for everything
// queued before it, the first screen's pages on their way up included.
void buildPrograms(SDL_Renderer* renderer) {
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 clear = 0;
    if (picture) {
        SDL_UpdateTexture(picture, nullptr, &clear, 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    }
    const SDL_Vertex corners[3] = {{{0, 0}, {0, 0, 0, 0}, {0, 0}},
                                   {{1, 0}, {0, 0, 0, 0}, {1, 0}},
                                   {{0, 1}, {0, 0, 0, 0}, {0, 1}}};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (picture) SDL_RenderGeometry(renderer, picture, corners, 3, nullptr, 0);
    SDL_RenderGeometry(renderer, nullptr, corners, 3, nullptr, 0);
    SDL_RenderFlush(renderer);
    if (picture) SDL_DestroyTexture(picture);
}

}  // namespace

extern "C" {

// The page is being hidden (another tab, the phone's home button, the tab closing): what was
// played is committed now, and page.js copies the save out to lasting storage. The game itself
// goes to the background when its window hears of it, as on the desktop.
EMSCRIPTEN_KEEPALIVE void curbside_page_hidden() {
    if (app) stove::store().flush();
}

// The atlas pages of the screens past the title are in the page's files (page.js fetches them once
// the first frame is out): the taps held until now go to the game.
EMSCRIPTEN_KEEPALIVE void curbside_rest_arrived() {
    if (app) app->holdInput(false);
}

// Frames the game has run (for the page's own checks).
EMSCRIPTEN_KEEPALIVE double curbside_frames() {
    return static_cast<double>(frames);
}

// The mean and the longest main-thread time of the frames since the last call, in ms.
EMSCRIPTEN_KEEPALIVE double curbside_frame_ms_mean() {
    const double mean = framesTimed ? frameMsTotal / static_cast<double>(framesTimed) : 0;
    frameMsTotal = 0;
    framesTimed = 0;
    return mean;
}
EMSCRIPTEN_KEEPALIVE double curbside_frame_ms_max() {
    const double longest = frameMsMax;
    frameMsMax = 0;
    return longest;
}
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseHostOptions(args);
    if (!parsed.error.empty() || parsed.options.headless || parsed.options.simulate ||
        !parsed.options.screenshotPath.empty() || !parsed.options.recordPath.empty()) {
        std::fprintf(stderr, "curbside: %s\n",
                     parsed.error.empty() ? "that option is the desktop's only"
                                          : parsed.error.c_str());
        emscripten_run_script("if (Module.onBadOptions) Module.onBadOptions();");
        return 2;
    }
    desktop::HostOptions options = parsed.options;
    if (options.storePath.empty()) options.storePath = std::string(kSaveFolder) + "/curbside.db";
    // The first frame does not wait for the save: it opens right after (or as soon as the game
    // reads it, straight into a level). In a page no other game can hold it.
    options.storeAfterFirstFrame = true;
    const std::string pack = kPackFolder;
    setenv("CURBSIDE_ASSET_DIR", pack.c_str(), 1);
    setenv("CURBSIDE_ASSET_MANIFEST_DIR", (pack + "/manifest").c_str(), 1);
    fixedSteps = !options.inputPath.empty();

    app = new desktop::DesktopApp(options);  // lives as long as the page
    std::string error;
    if (!app->boot(&error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        emscripten_run_script("if (Module.onBadOptions) Module.onBadOptions();");
        return 1;
    }
    buildPrograms(app->device().renderer());
    // A tap could lead to a screen whose pictures are still on their way.
    if (emscripten_run_script_int("Module.restPending ? 1 : 0")) app->holdInput(true);
    game::installHost(std::make_unique<web::WebHost>(app->ads()));
    // Every committed flush goes out to the browser's lasting storage at once (not on a timer).
    stove::store().setCommittedListener([] { emscripten_run_script("if (Module.saveOut) Module.saveOut();"); });
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
