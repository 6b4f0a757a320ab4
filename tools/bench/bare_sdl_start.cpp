// The floor for starting up: a bare SDL2 program that opens the same window and renderer as the
// game's host (1136 x 640, resizable, high-density aware, an accelerated renderer with render
// targets and linear filtering; hidden and without vsync on the offscreen driver, as the host
// runs headless), clears once, presents once and quits. startup_timing times it to its first
// present next to the game.
//
// With --for SECONDS it is the floor for memory during play instead: it keeps clearing and
// presenting (at the display's pace in a window) for that long, or until it is told to quit,
// so that its peak memory (/usr/bin/time -f %M) can stand next to the game's over the same time.
//
// With --pages WxH[,WxH...] it is the floor for a first screen drawn from pictures of those
// sizes: a thread started first thing fills a picture of each size (as if decoded, beside the
// window's opening), and once the renderer is there each is uploaded and drawn whole, once,
// before the one present. No program can show those pictures on this renderer for less: the
// upload and the first textured draw are the driver's work.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    int w = 1136, h = 640;
    double seconds = 0;
    std::vector<std::pair<int, int>> sizes;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        if (std::strcmp(argv[i], "--for") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--pages") == 0) {
            std::string list = argv[i + 1];
            for (size_t at = 0; at < list.size();) {
                size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                int pw = 0, ph = 0;
                if (std::sscanf(list.substr(at, end - at).c_str(), "%dx%d", &pw, &ph) == 2)
                    sizes.push_back({pw, ph});
                at = end + 1;
            }
        }
    }
    std::vector<SDL_Surface*> pictures(sizes.size(), nullptr);
    std::thread fill;
    if (!sizes.empty()) {
        fill = std::thread([&pictures, &sizes] {
            for (size_t k = 0; k < sizes.size(); ++k) {
                SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, sizes[k].first, sizes[k].second,
                                                                32, SDL_PIXELFORMAT_ABGR8888);
                if (p) std::memset(p->pixels, 0x80, static_cast<size_t>(p->pitch) * p->h);
                pictures[k] = p;
            }
        });
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool headless = driver && std::strcmp(driver, "offscreen") == 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow(
        "bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | (headless ? SDL_WINDOW_HIDDEN : 0));
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1,
                                    SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_ACCELERATED |
                                        (headless ? 0 : SDL_RENDERER_PRESENTVSYNC))
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (fill.joinable()) fill.join();
    std::vector<SDL_Texture*> textures;
    for (SDL_Surface* p : pictures) {
        SDL_Texture* t = p ? SDL_CreateTextureFromSurface(renderer, p) : nullptr;
        if (p) SDL_FreeSurface(p);
        if (!t) continue;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
        textures.push_back(t);
    }
    SDL_RenderPresent(renderer);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    for (bool quit = false; !quit && SDL_GetTicks64() < end;) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) quit = true;
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (headless) SDL_Delay(16);
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
