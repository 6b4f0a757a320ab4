// The bare SDL2 page the game's page load is measured against: the same canvas, opened the same
// way (a window of the design size and an accelerated renderer), cleared and presented once a
// frame; its first frame is reported to the page as the game's is.
#include <SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* renderer = nullptr;
long long frames = 0;

void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 40, 30, 50, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (++frames == 1) emscripten_run_script("if (Module.onFirstFrame) Module.onFirstFrame();");
}
}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1136,
                                     640, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
