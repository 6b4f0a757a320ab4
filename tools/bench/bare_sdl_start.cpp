// The floor for starting up: a bare SDL2 program that opens the same window and renderer as the
// game's host (1136 x 640, resizable, high-density aware, an accelerated renderer with render
// targets and linear filtering; hidden and without vsync on the offscreen driver, as the host
// runs headless), clears once, presents once and quits. startup_timing times it to its first
// present next to the game.
//
// With --for SECONDS it is the floor for memory during play instead: it keeps clearing and
// presenting (at the display's pace in a window) for that long, or until it is told to quit,
// so that its peak memory (/usr/bin/time -f %M) can stand next to the game's over the same time.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int w = 1136, h = 640;
    double seconds = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
        if (std::strcmp(argv[i], "--for") == 0) seconds = std::atof(argv[i + 1]);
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
    SDL_RenderPresent(renderer);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    for (bool quit = false; !quit && SDL_GetTicks64() < end;) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) quit = true;
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (headless) SDL_Delay(16);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
