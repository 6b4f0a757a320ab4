// Frames per second on SDL's offscreen video driver, our scene graph next to plain SDL:
//   BM_SceneGraph      2,000 sprites from one texture through our scene graph (nodes,
//                      transforms, draw list, batching, SdlRenderer)
//   BM_PlainGeometry   the same quads computed once and handed to SDL_RenderGeometry one by one
//   BM_PlainOneCall    the same quads in a single SDL_RenderGeometry call (the floor)
//   BM_BusyPlayArea    truck 1's play area in level 10 while the autoplay bot plays it: orders,
//                      customers coming and going, food cooking, particles, the top panel
//   BM_BusyPlayAreaPlain  one frame of that play area replayed with plain SDL: exactly the calls
//                      the renderer made for it (SdlCallLog), in the same order
// Each frame is cleared, drawn and presented. The first three compare "fps"; the play area
// pair compares main-thread CPU time a frame (the CPU column: a software GL driver's own
// threads are not counted, and its wall time mostly measures the driver). "draw_calls" is the
// renderer's geometry submissions a frame, "commands" the draw list's.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bot/bot.h"
#include "bot/level_run.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sdl/sdl_call_log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_font_backend.h"
#include "sdl/sdl_image_loader.h"
#include "sdl/sdl_renderer.h"
#include "sdl/sdl_texture.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kW = 1136, kH = 640;
constexpr float kSide = 32.0f;

struct Placement {
    float x, y, rotation, scale;
};

std::vector<Placement> placements() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(0, kW), py(0, kH), rot(0, 360), sc(0.5f, 1.5f);
    std::vector<Placement> out(kSprites);
    for (auto& p : out) p = {px(rng), py(rng), rot(rng), sc(rng)};
    return out;
}

// One device and one picture for every benchmark of the run.
struct Bench {
    std::shared_ptr<stove::SdlDevice> device;
    std::filesystem::path dir;

    static Bench& get() {
        static Bench b;
        return b;
    }
    Bench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        stove::SdlDevice::Options o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        device = stove::SdlDevice::open(o, nullptr);
        dir = std::filesystem::temp_directory_path() / "curbside_render_bench";
        std::filesystem::create_directories(dir);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int dx = x - 16, dy = y - 16;
                Uint32 c = dx * dx + dy * dy < 225 ? 0xFFE08030u : 0x00000000u;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = c;
            }
        IMG_SavePNG(s, (dir / "Ball.png").c_str());
        SDL_FreeSurface(s);
    }
};

// The benchmark's services: the offscreen device's renderer and pictures from `assets`, a
// window and logical screen of the design size, the rest left at the defaults.
stove::ServicesDesc services(Bench& b, const std::string& assets, const std::string& manifest) {
    stove::ServicesDesc desc;
    desc.renderer = std::make_unique<stove::SdlRenderer>(b.device);
    desc.imageLoader = std::make_unique<stove::SdlImageLoader>(b.device, manifest);
    desc.assetRoot = assets;
    desc.seed = 1;
    desc.frameWidth = kW;
    desc.frameHeight = kH;
    desc.logicalWidth = kW;
    desc.logicalHeight = kH;
    return desc;
}

void BM_SceneGraph(benchmark::State& state) {
    Bench& b = Bench::get();
    if (!b.device) return state.SkipWithError("no offscreen SDL device");
    stove::Director& d = stove::director();
    game::install(services(b, b.dir.string(), ""), nullptr);
    stove::Scene* scene = stove::Scene::create();
    for (const Placement& p : placements()) {
        stove::Sprite* s = stove::Sprite::create("Ball.png");
        if (!s) return state.SkipWithError("Ball.png did not load");
        s->setPosition(p.x, p.y);
        s->setRotation(p.rotation);
        s->setScale(p.scale);
        scene->addChild(s);
    }
    d.runWithScene(scene);
    game::frame(1.0f / 60);
    SDL_RenderPresent(b.device->renderer());
    for (auto _ : state) {
        game::frame(1.0f / 60);
        SDL_RenderPresent(b.device->renderer());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    game::uninstall();
}

// The quads the scene graph draws, in window pixels, computed once.
std::vector<SDL_Vertex> plainQuads() {
    std::vector<SDL_Vertex> v;
    for (const Placement& p : placements()) {
        float rad = p.rotation * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
        float h = kSide * p.scale / 2;
        const float corner[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            // Clockwise rotation in a y-up space.
            float x = p.x + corner[i][0] * c + corner[i][1] * s;
            float y = p.y - corner[i][0] * s + corner[i][1] * c;
            v.push_back({{x, kH - y}, {255, 255, 255, 255}, {uv[i][0], uv[i][1]}});
        }
    }
    return v;
}

void plain(benchmark::State& state, bool oneCall) {
    Bench& b = Bench::get();
    if (!b.device) return state.SkipWithError("no offscreen SDL device");
    SDL_Renderer* r = b.device->renderer();
    SDL_Surface* s = IMG_Load((b.dir / "Ball.png").c_str());
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> v = plainQuads();
    std::vector<int> quadIdx = {0, 1, 2, 0, 2, 3};
    std::vector<int> all;
    for (int q = 0; q < kSprites; ++q)
        for (int i : quadIdx) all.push_back(q * 4 + i);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (oneCall) {
            SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), all.data(),
                               static_cast<int>(all.size()));
        } else {
            for (int q = 0; q < kSprites; ++q)
                SDL_RenderGeometry(r, t, v.data() + q * 4, 4, quadIdx.data(), 6);
        }
        SDL_RenderPresent(r);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyTexture(t);
}

void BM_PlainGeometry(benchmark::State& state) {
    plain(state, false);
}
void BM_PlainOneCall(benchmark::State& state) {
    plain(state, true);
}

// Truck 1's level 10 played by the bot with the SDL backends and the real asset pack, 30
// simulated seconds in (undrawn, to get there fast), so that customers wait with orders, food
// cooks and coins fly.
constexpr int kBusyLevel = 10;
constexpr float kBusyWarmUp = 30.0f;
constexpr float kFrame = 1.0f / 60.0f;

bool startBusyPlayArea(Bench& b, bot::Bot& player) {
    stove::Director& d = stove::director();
    stove::ServicesDesc desc = services(b, CURBSIDE_ASSET_DIR, CURBSIDE_ASSET_MANIFEST_DIR);
    desc.fonts = std::make_unique<stove::SdlFontBackend>(b.device);
    game::install(std::move(desc), nullptr);
    if (!bot::startBotLevel(1, kBusyLevel, 1, false)) return false;
    d.setDrawing(false);
    for (float t = 0; t < kBusyWarmUp; t += kFrame) {
        player.update(kFrame);
        game::frame(kFrame);
    }
    d.setDrawing(true);
    // Presented too: SDL keeps queueing draw calls until a frame is presented.
    for (int i = 0; i < 60; ++i) {
        player.update(kFrame);
        game::frame(kFrame);
        SDL_RenderPresent(b.device->renderer());
    }
    return true;
}

void stopPlayArea() {
    game::uninstall();
}

void BM_BusyPlayArea(benchmark::State& state) {
    Bench& b = Bench::get();
    bot::Bot player;
    if (!b.device || !startBusyPlayArea(b, player)) return state.SkipWithError("no play area");
    auto& renderer = static_cast<stove::SdlRenderer&>(stove::director().getRenderer());
    double calls = 0, commands = 0;
    for (auto _ : state) {
        player.update(kFrame);
        game::frame(kFrame);
        SDL_RenderPresent(b.device->renderer());
        calls += renderer.lastGeometryCalls();
        commands += static_cast<double>(stove::director().getDrawList().commands.size());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = calls / frames;
    state.counters["commands"] = commands / frames;
    stopPlayArea();
}

void BM_BusyPlayAreaPlain(benchmark::State& state) {
    Bench& b = Bench::get();
    bot::Bot player;
    if (!b.device || !startBusyPlayArea(b, player)) return state.SkipWithError("no play area");
    // One frame of the play area as the renderer submitted it to SDL, call for call (batches,
    // blends, clip rectangles and targets alike), replayed with nothing of ours in between.
    auto& renderer = static_cast<stove::SdlRenderer&>(stove::director().getRenderer());
    stove::SdlCallLog log;
    renderer.setCallLog(&log);
    player.update(kFrame);
    game::frame(kFrame);
    renderer.setCallLog(nullptr);
    SDL_RenderPresent(b.device->renderer());
    if (log.drawCalls() != renderer.lastGeometryCalls())
        return state.SkipWithError("the call log missed some of the frame's draws");
    SDL_Renderer* r = b.device->renderer();
    for (auto _ : state) {
        log.replay(r);
        SDL_RenderPresent(r);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(log.drawCalls());
    state.counters["sdl_calls"] = static_cast<double>(log.calls().size());
    stopPlayArea();
}

}  // namespace

BENCHMARK(BM_SceneGraph)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();
// Ten simulated seconds of play each, timed by the main thread's CPU.
BENCHMARK(BM_BusyPlayArea)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_BusyPlayAreaPlain)->Unit(benchmark::kMillisecond)->Iterations(600);
