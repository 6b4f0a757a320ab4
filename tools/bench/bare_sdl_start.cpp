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
//
// With --play-pages WxH[,WxH...] it is the floor for memory during play instead: it makes a
// static texture of each size, fills it a band of rows at a time (never a whole copy beside it)
// and draws all of them blended every frame, one quad each. Any program that shows pictures of
// those page sizes through this renderer holds that much: the driver's copy of every page (it
// zero-fills the whole texture when it is made) and the shader code it compiles to draw them.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// "WxH[,WxH...]" into sizes; false for anything else (or a size that is not positive).
bool parseSizes(const char* list, std::vector<std::pair<int, int>>& sizes) {
    for (const char* at = list; *at;) {
        int w = 0, h = 0, used = 0;
        if (std::sscanf(at, "%dx%d%n", &w, &h, &used) != 2 || w <= 0 || h <= 0) return false;
        sizes.push_back({w, h});
        at += used;
        if (*at == ',') ++at;
        else if (*at) return false;
    }
    return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
    int w = 1136, h = 640;
    double seconds = 0;
    std::vector<std::pair<int, int>> sizes, playSizes;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        if (std::strcmp(argv[i], "--for") == 0) seconds = std::atof(argv[i + 1]);
        const bool first = std::strcmp(argv[i], "--pages") == 0;
        if (first || std::strcmp(argv[i], "--play-pages") == 0) {
            if (!parseSizes(argv[i + 1], first ? sizes : playSizes)) {
                std::fprintf(stderr, "bare_sdl_start: %s wants WxH,WxH,...\n", argv[i]);
                return 2;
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
    std::vector<SDL_Texture*> drawn;
    for (const auto& [pw, ph] : playSizes) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
        const int band = 16;
        std::vector<Uint32> pixels(static_cast<size_t>(pw) * band);
        for (int top = 0; t && top < ph; top += band) {
            const SDL_Rect rows{0, top, pw, top + band <= ph ? band : ph - top};
            for (size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = 0x80000000u | static_cast<Uint32>((p + top) * 2654435761u >> 8);
            if (SDL_UpdateTexture(t, &rows, pixels.data(), pw * 4) != 0) t = nullptr;
        }
        if (!t) {
            std::fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        drawn.push_back(t);
    }
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    for (bool quit = false; !quit && SDL_GetTicks64() < end;) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) quit = true;
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const float x = static_cast<float>(i * 40), y = static_cast<float>(i * 30);
            const SDL_Color c{255, 255, 255, static_cast<Uint8>(i % 2 ? 255 : 200)};
            const SDL_Vertex v[4] = {{{x, y}, c, {0, 0}},
                                     {{x + w / 2.0f, y}, c, {1, 0}},
                                     {{x + w / 2.0f, y + h / 2.0f}, c, {1, 1}},
                                     {{x, y + h / 2.0f}, c, {0, 1}}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer, drawn[i], v, 4, idx, 6);
        }
        SDL_RenderPresent(renderer);
        if (headless) SDL_Delay(16);
    }
    for (SDL_Texture* t : drawn) SDL_DestroyTexture(t);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
