// The SDL backends on SDL's offscreen video driver and silent audio driver: what reaches the
// pixels (positions, texture coordinates, tint, opacity, clipping, scroll rectangles), text
// metrics against rendered lines, pictures and sounds that are missing or broken.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "backend/renderer.h"
#include "core/log.h"
#include "runtime/director.h"
#include "scene/clipping_node.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/progress_timer.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_call_log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_font_backend.h"
#include "sdl/sdl_image_loader.h"
#include "sdl/sdl_renderer.h"
#include "sdl/sdl_texture.h"
#include "services/file_system.h"
#include "services/font_cache.h"
#include "services/texture_cache.h"
#include "ui/scroll_view.h"

namespace fs = std::filesystem;
using namespace stove;

namespace {

// With scale 1 and a logical size of 200 x 100, one logical point is one pixel, so most
// coordinates below can be read as either.
constexpr int kW = 200, kH = 100;

// Channels are ints rather than bytes so that a difference can go below zero and a failed
// expectation prints numbers, not characters.
struct Rgb {
    int r, g, b;
};

// A picture of w x h filled by f(x, y) -> 0xAARRGGBB, saved as PNG.
template <class F>
void writePng(const fs::path& file, int w, int h, F f) {
    // ARGB8888 stores a pixel as the packed value 0xAARRGGBB, so the result of f can be written
    // unchanged. Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w * 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = f(x, y);
    // A failed ASSERT returns from this helper alone; the calling test carries on and then fails
    // where it loads the picture.
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// An atlas page of two 8 x 8 frames side by side, green `left` and magenta `right`.
void writeGreenMagentaPage(const fs::path& dir, const std::string& atlas, const char* left,
                           const char* right) {
    writePng(dir / (atlas + ".png"), 16, 8,
             [](int x, int) { return x < 8 ? 0xFF00FF00u : 0xFFFF00FFu; });
    std::ofstream(dir / (atlas + ".frames"))
        << "page 16 8\nframe 0 0 8 8 " << left << "\nframe 8 0 8 8 " << right << "\n";
}

// 8-bit mono PCM, 8 kHz, `seconds` of a square wave.
void writeWav(const fs::path& file, double seconds) {
    // One byte per sample and one channel make n both the sample count and the byte count: 2.0
    // seconds give 16000.
    uint32_t n = static_cast<uint32_t>(8000 * seconds);
    std::ofstream o(file, std::ios::binary);
    // The bytes go out in the host's own order, which is the order WAV wants on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 for "WAVE", 8 + 16 for the format chunk, 8
    // for the data header, then the n samples, hence 36 + n.
    u32(36 + n);
    o.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM, followed by one channel. The byte rate further down equals the sample
    // rate because a sample is one byte.
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    o.write("data", 4);
    u32(n);
    // Eight-bit WAV samples are unsigned around 128, so 200 and 56 lie 72 above and below silence.
    // The level flips every 20 samples, a period of 40, which at 8 kHz is a 200 Hz tone.
    for (uint32_t i = 0; i < n; ++i) o.put(static_cast<char>((i / 20) % 2 ? 200 : 56));
}

// Gives a test an empty directory as its asset root and collects the log lines, so that
// expectations can count messages. Derived fixtures run this SetUp first and this TearDown last.
class SdlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads these when its video and audio start, so they have to be set before a device
        // or mixer is opened. The final 1 overwrites whatever the environment already holds.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the same path, which works because TearDown deletes it.
        dir_ = fs::temp_directory_path() / ("stove_sdl_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        oldRoot_ = assetRoot();
        setAssetRoot(dir_.string());
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink goes first, so nothing logged from here on reaches log_ of a fixture about to
        // be destroyed.
        setLogSink({});
        setAssetRoot(oldRoot_);
        fs::remove_all(dir_);
    }
    // Counts lines, not occurrences: a line that holds the part twice still adds one.
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    fs::path dir_;
    std::string oldRoot_;
    std::vector<std::string> log_;
};

// Renders hand-made draw lists on a 200 x 100 frame and reads pixels back; once on the default
// (accelerated) renderer, once on the software one.
class SdlDraw : public SdlFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The directory and drivers of the base fixture have to be in place before the device opens.
    // The test parameter picks the renderer: true asks for the software one.
    void SetUp() override {
        SdlFixture::SetUp();
        SdlDevice::Options o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        o.software = GetParam();
        std::string error;
        device_ = SdlDevice::open(o, &error);
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown,
        // which copes because resetting an empty pointer does nothing.
        ASSERT_TRUE(device_) << error;
        renderer_ = std::make_unique<SdlRenderer>(device_);
        loader_ = std::make_unique<SdlImageLoader>(device_, "");
        vp_.framePixelsWide = kW;
        vp_.framePixelsHigh = kH;
        vp_.scale = 1.0f;
        vp_.logicalSize = Size(kW, kH);
    }
    // Users go before what they use: textures, then loader and renderer, then the device. SDL
    // textures belong to an SDL renderer and must not be released after it.
    void TearDown() override {
        textures_.clear();
        loader_.reset();
        renderer_.reset();
        device_.reset();
        SdlFixture::TearDown();
    }

    // Whether this run draws on the accelerated renderer it asked for. On the desktop it always
    // does; the browser build's suite runs under node, which has no WebGL, and there SDL hands an
    // accelerated request the software renderer (what only the accelerated one does is then not
    // checked; the pictures are).
    bool accelerated() const {
        if (GetParam()) return false;
#ifndef __EMSCRIPTEN__
        EXPECT_FALSE(device_->isSoftware())
            << "asked for an accelerated renderer, got " << device_->rendererName();
#endif
        return !device_->isSoftware();
    }
    const Texture* picture(const std::string& name) {
        textures_.push_back(loader_->load(name));
        return textures_.back().get();
    }
    // An axis-aligned quad from (x0, y0) to (x1, y1) in logical points (y up).
    void quad(const Texture* t, float x0, float y0, float x1, float y1, Color4B c,
              bool flipX = false) {
        float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
        corners(t, {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}},
                {{{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}}}, c);
    }
    // Any four corners, bottom-left, bottom-right, top-right, top-left of the picture.
    void corners(const Texture* t, std::array<Vec2, 4> at, std::array<Vec2, 4> uv, Color4B c) {
        uint32_t base = static_cast<uint32_t>(list_.vertices.size());
        for (int i = 0; i < 4; ++i) list_.vertices.push_back({at[size_t(i)], uv[size_t(i)], c});
        DrawCommand cmd;
        cmd.texture = t;
        cmd.firstIndex = static_cast<uint32_t>(list_.indices.size());
        cmd.indexCount = 6;
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
        list_.commands.push_back(cmd);
    }
    void marker(DrawCommandType type, bool inverted = false, float threshold = 1.0f) {
        DrawCommand c;
        c.type = type;
        c.inverted = inverted;
        c.alphaThreshold = threshold;
        list_.commands.push_back(c);
    }
    void scissor(float x, float y, float w, float h) {
        DrawCommand c;
        c.type = DrawCommandType::ScissorBegin;
        c.rect = Rect(x, y, w, h);
        list_.commands.push_back(c);
    }
    void draw() {
        renderer_->render(list_, vp_);
        pixels_.assign(static_cast<size_t>(kW) * kH, 0);
        ASSERT_EQ(SDL_RenderReadPixels(device_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels_.data(), kW * 4),
                  0);
    }
    // Pixel at logical (x, y), y up.
    Rgb at(int x, int y) const {
        Uint32 p = pixels_[static_cast<size_t>(kH - 1 - y) * kW + x];
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }

    // An atlas page of one green 8 x 8 frame, Green.png, decoding ahead for a new loader.
    std::shared_ptr<SdlPictureDecoder> greenPageDecodedAhead() {
        writePng(dir_ / "Atlas_test_0.png", 16, 8, [](int, int) { return 0xFF00FF00u; });
        std::ofstream(dir_ / "Atlas_test_0.frames") << "page 16 8\nframe 0 0 8 8 Green.png\n";
        auto decoder =
            std::make_shared<SdlPictureDecoder>(std::vector<std::string>{"Atlas_test_0.png"});
        loader_ = std::make_unique<SdlImageLoader>(device_, "", decoder);
        return decoder;
    }

    std::shared_ptr<SdlDevice> device_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlImageLoader> loader_;
    // Owners of the textures that list_ refers to by raw pointer.
    std::vector<std::shared_ptr<Texture>> textures_;
    DrawList list_;
    Viewport vp_;
    std::vector<Uint32> pixels_;
};

// The tolerance of 6 per channel absorbs rounding in blending, which may differ between renderers.
// The do/while makes the macro one statement, so it can follow an if without braces, and px is
// evaluated once.
#define EXPECT_RGB(px, R, G, B)  \
    do {                         \
        Rgb p_ = (px);           \
        EXPECT_NEAR(p_.r, R, 6); \
        EXPECT_NEAR(p_.g, G, 6); \
        EXPECT_NEAR(p_.b, B, 6); \
    } while (0)

TEST_P(SdlDraw, QuadsLandWhereTheirPointsSayWithTheirTextureTintAndOpacity) {
    // Left half red, right half blue.
    writePng(dir_ / "halves.png", 20, 10,
             [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; });
    const Texture* halves = picture("halves.png");
    ASSERT_NE(halves, nullptr);
    // The ground must come first: the half-opaque quad is checked against the white below it, and
    // uncovered places are expected to stay white.
    quad(nullptr, 0, 0, kW, kH, {255, 255, 255, 255});          // white ground
    quad(halves, 10, 10, 50, 30, {255, 255, 255, 255});         // as drawn
    quad(halves, 60, 10, 100, 30, {255, 255, 255, 255}, true);  // flipped
    // The tint multiplies channel by channel: blue (0, 0, 255) times (255, 255, 0) leaves nothing,
    // while red (255, 0, 0) comes through unchanged.
    quad(halves, 110, 10, 150, 30, {255, 255, 0, 255});         // tinted yellow: blue -> black
    // Red at 128 / 255 over white keeps red at 255 and lets 255 * (1 - 128 / 255) = 127 of green
    // and blue through.
    quad(halves, 160, 10, 200, 30, {255, 255, 255, 128});       // half opacity over white
    quad(nullptr, 10, 60, 30, 90, {0, 200, 0, 255});            // untextured, top left
    // A particle's additive glow over grey: brighter, never darker.
    quad(nullptr, 60, 60, 100, 90, {128, 128, 128, 255});
    quad(halves, 60, 60, 100, 90, {255, 255, 255, 255});
    // Changes the command added last, so it has to follow its quad directly.
    list_.commands.back().blend = BlendFunc::additive();
    draw();

    EXPECT_RGB(at(15, 20), 255, 0, 0);
    EXPECT_RGB(at(45, 20), 0, 0, 255);
    EXPECT_RGB(at(65, 20), 0, 0, 255);
    EXPECT_RGB(at(95, 20), 255, 0, 0);
    EXPECT_RGB(at(115, 20), 255, 0, 0);
    EXPECT_RGB(at(145, 20), 0, 0, 0);
    EXPECT_RGB(at(165, 20), 255, 127, 127);
    EXPECT_RGB(at(20, 85), 0, 200, 0);  // y up: near the top of the frame
    EXPECT_RGB(at(20, 40), 255, 255, 255);
    // Additive: red 255 + 128 is capped at 255, green and blue keep the 128 of the grey.
    EXPECT_RGB(at(65, 75), 255, 128, 128);
    EXPECT_RGB(at(95, 75), 128, 128, 255);
}

// Commands of one texture join across commands that do not overlap them (fewer submissions on
// the accelerated renderer), never across one they overlap, and the picture stays the same.
TEST_P(SdlDraw, OneTexturesCommandsJoinOnlyAcrossCommandsTheyDoNotOverlap) {
    writePng(dir_ / "red.png", 4, 4, [](int, int) { return 0xFFFF0000u; });
    writePng(dir_ / "blue.png", 4, 4, [](int, int) { return 0xFF0000FFu; });
    const Texture* red = picture("red.png");
    const Texture* blue = picture("blue.png");
    ASSERT_TRUE(red && blue);
    const Color4B white(255, 255, 255, 255);
    quad(red, 10, 10, 30, 30, white);
    quad(blue, 40, 10, 60, 30, white);
    quad(red, 70, 10, 90, 30, white);
    draw();
    if (accelerated()) {
        EXPECT_EQ(renderer_->lastGeometryCalls(), 2);
    }
    EXPECT_RGB(at(20, 20), 255, 0, 0);
    EXPECT_RGB(at(50, 20), 0, 0, 255);
    EXPECT_RGB(at(80, 20), 255, 0, 0);

    // Red, blue over it, red again over the blue: three submissions, red on top.
    list_.clear();
    quad(red, 10, 50, 30, 70, white);
    quad(blue, 20, 50, 40, 70, white);
    quad(red, 25, 50, 35, 70, white);
    draw();
    if (accelerated()) {
        EXPECT_EQ(renderer_->lastGeometryCalls(), 3);
    }
    EXPECT_RGB(at(15, 60), 255, 0, 0);
    EXPECT_RGB(at(22, 60), 0, 0, 255);
    EXPECT_RGB(at(30, 60), 255, 0, 0);
    EXPECT_RGB(at(38, 60), 0, 0, 255);
}

// A picture listed in an atlas sidecar is drawn from its page, by its own name and size; a page
// whose picture does not match its sidecar is refused and the picture's own file used instead.
TEST_P(SdlDraw, AtlasFramesDrawFromTheirPage) {
    // Page: left 8 x 8 green, right 8 x 8 magenta.
    writePng(dir_ / "Atlas_test_0.png", 16, 8,
             [](int x, int) { return x < 8 ? 0xFF00FF00u : 0xFFFF00FFu; });
    // A page line gives the size of the page picture, and a frame line gives x, y, width, height
    // and name: Magenta.png starts at x = 8.
    std::ofstream(dir_ / "Atlas_test_0.frames")
        << "# frames\npage 16 8\nframe 0 0 8 8 Green.png\nframe 8 0 8 8 Magenta.png\n";
    writePng(dir_ / "Atlas_bad_0.png", 4, 4, [](int, int) { return 0xFF000000u; });
    // The sidecar claims 64 x 64 for a picture of 4 x 4, which is the mismatch that gets the page
    // refused.
    std::ofstream(dir_ / "Atlas_bad_0.frames") << "page 64 64\nframe 0 0 4 4 Alone.png\n";
    writePng(dir_ / "Alone.png", 4, 4, [](int, int) { return 0xFFFFFF00u; });
    // Made anew now that the pages and sidecars are on disk; the loader from SetUp was built while
    // the directory was still empty.
    loader_ = std::make_unique<SdlImageLoader>(device_, "");
    const Texture* green = picture("Green.png");
    const Texture* magenta = picture("Magenta.png");
    const Texture* alone = picture("Alone.png");
    ASSERT_TRUE(green && magenta && alone);
    EXPECT_TRUE(green->isFrame());
    EXPECT_EQ(green->getName(), "Green.png");
    EXPECT_EQ(green->getSize(), Size(8, 8));
    // Both frames answer with the same page, which is what lets their quads share a command below.
    EXPECT_EQ(green->drawTexture(), magenta->drawTexture());
    EXPECT_FALSE(alone->isFrame());
    EXPECT_EQ(logged("Atlas_bad_0.png"), 1);

    // These coordinates run from 0 to 1 over the frame's own picture, not over the page. Used on
    // the page as they are, they would show green and magenta in one quad.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Goes through addQuad, which can extend the previous command, unlike the fixture's corners(),
    // which pushes a new command per quad.
    auto add = [&](const Texture* t, float x0, float x1) {
        const Vec2 pos[4] = {{x0, 10}, {x1, 10}, {x1, 40}, {x0, 40}};
        list_.addQuad(t, BlendFunc::alpha(), pos, uv, Color4B(255, 255, 255, 255));
    };
    add(magenta, 10, 40);
    add(green, 50, 80);
    add(alone, 90, 120);
    // Magenta and green merge because they share page and blend; the separate yellow picture needs
    // its own command.
    ASSERT_EQ(list_.commands.size(), 2u);
    draw();
    EXPECT_RGB(at(25, 25), 255, 0, 255);
    EXPECT_RGB(at(65, 25), 0, 255, 0);
    EXPECT_RGB(at(105, 25), 255, 255, 0);
}

// A sprite's quad record is written out by the renderer: the same pixels as its four corners
// drawn as plain triangles, for upright, flipped, turned and slanted quads, tinted ones, atlas
// frames (drawn from their page) and quads that share a batch with other geometry of their
// texture.
TEST_P(SdlDraw, QuadRecordsDrawTheSamePixelsAsTheirCorners) {
    writeGreenMagentaPage(dir_, "Atlas_test_0", "Green.png", "Magenta.png");
    writePng(dir_ / "halves.png", 20, 10,
             [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; });
    loader_ = std::make_unique<SdlImageLoader>(device_, "");
    const Texture* halves = picture("halves.png");
    const Texture* green = picture("Green.png");
    const Texture* magenta = picture("Magenta.png");
    ASSERT_TRUE(halves && green && magenta && green->isFrame());
    struct Case {
        const Texture* texture;
        Quad quad;
        BlendFunc blend;
    };
    const Color4B white(255, 255, 255, 255);
    const Case cases[] = {
        {halves, {{5, 5}, {40, 0}, {0, 20}, {0, 1}, {1, 0}, white}, BlendFunc::alpha()},
        // Flipped in x, then in y.
        {halves, {{50, 5}, {40, 0}, {0, 20}, {1, 1}, {0, 0}, white}, BlendFunc::alpha()},
        {halves, {{95, 5}, {40, 0}, {0, 20}, {0, 0}, {1, 1}, white}, BlendFunc::alpha()},
        // Turned by 30 degrees and slanted.
        {halves,
         {{150, 5}, {34.64f, 20}, {-10, 17.32f}, {0, 1}, {1, 0}, white},
         BlendFunc::alpha()},
        {magenta,
         {{5, 40}, {30, 0}, {12, 25}, {0, 1}, {1, 0}, {255, 255, 0, 200}},
         BlendFunc::alpha()},
        {green, {{45, 40}, {30, 0}, {0, 25}, {1, 1}, {0, 0}, white}, BlendFunc::additive()},
        {magenta,
         {{80, 40}, {30, 0}, {0, 25}, {0, 1}, {1, 0}, {128, 255, 255, 128}},
         BlendFunc::additive()},
        {nullptr,
         {{120, 40}, {30, 0}, {0, 25}, {0, 1}, {1, 0}, {0, 90, 200, 255}},
         BlendFunc::alpha()},
        {green, {{150, 40}, {40, 0}, {0, 50}, {0, 1}, {1, 0}, white}, BlendFunc::alpha()},
    };
    auto drawn = [&](bool records) {
        auto add = [&](const Texture* t, BlendFunc blend, const Quad& q) {
            if (records) return list_.addQuad(t, blend, q);
            Vertex v[4];
            q.corners(v);
            const Vec2 pos[4] = {v[0].position, v[1].position, v[2].position, v[3].position};
            const Vec2 uv[4] = {v[0].uv, v[1].uv, v[2].uv, v[3].uv};
            list_.addQuad(t, blend, pos, uv, q.color);
        };
        list_.clear();
        quad(nullptr, 0, 0, kW, kH, {60, 60, 60, 255});
        for (const Case& c : cases) add(c.texture, c.blend, c.quad);
        // Plain triangles of the page between two of its records.
        const Vec2 pos[4] = {{150, 70}, {190, 70}, {190, 95}, {150, 95}};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list_.addQuad(magenta, BlendFunc::alpha(), pos, uv, white);
        add(green, BlendFunc::alpha(), Quad{{170, 85}, {20, 0}, {0, 10}, {0, 1}, {1, 0}, white});
        draw();
        return pixels_;
    };
    const std::vector<Uint32> asCorners = drawn(false);
    EXPECT_EQ(list_.quads.size(), 0u);
    const std::vector<Uint32> asRecords = drawn(true);
    EXPECT_EQ(list_.quads.size(), std::size(cases) + 1);
    size_t differ = 0;
    for (size_t i = 0; i < asRecords.size(); ++i) differ += asRecords[i] != asCorners[i];
    EXPECT_EQ(differ, 0u);
    // And they land where they should: red left of blue, the other way round when flipped in x.
    EXPECT_RGB(at(10, 15), 255, 0, 0);
    EXPECT_RGB(at(40, 15), 0, 0, 255);
    EXPECT_RGB(at(55, 15), 0, 0, 255);
    EXPECT_RGB(at(85, 15), 255, 0, 0);
    EXPECT_RGB(at(160, 60), 0, 255, 0);
    EXPECT_RGB(at(160, 80), 255, 0, 255);
    EXPECT_RGB(at(180, 90), 0, 255, 0);
}

// A page decoded ahead waits for its upload until something of it is drawn on the frame.
TEST_P(SdlDraw, APageDecodedAheadIsUploadedWhenFirstDrawnOnTheFrame) {
    auto decoder = greenPageDecodedAhead();
    const Texture* green = picture("Green.png");
    ASSERT_NE(green, nullptr);
    auto* page = dynamic_cast<const SdlTexture*>(green->drawTexture());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isUploaded());
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    auto add = [&](float x0, float x1) {
        const Vec2 pos[4] = {{x0, 10}, {x1, 10}, {x1, 40}, {x0, 40}};
        list_.addQuad(green, BlendFunc::alpha(), pos, uv, Color4B(255, 255, 255, 255));
    };
    add(kW + 10, kW + 40);  // off the frame's right edge
    draw();
    EXPECT_FALSE(page->isUploaded());
    list_.clear();
    add(10, 40);
    draw();
    EXPECT_TRUE(page->isUploaded());
    EXPECT_RGB(at(25, 25), 0, 255, 0);
}

// A page let go before anything of it was drawn takes its decoded pixels with it (at once, or when
// its worker is done); asked for again, it is decoded anew and draws as it should.
TEST_P(SdlDraw, APageLetGoBeforeItWasDrawnGivesUpItsDecodedPixels) {
    auto decoder = greenPageDecodedAhead();
    std::shared_ptr<Texture> unseen = loader_->load("Green.png");
    ASSERT_TRUE(unseen);
    EXPECT_TRUE(decoder->has("Atlas_test_0.png"));
    unseen.reset();
    EXPECT_FALSE(decoder->has("Atlas_test_0.png"));

    const Texture* green = picture("Green.png");
    ASSERT_NE(green, nullptr);
    const Vec2 pos[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list_.addQuad(green, BlendFunc::alpha(), pos, uv, Color4B(255, 255, 255, 255));
    draw();
    EXPECT_RGB(at(25, 25), 0, 255, 0);
}

// While a host holds the pages its first frame does not show, a page asked for is not read until
// it is released or drawn: the file is read as it is then (here it turns from red to green in
// between), and a held page drawn first is on the frame all the same.
TEST_P(SdlDraw, AHeldPageIsReadWhenReleasedOrWhenDrawnFirst) {
    auto page = [&](const char* file, Uint32 argb) {
        writePng(dir_ / file, 16, 8, [argb](int, int) { return argb; });
    };
    page("Atlas_a_0.png", 0xFFFF0000u);
    page("Atlas_b_0.png", 0xFFFF0000u);
    std::ofstream(dir_ / "Atlas_a_0.frames") << "page 16 8\nframe 0 0 8 8 A.png\n";
    std::ofstream(dir_ / "Atlas_b_0.frames") << "page 16 8\nframe 0 0 8 8 B.png\n";
    auto decoder = std::make_shared<SdlPictureDecoder>(std::vector<std::string>{});
    decoder->holdAdded();
    loader_ = std::make_unique<SdlImageLoader>(device_, "", decoder);
    const Texture* a = picture("A.png");
    const Texture* b = picture("B.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(decoder->has("Atlas_a_0.png"));
    EXPECT_TRUE(decoder->has("Atlas_b_0.png"));
    page("Atlas_a_0.png", 0xFF00FF00u);
    page("Atlas_b_0.png", 0xFF00FF00u);
    auto add = [&](const Texture* t, float x0, float x1) {
        const Vec2 pos[4] = {{x0, 10}, {x1, 10}, {x1, 40}, {x0, 40}};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list_.addQuad(t, BlendFunc::alpha(), pos, uv, Color4B(255, 255, 255, 255));
    };

    // A is drawn while still held; B is released first, then drawn.
    add(a, 10, 40);
    draw();
    EXPECT_RGB(at(25, 25), 0, 255, 0);
    decoder->release();
    EXPECT_TRUE(decoder->has("Atlas_b_0.png"));
    list_.clear();
    add(b, 60, 90);
    draw();
    EXPECT_RGB(at(75, 25), 0, 255, 0);
    EXPECT_FALSE(decoder->has("Atlas_a_0.png"));
    EXPECT_FALSE(decoder->has("Atlas_b_0.png"));
    EXPECT_EQ(logged("texture:"), 0);
}

TEST_P(SdlDraw, RotatedAndOversizedQuadsCoverWhatTheyShould) {
    writePng(dir_ / "halves.png", 20, 10,
             [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; });
    const Texture* halves = picture("halves.png");
    quad(nullptr, 0, 0, kW, kH, {255, 255, 255, 255});
    // Far bigger than the frame on every side (a background picture on a small window).
    quad(halves, -300, -200, 400, 300, {255, 255, 255, 255});
    // A diamond: the same picture turned 45 degrees, drawn as triangles.
    corners(nullptr, {{{150, 20}, {180, 50}, {150, 80}, {120, 50}}},
            {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}, {0, 255, 0, 255});
    draw();

    // The halves meet at x = 50 (blended over a texel, 35 pixels here); the frame is covered
    // without a seam.
    for (int y : {2, 30, 50, 70, 97}) {
        // The picture is 700 wide here, from -300 to 400, so its middle is at x = 50 and a texel
        // is 35 pixels wide. Blending between the two middle texels runs from about 32 to 68;
        // samples at 25 and 80 stay clear of it.
        EXPECT_RGB(at(10, y), 255, 0, 0);
        EXPECT_RGB(at(25, y), 255, 0, 0);
        EXPECT_RGB(at(80, y), 0, 0, 255);
        EXPECT_RGB(at(110, y), 0, 0, 255);
    }
    EXPECT_RGB(at(150, 50), 0, 255, 0);
    // The point is 25 away from the centre in both directions, 50 in sum, while the diamond
    // reaches just 30. It lies inside the diamond's bounding box, so filling the box would be
    // noticed.
    EXPECT_RGB(at(125, 25), 0, 0, 255);  // the diamond's empty corner shows what is below
}

// A box's picture may be upright, mirrored, turned a quarter either way or half round (a sprite
// rotated by 90, 180 or 270 degrees, flipped or not): each corner of the picture shows at the
// corner of the box its vertex is placed at.
TEST_P(SdlDraw, ABoxsPictureTurnedOrMirroredKeepsEachCornerWhereItsVertexIs) {
    // Quarters: top left red, top right blue, bottom left green, bottom right yellow.
    writePng(dir_ / "quarters.png", 20, 10, [](int x, int y) {
        return y < 5 ? (x < 10 ? 0xFFFF0000u : 0xFF0000FFu) : (x < 10 ? 0xFF00FF00u : 0xFFFFFF00u);
    });
    const Texture* quarters = picture("quarters.png");
    ASSERT_NE(quarters, nullptr);
    // The picture's corners in the order `corners` takes them: bottom left, bottom right, top
    // right, top left; their colours.
    const Rgb colour[4] = {{0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 0}};
    enum Corner { BL, BR, TR, TL };
    struct Case {
        const char* name;
        Corner at[4];  // the box's corner each of the picture's corners is placed at
    };
    const Case cases[] = {
        {"upright", {BL, BR, TR, TL}},
        {"mirrored left to right", {BR, BL, TL, TR}},
        {"a quarter clockwise", {TL, BL, BR, TR}},
        {"a quarter anticlockwise", {BR, TR, TL, BL}},
        {"half round", {TR, TL, BL, BR}},
        {"a quarter clockwise, mirrored", {BL, TL, TR, BR}},
        {"a quarter anticlockwise, mirrored", {TR, BR, BL, TL}},
    };
    constexpr float kWide = 20, kHigh = 40, kStep = 27, kBottom = 30;
    auto place = [&](size_t i, Corner c) {
        const float x0 = 5 + kStep * static_cast<float>(i);
        return Vec2(c == BR || c == TR ? x0 + kWide : x0,
                    c == TL || c == TR ? kBottom + kHigh : kBottom);
    };
    quad(nullptr, 0, 0, kW, kH, {128, 128, 128, 255});
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::array<Vec2, 4> at;
        for (size_t k = 0; k < 4; ++k) at[k] = place(i, cases[i].at[k]);
        corners(quarters, at, {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}, {255, 255, 255, 255});
    }
    draw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (size_t k = 0; k < 4; ++k) {
            // Five points in from the box's corner.
            const Corner c = cases[i].at[k];
            const Vec2 p = place(i, c);
            const int x = static_cast<int>(p.x) + (c == BR || c == TR ? -5 : 5);
            const int y = static_cast<int>(p.y) + (c == TL || c == TR ? -5 : 5);
            EXPECT_RGB(at(x, y), colour[k].r, colour[k].g, colour[k].b);
        }
    }
}

TEST_P(SdlDraw, ViewportScalesPointsToPixels) {
    // A logical area of 400 x 200 now fits the frame, and 200 x 100 points become 100 x 50 pixels.
    // at() knows nothing of the scale, so the samples below are in pixels.
    vp_.scale = 0.5f;
    vp_.logicalSize = Size(kW * 2, kH * 2);
    quad(nullptr, 0, 0, 200, 100, {255, 0, 0, 255});  // lower-left quarter of the logical area
    draw();
    EXPECT_RGB(at(50, 25), 255, 0, 0);
    // No ground is drawn, so black is what the frame holds where nothing was drawn.
    EXPECT_RGB(at(150, 75), 0, 0, 0);
    EXPECT_RGB(at(150, 25), 0, 0, 0);
}

TEST_P(SdlDraw, InvertedClipDarkensEverythingButTheStencilsOpaquePart) {
    // A disc: opaque inside radius 12, alpha 40 (below the threshold) out to 18, clear beyond.
    writePng(dir_ / "disc.png", 40, 40, [](int x, int y) {
        // Compares squared distances to avoid a root: 144 is 12 squared and 324 is 18 squared. The
        // ring's alpha 0x28 is 40, and 40 / 255 = 0.16 stays below the threshold of 0.2.
        int dx = x - 20, dy = y - 20, d2 = dx * dx + dy * dy;
        return d2 < 144 ? 0xFFFFFFFFu : d2 < 324 ? 0x28FFFFFFu : 0x00FFFFFFu;
    });
    const Texture* disc = picture("disc.png");
    ASSERT_NE(disc, nullptr);
    quad(nullptr, 0, 0, kW, kH, {255, 255, 255, 255});
    marker(DrawCommandType::ClipBegin, true, 0.2f);
    // The quad's colour has alpha 0, yet it still has to cut the hole, so the threshold is held
    // against the picture's own alpha and not against the tinted result.
    quad(disc, 80, 30, 120, 70, {255, 255, 255, 0});  // the stencil is invisible itself
    marker(DrawCommandType::ClipContent);
    quad(nullptr, 0, 0, kW, kH, {0, 0, 0, 150});
    marker(DrawCommandType::ClipEnd);
    quad(nullptr, 0, 90, 10, 100, {0, 255, 0, 255});  // drawn after the group, untouched by it
    draw();

    EXPECT_RGB(at(100, 50), 255, 255, 255);  // the hole
    EXPECT_RGB(at(10, 10), 105, 105, 105);   // darkened: 255 * (1 - 150 / 255)
    // 15 points below the centre, which is inside the ring between radius 12 and 18.
    EXPECT_RGB(at(100, 35), 105, 105, 105);  // alpha 40 ring: below the threshold, still dark
    // 18 points from the centre in both directions, about 25 in all: within the stencil's
    // rectangle but outside the disc and its ring.
    EXPECT_RGB(at(82, 32), 105, 105, 105);   // the stencil quad's clear corner
    EXPECT_RGB(at(5, 95), 0, 255, 0);
}

TEST_P(SdlDraw, ClipShowsContentOnlyInsideTheStencil) {
    writePng(dir_ / "disc.png", 40, 40, [](int x, int y) {
        int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy < 144 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
    const Texture* disc = picture("disc.png");
    marker(DrawCommandType::ClipBegin, false, 0.5f);
    quad(disc, 80, 30, 120, 70, {255, 255, 255, 255});
    marker(DrawCommandType::ClipContent);
    quad(nullptr, 0, 0, kW, kH, {255, 0, 0, 255});
    marker(DrawCommandType::ClipEnd);
    draw();

    EXPECT_RGB(at(100, 50), 255, 0, 0);
    EXPECT_RGB(at(10, 10), 0, 0, 0);
    EXPECT_RGB(at(150, 50), 0, 0, 0);
    // The disc's clear corner is cut where custom blending exists; the software renderer clips
    // to the stencil's rectangle.
    if (accelerated()) EXPECT_RGB(at(82, 32), 0, 0, 0);
}

TEST_P(SdlDraw, ScissorRectanglesNestByIntersection) {
    // Outer rectangle x 20 to 120, y 20 to 80; inner x 60 to 260, y 0 to 100. What both allow is x
    // 60 to 120, y 20 to 80.
    scissor(20, 20, 100, 60);
    scissor(60, 0, 200, 100);
    quad(nullptr, 0, 0, kW, kH, {0, 0, 255, 255});
    // Closes the inner rectangle and brings back the outer one, not the whole frame: of the red
    // quad from x 0 to 40, just 20 to 40 shows.
    marker(DrawCommandType::ScissorEnd);
    quad(nullptr, 0, 0, 40, 100, {255, 0, 0, 255});  // only the outer rectangle cuts this
    marker(DrawCommandType::ScissorEnd);
    // Lies outside both rectangles, so it shows that the last ScissorEnd lifted the clipping
    // altogether.
    quad(nullptr, 190, 0, 200, 10, {0, 255, 0, 255});
    draw();

    EXPECT_RGB(at(80, 50), 0, 0, 255);
    EXPECT_RGB(at(50, 50), 0, 0, 0);  // outside the inner rectangle
    EXPECT_RGB(at(30, 50), 255, 0, 0);
    EXPECT_RGB(at(10, 50), 0, 0, 0);
    // Inside the inner rectangle but outside the outer. Blue here would mean that the inner one
    // had replaced the outer instead of narrowing it.
    EXPECT_RGB(at(130, 50), 0, 0, 0);
    EXPECT_RGB(at(195, 5), 0, 255, 0);
}

TEST_P(SdlDraw, AFramesCallLogReplayedWithPlainSdlDrawsTheSamePixels) {
    // Every kind of call a frame makes: pictures (one turned a quarter) and plain boxes, tint and
    // opacity, an additive blend, both kinds of clipping group and nested scissors.
    writePng(dir_ / "disc.png", 40, 40, [](int x, int y) {
        int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy < 144 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
    writePng(dir_ / "grad.png", 16, 16,
             [](int x, int y) { return 0xFF000000u | Uint32(x * 16) << 16 | Uint32(y * 16); });
    const Texture* disc = picture("disc.png");
    const Texture* grad = picture("grad.png");
    quad(grad, 0, 0, kW, kH, {255, 255, 255, 255});
    quad(disc, 10, 10, 50, 50, {255, 128, 0, 200});
    quad(nullptr, 60, 10, 90, 40, {0, 0, 255, 120});
    list_.commands.back().blend = BlendFunc::additive();
    corners(grad, {{{160, 40}, {160, 10}, {190, 10}, {190, 40}}},
            {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}, {255, 255, 255, 255});
    marker(DrawCommandType::ClipBegin, false, 0.5f);
    quad(disc, 100, 10, 140, 50, {255, 255, 255, 255});
    marker(DrawCommandType::ClipContent);
    quad(nullptr, 0, 0, kW, kH, {255, 0, 0, 255});
    marker(DrawCommandType::ClipEnd);
    marker(DrawCommandType::ClipBegin, true, 0.2f);
    quad(disc, 150, 50, 190, 90, {255, 255, 255, 0});
    marker(DrawCommandType::ClipContent);
    quad(nullptr, 0, 0, kW, kH, {0, 0, 0, 150});
    marker(DrawCommandType::ClipEnd);
    scissor(20, 60, 100, 30);
    scissor(60, 50, 200, 50);
    quad(grad, 0, 50, kW, kH, {0, 255, 0, 255}, true);
    marker(DrawCommandType::ScissorEnd);
    marker(DrawCommandType::ScissorEnd);

    SdlCallLog log;
    renderer_->setCallLog(&log);
    draw();
    renderer_->setCallLog(nullptr);
    const std::vector<Uint32> drawn = pixels_;
    EXPECT_EQ(log.drawCalls(), renderer_->lastGeometryCalls());

    SDL_Renderer* r = device_->renderer();
    SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
    SDL_RenderClear(r);
    log.replay(r);
    std::vector<Uint32> replayed(drawn.size(), 0);
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, replayed.data(), kW * 4),
              0);
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != replayed[i];
    EXPECT_EQ(differing, 0);
    // Not a blank frame drawn twice.
    EXPECT_NE(drawn[static_cast<size_t>(kH - 1 - 30) * kW + 30], drawn[0]);
}

// Runs the SdlDraw tests twice; the lambda puts the renderer's name in the test name, so a failure
// tells which one it was.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlDraw, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

TEST_F(SdlFixture, PicturesTakeTheManifestSizeAndBrokenFilesGiveNothing) {
    SdlDevice::Options o;
    o.hidden = true;
    auto device = SdlDevice::open(o, nullptr);
    ASSERT_TRUE(device);
    writePng(dir_ / "small.png", 20, 10, [](int, int) { return 0xFF00FF00u; });
    writePng(dir_ / "unlisted.png", 7, 5, [](int, int) { return 0xFF00FF00u; });
    std::ofstream(dir_ / "broken.png") << "not a picture";
    fs::create_directories(dir_ / "manifest");
    // Lists 40 x 20 for a picture of 20 x 10 pixels, so the size reported below shows which of the
    // two wins.
    std::ofstream(dir_ / "manifest" / "a.txt") << "image small.png 40 20 solid\n";

    // Declared after the device, as are the textures after the loader, so they are destroyed in
    // reverse order and the device goes last.
    SdlImageLoader loader(device, (dir_ / "manifest").string());
    auto small = loader.load("small.png");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getSize(), Size(40, 20));
    auto unlisted = loader.load("unlisted.png");
    ASSERT_NE(unlisted, nullptr);
    // Not in the manifest, so the picture's own pixel size counts.
    EXPECT_EQ(unlisted->getSize(), Size(7, 5));
    EXPECT_EQ(loader.load("missing.png"), nullptr);
    EXPECT_EQ(loader.load("broken.png"), nullptr);
    // A name that climbs out of the asset root gives null like a missing picture.
    EXPECT_EQ(loader.load("../outside.png"), nullptr);
    EXPECT_EQ(logged("broken.png"), 1);
}

class SdlText : public SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        SdlDevice::Options o;
        o.hidden = true;
        device_ = SdlDevice::open(o, nullptr);
        ASSERT_TRUE(device_);
        // The tests need this font installed at this path; copy_file throws when it is not there,
        // which fails the test. The copy lets it be found by name under the asset root.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir_ / "Game.ttf");
        fonts_ = std::make_unique<SdlFontBackend>(device_);
        // The starting point for the tests, which copy it and change a field or two, so a
        // different result can be put down to that change.
        spec_.file = "Game.ttf";
        spec_.size = 30;
    }
    // The font backend was built on the device and is let go before it.
    void TearDown() override {
        fonts_.reset();
        device_.reset();
        SdlFixture::TearDown();
    }
    std::shared_ptr<SdlDevice> device_;
    std::unique_ptr<SdlFontBackend> fonts_;
    FontSpec spec_;
};

TEST_F(SdlText, RenderedLinesHaveTheMeasuredSizeAndTheOutlineAround) {
    float plain = fonts_->measureLine(spec_, "Coins 120");
    // Wide bounds on purpose: the exact width depends on the font and its rasteriser, and the
    // checks after this one compare widths with each other.
    EXPECT_GT(plain, 60.0f);
    EXPECT_LT(plain, 200.0f);
    EXPECT_GT(fonts_->measureLine(spec_, "Coins 1200"), plain);
    FontSpec half = spec_;
    half.size = 15;
    // Half the size gives about half the width, but glyph advances may be rounded at each size,
    // hence the allowance of 8 percent.
    EXPECT_NEAR(fonts_->measureLine(half, "Coins 120"), plain / 2, plain * 0.08f);
    FontSpec bold = spec_;
    bold.bold = true;
    EXPECT_GT(fonts_->measureLine(bold, "Coins 120"), plain);

    FontSpec outlined = spec_;
    outlined.outlineWidth = 2;
    auto line = fonts_->renderLine(outlined, "Coins 120");
    ASSERT_NE(line, nullptr);
    // An outline of 2 sits on both sides, so it adds 2 + 2 = 4 points to the width, and likewise
    // to the height.
    EXPECT_FLOAT_EQ(line->getSize().width, plain + 4);
    EXPECT_FLOAT_EQ(line->getSize().height, fonts_->lineHeight(spec_) + 4);

    // Twice the pixels per point: a sharper texture of the same size in points.
    device_->setPixelScale(2.0f);
    auto sharp = fonts_->renderLine(outlined, "Coins 120");
    ASSERT_NE(sharp, nullptr);
    // The size in points must not depend on the pixel scale, or labels would be laid out
    // differently on sharper screens.
    EXPECT_EQ(sharp->getSize(), line->getSize());
    int w = 0, h = 0;
    // Asks SDL for the texture's real size, since getSize() answers in points and cannot show the
    // added sharpness.
    SDL_QueryTexture(static_cast<const SdlTexture*>(sharp.get())->handle(), nullptr, nullptr, &w,
                     &h);
    // Two pixels per point double the outlined width; the 2 pixels of slack are for rounding.
    EXPECT_NEAR(w, 2 * (plain + 4), 2);
}

TEST_F(SdlText, AnUnchangedLineIsNotRasterisedAgain) {
    auto a = fonts_->renderLine(spec_, "LEVEL 7");
    auto b = fonts_->renderLine(spec_, "LEVEL 7");
    // Compares the pointers, so the second call must return the very same texture, not an equal
    // one.
    EXPECT_EQ(a, b);
    EXPECT_EQ(fonts_->rasterisedLines(), 1);
    fonts_->renderLine(spec_, "LEVEL 8");
    FontSpec red = spec_;
    red.textColor = {255, 0, 0, 255};
    fonts_->renderLine(red, "LEVEL 7");
    // One for the first line, one for the new text and one for the new colour: colour is baked
    // into the texture, so a change of it needs a new one.
    EXPECT_EQ(fonts_->rasterisedLines(), 3);
}

TEST_F(SdlText, AMissingFontIsLoggedOnceAndStillMeasures) {
    FontSpec gone = spec_;
    gone.file = "Missing.ttf";
    // Provides the expected width: a font that cannot be loaded has to measure as this backend
    // does, so layout still gets usable numbers.
    NullFontBackend stand_in;
    EXPECT_FLOAT_EQ(fonts_->measureLine(gone, "abc"), stand_in.measureLine(gone, "abc"));
    EXPECT_GT(fonts_->lineHeight(gone), 0.0f);
    EXPECT_EQ(fonts_->renderLine(gone, "abc"), nullptr);
    // Three calls above asked for the missing font, and together they leave one line.
    EXPECT_EQ(logged("Missing.ttf"), 1);

    FontSpec system = spec_;
    system.file = "Arial";
    system.systemFont = true;
    // No file called Arial is in the test directory; with systemFont set, a line has to come out
    // all the same.
    EXPECT_NE(fonts_->renderLine(system, "abc"), nullptr);
}

TEST_F(SdlFixture, SoundsHaveHandlesThatOnlyStopTheirOwnSound) {
    // Two seconds is meant to outlast the checks below, so a sound found not playing was stopped
    // and did not simply end.
    writeWav(dir_ / "Tap.wav", 2.0);
    std::ofstream(dir_ / "Broken.mp3") << "no sound here";
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());

    int first = audio.play("Tap.wav", false, 1.0f);
    // Handles are positive, as 0 is what play returns for a sound that cannot be played.
    ASSERT_GT(first, 0);
    EXPECT_TRUE(audio.isPlaying(first));
    audio.stop(first);
    EXPECT_FALSE(audio.isPlaying(first));
    int second = audio.play("Tap.wav", true, 0.5f);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    audio.stop(first);  // an old handle, maybe on the same channel: must not stop the new sound
    EXPECT_TRUE(audio.isPlaying(second));

    audio.pauseAll();
    // Asked for during the pause, it still gets a handle and is found playing after the resume.
    int third = audio.play("Tap.wav", false, 2.0f);
    // A paused sound counts as playing, so isPlaying tells whether the sound still exists, not
    // whether it can be heard.
    EXPECT_TRUE(audio.isPlaying(second));
    audio.resumeAll();
    EXPECT_TRUE(audio.isPlaying(third));
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(second));
    EXPECT_FALSE(audio.isPlaying(third));

    // Repeated so that the counts below show a bad file is reported the first time and not at each
    // attempt.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.play("Missing.mp3", false, 1.0f), 0);
        EXPECT_EQ(audio.play("Broken.mp3", false, 1.0f), 0);
    }
    EXPECT_EQ(logged("Missing.mp3"), 1);
    EXPECT_EQ(logged("Broken.mp3"), 1);
}

TEST_F(SdlFixture, EveryChannelBusyTheOldestOneShotMakesRoom) {
    // Long enough that none should end by itself during the test, so a one-shot that no longer
    // plays was cut to free its channel.
    writeWav(dir_ / "Long.wav", 5.0);
    SdlAudio audio;
    std::vector<int> handles;
    int loop = audio.play("Long.wav", true, 1.0f);
    // The loop starts first and is therefore older than the one-shots; sparing it shows that age
    // alone does not decide.
    for (int i = 0; i < 40; ++i) handles.push_back(audio.play("Long.wav", false, 1.0f));
    for (int h : handles) EXPECT_GT(h, 0);
    EXPECT_TRUE(audio.isPlaying(loop));         // a loop is never the one cut
    // With 40 one-shots this expects fewer than 41 channels; with more, nothing would have to give
    // way.
    EXPECT_FALSE(audio.isPlaying(handles[0]));  // the oldest one-shots were
    EXPECT_TRUE(audio.isPlaying(handles.back()));
}

// Opened later (as the desktop host does after its first frame): what was asked for before the
// mixer is up waits with its handle, and the mixer starts what is still wanted, as it was left.
TEST_F(SdlFixture, SoundsAskedForBeforeTheMixerOpensPlayOnceItIs) {
    writeWav(dir_ / "Tap.wav", 2.0);
    writeWav(dir_ / "Loop.wav", 2.0);
    std::ofstream(dir_ / "Broken.mp3") << "no sound here";
    SdlAudio audio(SdlAudio::Opening::Later);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(audio.waiting());

    const int tap = audio.play("Tap.wav", false, 1.0f);
    const int loop = audio.play("Loop.wav", true, 0.5f);
    const int dropped = audio.play("Tap.wav", false, 1.0f);
    const int broken = audio.play("Broken.mp3", false, 1.0f);
    // A file that is not there is refused at once, while Broken.mp3 exists and gets a handle, as
    // its contents turn out to be unreadable only when the mixer tries them.
    EXPECT_EQ(audio.play("Missing.mp3", false, 1.0f), 0);  // known to be missing already
    for (int h : {tap, loop, dropped, broken}) EXPECT_GT(h, 0);
    // A set drops duplicates, so a size of 4 proves the waiting sounds got four different handles.
    EXPECT_EQ((std::set<int>{tap, loop, dropped, broken}).size(), 4u);
    audio.stop(dropped);
    audio.setVolume(loop, 0.25f);
    EXPECT_TRUE(audio.isPlaying(tap));
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_FALSE(audio.isPlaying(dropped));

    // Nothing opens before it is asked to, however often the host looks.
    for (int i = 0; i < 3; ++i) audio.update();
    // Three updates have passed without openInBackground(), so updating alone must not start the
    // mixer.
    EXPECT_FALSE(audio.isOpen());

    // Opening goes on beside this thread, so the loop below keeps calling update() as a host
    // would. It gives up after 5000 rounds of at least a millisecond, so a mixer that does not
    // open fails the test instead of hanging it.
    audio.openInBackground();
    for (int i = 0; i < 5000 && !audio.isOpen(); ++i) {
        SDL_Delay(1);
        audio.update();
    }
    ASSERT_TRUE(audio.isOpen());
    EXPECT_FALSE(audio.waiting());
    // The tap is a 2 second one-shot; its time starts when the mixer does, so the wait for the
    // opening has used up none of it.
    EXPECT_TRUE(audio.isPlaying(tap));
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_FALSE(audio.isPlaying(dropped));
    // Its handle was good while waiting, but ends once the mixer is there and the file cannot be
    // decoded.
    EXPECT_FALSE(audio.isPlaying(broken));
    EXPECT_EQ(logged("Broken.mp3"), 1);
    EXPECT_EQ(logged("Missing.mp3"), 1);

    // Handles go on from the waiting ones, and an old handle stops nothing newer.
    const int later = audio.play("Tap.wav", false, 1.0f);
    // broken was the last handle given out while waiting. Numbering that started afresh could give
    // an old handle's number to a new sound, and stopping the old one would then hit the new.
    EXPECT_GT(later, broken);
    audio.stop(dropped);
    EXPECT_TRUE(audio.isPlaying(later));
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(loop));
}

// Paused and stopped while the mixer is not there yet: a sound waits paused, and one stopped with
// everything never starts.
TEST_F(SdlFixture, PausesAndStopsBeforeTheMixerOpensStillHold) {
    // Kept to 0.2 seconds so that a sound wrongly running while paused would be over before the
    // check.
    writeWav(dir_ / "Tap.wav", 0.2);
    SdlAudio audio(SdlAudio::Opening::Later);
    const int gone = audio.play("Tap.wav", false, 1.0f);
    // Affects what is waiting at this moment; the sound asked for afterwards is not stopped by it.
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(gone));
    // Set before the next play, so the pause has to hold for sounds asked for later as well, and
    // last through the opening.
    audio.pauseAll();
    const int held = audio.play("Tap.wav", false, 1.0f);
    audio.openInBackground();
    for (int i = 0; i < 5000 && !audio.isOpen(); ++i) {
        SDL_Delay(1);
        audio.update();
    }
    ASSERT_TRUE(audio.isOpen());
    EXPECT_FALSE(audio.isPlaying(gone));
    // Started paused: still there well after a 0.2 s sound would have ended.
    SDL_Delay(500);
    EXPECT_TRUE(audio.isPlaying(held));
    audio.resumeAll();
    // Checked right after resuming, while the 0.2 seconds have hardly begun.
    EXPECT_TRUE(audio.isPlaying(held));
}

// The engine's own nodes drawn by the SDL backends through the director, as the game draws.
class SdlScene : public SdlFixture {
protected:
    // Puts SDL backends into the global director and caches, which outlive the fixture; TearDown
    // has to take them out again.
    void SetUp() override {
        SdlFixture::SetUp();
        SdlDevice::Options o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        device_ = SdlDevice::open(o, nullptr);
        ASSERT_TRUE(device_);
        writePng(dir_ / "halves.png", 20, 10,
                 [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF0000FFu; });
        writePng(dir_ / "red.png", 40, 40, [](int, int) { return 0xFFFF0000u; });
        writePng(dir_ / "green.png", 10, 10, [](int, int) { return 0xFF00FF00u; });
        writePng(dir_ / "black.png", 10, 10, [](int, int) { return 0xFF000000u; });
        writePng(dir_ / "disc.png", 40, 40, [](int x, int y) {
            int dx = x - 20, dy = y - 20;
            return dx * dx + dy * dy < 144 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        });
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir_ / "Game.ttf");
        Director& d = director();
        // Clears what an earlier test may have left in the shared director before the new renderer
        // goes in.
        d.reset();
        d.setRenderer(std::make_unique<SdlRenderer>(device_));
        textureCache().setLoader(std::make_unique<SdlImageLoader>(device_, ""));
        fontCache().setBackend(std::make_unique<SdlFontBackend>(device_));
        // Frame and logical size are equal, so points match pixels and at() can use node
        // coordinates.
        d.setFrameSize(kW, kH);
        d.setLogicalSize(kW, kH);
    }
    // The director goes first because its scenes hold sprites and labels with their textures. The
    // renderer, loader and font backend follow, and the device they were built on is released
    // last.
    void TearDown() override {
        director().reset();
        director().setRenderer(nullptr);
        textureCache().setLoader(nullptr);
        fontCache().setBackend(nullptr);
        device_.reset();
        SdlFixture::TearDown();
    }
    // A scene on a ground of one colour, running.
    Scene* run(Color4B ground = {255, 255, 255, 255}) {
        Scene* s = Scene::create();
        // Order -10 keeps the ground below children added with the default order.
        s->addChild(LayerColor::create(ground, kW, kH), -10);
        director().runWithScene(s);
        return s;
    }
    // Returns the sprite so that a test can chain a setter to the call; the parent keeps it alive.
    Sprite* sprite(Node* parent, const char* file, float x, float y) {
        Sprite* s = Sprite::create(file);
        EXPECT_NE(s, nullptr) << file;
        s->setPosition(x, y);
        parent->addChild(s);
        return s;
    }
    void frames(float seconds) {
        // Steps a fixed 1/60 second per tick, so the result does not hang on the machine's speed.
        // Adding 0.5 rounds to the nearest count: 0.1 seconds give 6 ticks even if the float
        // product falls just short of 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) director().tick(1.0f / 60);
        pixels_.assign(static_cast<size_t>(kW) * kH, 0);
        ASSERT_EQ(SDL_RenderReadPixels(device_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels_.data(), kW * 4),
                  0);
    }
    Rgb at(int x, int y) const {
        Uint32 p = pixels_[static_cast<size_t>(kH - 1 - y) * kW + x];
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }
    // The cast to a reference throws if another kind of backend is installed, rather than giving a
    // null to trip over.
    SdlFontBackend& fonts() { return dynamic_cast<SdlFontBackend&>(fontCache().backend()); }

    std::shared_ptr<SdlDevice> device_;
    std::vector<Uint32> pixels_;
};

TEST_F(SdlScene, SpritesCarryTheirNodeTransformsTintOpacityAndGlobalOrder) {
    Scene* s = run();
    // Turned, the 20 x 10 picture is 10 wide and 20 high: x 25 to 35, y 40 to 60. That is why (36,
    // 50) must show the ground.
    sprite(s, "halves.png", 30, 50)->setRotation(90);  // clockwise: the red half goes up
    Sprite* flipped = sprite(s, "halves.png", 80, 50);
    flipped->setFlippedX(true);
    // Scaled to 40 x 20 it spans x 60 to 100, with blue now on the left.
    flipped->setScale(2);
    // Anchored at its lower-left corner it starts at x = 120. Centred, it would cover 110 to 130,
    // and the sample at 116 would not be white.
    sprite(s, "halves.png", 120, 10)->setAnchorPoint({0, 0});
    sprite(s, "halves.png", 170, 50)->setColor({128, 128, 128});
    sprite(s, "halves.png", 170, 20)->setOpacity(128);
    // Shares its place with the black sprite added next; the global order has to lift it above
    // that one.
    sprite(s, "green.png", 30, 15)->setGlobalZOrder(1);  // added first, drawn last
    sprite(s, "black.png", 30, 15);
    frames(0.1f);

    EXPECT_RGB(at(30, 56), 255, 0, 0);
    EXPECT_RGB(at(30, 44), 0, 0, 255);
    EXPECT_RGB(at(36, 50), 255, 255, 255);
    EXPECT_RGB(at(95, 50), 255, 0, 0);
    EXPECT_RGB(at(65, 50), 0, 0, 255);
    EXPECT_RGB(at(125, 15), 255, 0, 0);
    EXPECT_RGB(at(116, 15), 255, 255, 255);
    EXPECT_RGB(at(164, 50), 128, 0, 0);
    EXPECT_RGB(at(164, 20), 255, 127, 127);
    EXPECT_RGB(at(30, 15), 0, 255, 0);
}

TEST_F(SdlScene, LabelsDrawInsideTheirBoxAndShrinkWithTheSameMetrics) {
    Scene* s = run({0, 0, 255, 255});
    Label* title = Label::createWithTTF("HELLO", "Game.ttf", 30, Size(150, 40),
                                        TextHAlignment::Center, TextVAlignment::Center);
    title->enableOutline({0, 0, 0, 255}, 2);
    title->setPosition(100, 70);
    s->addChild(title);
    Label* shrunk = Label::createWithTTF("A much longer line of text", "Game.ttf", 24, Size(80, 30),
                                         TextHAlignment::Center, TextVAlignment::Center);
    shrunk->setOverflow(Label::Overflow::Shrink);
    shrunk->setPosition(100, 20);
    s->addChild(shrunk);
    frames(0.1f);

    int white = 0, black = 0;
    // The title's box: 150 x 40 around (100, 70) gives x 25 to 175 and y 50 to 90.
    for (int y = 50; y < 90; ++y)
        for (int x = 25; x < 175; ++x) {
            Rgb p = at(x, y);
            // A comparison adds 0 or 1. The strict limits leave out smoothed edge pixels, and the
            // blue ground counts as neither, as its red is too low for white and its blue too high
            // for black.
            white += p.r > 230 && p.g > 230 && p.b > 230;
            black += p.r < 25 && p.g < 25 && p.b < 25;
        }
    EXPECT_GT(white, 100);  // the letters
    EXPECT_GT(black, 100);  // their outline
    EXPECT_RGB(at(10, 70), 0, 0, 255);
    EXPECT_RGB(at(190, 70), 0, 0, 255);

    EXPECT_LT(shrunk->getRenderedFontSize(), 24.0f);
    for (const Label::Line& line : shrunk->getLines()) {
        ASSERT_NE(line.texture, nullptr);
        // The box is 80 wide; the half point allows for rounding in the measured width.
        EXPECT_LE(line.texture->getSize().width, 80.5f);
    }
    // Drawn with the same text again, nothing is rasterised again.
    int before = fonts().rasterisedLines();
    title->setString("HELLO");
    frames(0.1f);
    // Setting the text it already has must not cost a new texture.
    EXPECT_EQ(fonts().rasterisedLines(), before);
    title->setString("HELLO!");
    frames(0.1f);
    // One more and not two: the title is a single line, and the other label did not change.
    EXPECT_EQ(fonts().rasterisedLines(), before + 1);
}

// A still screen draws its frames from what the last one kept; a change made then shows on the
// next frame (here a label's colour, whose lines are drawn again in the new colour).
TEST_F(SdlScene, AChangeToAStillScreenShowsOnTheNextFrame) {
    Scene* s = run({0, 0, 0, 255});
    Label* l = Label::createWithTTF("MMMM", "Game.ttf", 40, Size(180, 60), TextHAlignment::Center,
                                    TextVAlignment::Center);
    l->setTextColor({255, 255, 255, 255});
    l->setPosition(100, 50);
    s->addChild(l);
    frames(0.1f);
    auto count = [this](auto pixel) {
        int n = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 10; x < 190; ++x) n += pixel(at(x, y));
        return n;
    };
    EXPECT_GT(count([](Rgb p) { return p.r > 200 && p.g > 200; }), 100);
    l->setTextColor({255, 0, 0, 255});
    frames(1.0f / 60);
    EXPECT_EQ(count([](Rgb p) { return p.r > 200 && p.g > 200; }), 0);
    EXPECT_GT(count([](Rgb p) { return p.r > 200 && p.g < 60; }), 100);
    // A moved picture leaves nothing behind where it stood.
    Sprite* red = sprite(s, "red.png", 30, 30);
    frames(0.1f);
    red->setPosition(170, 70);
    frames(1.0f / 60);
    EXPECT_RGB(at(20, 20), 0, 0, 0);
    EXPECT_RGB(at(175, 75), 255, 0, 0);
}

TEST_F(SdlScene, ProgressTimersFillClockwiseAndAlongTheirBar) {
    Scene* s = run();
    auto* ring = ProgressTimer::create(Sprite::create("red.png"));
    ring->setType(ProgressTimer::Type::Radial);
    // A quarter of a clockwise sweep from the top fills the upper right part of the 40 x 40
    // picture, which lies at x and y 30 to 70.
    ring->setPercentage(25);
    ring->setPosition(50, 50);
    s->addChild(ring);
    auto* bar = ProgressTimer::create(Sprite::create("red.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint at the left edge is where the bar grows from, and the change rate {1, 0} lets
    // its width vary but not its height. Half of 40 fills x 130 to 150.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(150, 50);
    s->addChild(bar);
    frames(0.1f);

    EXPECT_RGB(at(60, 60), 255, 0, 0);  // from twelve o'clock to three
    EXPECT_RGB(at(40, 40), 255, 255, 255);
    // Upper left, the last quarter a clockwise sweep would reach, and the first one if it ran the
    // wrong way.
    EXPECT_RGB(at(40, 60), 255, 255, 255);
    EXPECT_RGB(at(140, 50), 255, 0, 0);
    EXPECT_RGB(at(160, 50), 255, 255, 255);
}

TEST_F(SdlScene, InvertedClippingNodeLightsTheHoleOfAnInvisibleStencil) {
    Scene* s = run();
    Sprite* hole = Sprite::create("disc.png");
    // Hides the stencil itself; the hole must appear regardless, cut by the picture's alpha.
    hole->setOpacity(0);
    hole->setPosition(100, 50);
    // The stencil is handed to the clipping node and not added to the scene, so it is drawn as the
    // clip's shape.
    auto* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.2f);
    // Covers the frame with black at 150, leaving 255 * (1 - 150 / 255) = 105 of the white ground
    // outside the hole.
    clip->addChild(LayerColor::create({0, 0, 0, 150}, kW, kH));
    s->addChild(clip);
    frames(0.1f);

    EXPECT_RGB(at(100, 50), 255, 255, 255);
    EXPECT_RGB(at(10, 10), 105, 105, 105);
    EXPECT_RGB(at(82, 32), 105, 105, 105);
}

TEST_F(SdlScene, ScrollViewShowsItsContentOnlyInsideItsView) {
    Scene* s = run();
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(100, 50));
    view->setInnerContainerSize(Size(100, 200));
    view->setPosition(50, 25);
    // Four times as high as the view, so without clipping red would spill out above or below it.
    view->addChild(LayerColor::create({255, 0, 0, 255}, 100, 200));
    s->addChild(view);
    frames(0.1f);

    // Asks the view for its box, so the samples hold whatever its anchor point is. They are taken
    // 3 pixels beyond the edges to keep off the border itself.
    Rect box = view->getBoundingBox();
    int cx = static_cast<int>(box.getMidX()), cy = static_cast<int>(box.getMidY());
    EXPECT_RGB(at(cx, cy), 255, 0, 0);
    EXPECT_RGB(at(cx, static_cast<int>(box.getMaxY()) + 3), 255, 255, 255);
    EXPECT_RGB(at(cx, static_cast<int>(box.getMinY()) - 3), 255, 255, 255);
}

TEST_F(SdlScene, ParticlesDrawFromTheirPlist) {
    // The dot is white, so the red counted below can come from the particle colours alone.
    writePng(dir_ / "dot.png", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
    std::ofstream(dir_ / "Puff.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>60</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>2</real>
<key>emissionRate</key><real>60</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>30</real>
<key>speed</key><real>20</real>
<key>startParticleSize</key><real>8</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>
<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>
<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>
<key>textureFileName</key><string>dot.png</string>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>771</integer>
</dict></plist>)";
    Scene* s = run();
    ParticleSystem* puff = ParticleSystem::create("Puff.plist");
    ASSERT_NE(puff, nullptr);
    puff->setPosition(100, 20);
    s->addChild(puff);
    // One second at a rate of 60 stays within the limit of 60 particles, and a lifespan of 2
    // seconds means none has died yet.
    frames(1.0f);

    int red = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 70; x < 130; ++x) {
            Rgb p = at(x, y);
            // The white ground fails the limits on green and blue, so it is not counted.
            red += p.r > 200 && p.g < 60 && p.b < 60;
        }
    EXPECT_GT(red, 50);
    // At speed 20 a particle gets from y = 20 to about 40 in a second, and half its size of 8 adds
    // 4 more, far below 95.
    EXPECT_RGB(at(100, 95), 255, 255, 255);  // nothing rose that far in a second
}

// A screen left behind lets go of the pictures only it showed, and with their last frame of an
// atlas page the page itself; not while it still fades out, and never a picture the next screen
// shows too or one a node outside the screens holds. A page let go comes back the way it came the
// first time: decoded again, uploaded when first drawn, the same pixels.
TEST_F(SdlScene, AScreenLeftBehindLetsGoOfThePagesOnlyItShowed) {
    writeGreenMagentaPage(dir_, "Atlas_menu_0", "MenuGreen.png", "MenuMagenta.png");
    writePng(dir_ / "Atlas_level_0.png", 8, 8, [](int, int) { return 0xFF0000FFu; });
    std::ofstream(dir_ / "Atlas_level_0.frames") << "page 8 8\nframe 0 0 8 8 LevelBlue.png\n";
    textureCache().setLoader(std::make_unique<SdlImageLoader>(device_, ""));

    Scene* menu = run();
    sprite(menu, "MenuGreen.png", 30, 50)->setScale(2);
    sprite(menu, "MenuMagenta.png", 60, 50);
    sprite(menu, "red.png", 100, 50);
    sprite(menu, "LevelBlue.png", 150, 50);
    Sprite* held = Sprite::create("halves.png");
    held->retain();
    frames(0.1f);
    const std::weak_ptr<Texture> green = textureCache().get("MenuGreen.png");
    const std::weak_ptr<Texture> magenta = textureCache().get("MenuMagenta.png");
    const std::weak_ptr<Texture> red = textureCache().get("red.png");
    const std::weak_ptr<Texture> blue = textureCache().get("LevelBlue.png");
    const std::weak_ptr<Texture> halves = textureCache().get("halves.png");

    Scene* level = Scene::create();
    level->addChild(LayerColor::create({255, 255, 255, 255}, kW, kH), -10);
    sprite(level, "LevelBlue.png", 150, 20);
    director().replaceScene(level, 0.4f);
    frames(0.1f);
    EXPECT_FALSE(green.expired()) << "let go while its screen still fades out";
    frames(0.4f);
    EXPECT_TRUE(green.expired());
    EXPECT_TRUE(magenta.expired());
    EXPECT_TRUE(red.expired());
    ASSERT_FALSE(blue.expired());
    EXPECT_EQ(textureCache().get("LevelBlue.png"), blue.lock());
    EXPECT_FALSE(halves.expired());
    EXPECT_RGB(at(150, 20), 0, 0, 255);

    Scene* back = run();
    sprite(back, "MenuGreen.png", 30, 50)->setScale(2);
    sprite(back, "red.png", 100, 50);
    auto* page = dynamic_cast<const SdlTexture*>(textureCache().get("MenuGreen.png")->drawTexture());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isUploaded());
    frames(0.1f);
    EXPECT_TRUE(page->isUploaded());
    EXPECT_RGB(at(30, 50), 0, 255, 0);
    EXPECT_RGB(at(100, 50), 255, 0, 0);
    held->release();
}

// The faces a screen opened (one for every size and outline of its labels) close once it is left
// behind; the next screen's text opens them again and measures and draws exactly as before.
TEST_F(SdlScene, FontsCloseWithTheScreenLeftBehindAndTextComesOutTheSameAfter) {
    auto label = [](Node* parent, const char* text) {
        auto* l = Label::createWithTTF(text, "Game.ttf", 20, Size(180, 40), TextHAlignment::Center,
                                       TextVAlignment::Center);
        l->setTextColor(Color4B(0, 0, 0, 255));
        l->enableOutline(Color4B(255, 0, 0, 255), 2);
        l->setPosition(kW / 2.0f, kH / 2.0f);
        parent->addChild(l);
        return l;
    };
    FontSpec spec;
    spec.file = "Game.ttf";
    spec.size = 20;
    const float width = fontCache().measureLine(spec, "Level 12");
    Label* first = label(run(), "Level 1");
    frames(0.1f);
    first->setString("Level 12");
    frames(0.1f);
    const std::vector<Uint32> before = pixels_;
    EXPECT_GT(fonts().openFonts(), 0);

    run();
    frames(0.1f);
    EXPECT_EQ(fonts().openFonts(), 0);

    Label* again = label(run(), "Level 1");
    frames(0.1f);
    again->setString("Level 12");
    frames(0.1f);
    EXPECT_GT(fonts().openFonts(), 0);
    EXPECT_EQ(fontCache().measureLine(spec, "Level 12"), width);
    EXPECT_TRUE(pixels_ == before) << "the text is drawn otherwise with its fonts opened again";
}

TEST_F(SdlScene, AScreensFontsCloseOnceItsFirstFrameIsMadeAndChangedTextComesOutTheSame) {
    // A shrinking, outlined score line, as a level's top bar has.
    auto score = [](Node* parent, const char* text) {
        auto* l = Label::createWithTTF(text, "Game.ttf", 24, Size(90, 30), TextHAlignment::Center,
                                       TextVAlignment::Center);
        l->setOverflow(Label::Overflow::Shrink);
        l->setTextColor(Color4B(0, 0, 0, 255));
        l->enableOutline(Color4B(255, 0, 0, 255), 2);
        l->setPosition(kW / 2.0f, kH / 2.0f);
        parent->addChild(l);
        return l;
    };
    Label* changing = score(run(), "Coins 0 of 54");
    frames(1.0f / 60);
    EXPECT_EQ(fonts().openFonts(), 0) << "faces the layout tried stay open for the whole screen";
    EXPECT_LT(changing->getRenderedFontSize(), 24.0f);
    changing->setString("Coins 10 of 54");
    frames(0.1f);
    EXPECT_GT(fonts().openFonts(), 0) << "the changed text opens what it needs again";
    const std::vector<Uint32> changed = pixels_;

    // The same text on a screen of its own, drawn with the faces its layout opened.
    score(run(), "Coins 10 of 54");
    frames(1.0f / 60);
    EXPECT_TRUE(pixels_ == changed) << "the text is drawn otherwise with its fonts opened again";
}

TEST_F(SdlScene, FadeTransitionGoesThroughBlack) {
    run({255, 0, 0, 255});
    frames(0.1f);
    Scene* next = Scene::create();
    next->addChild(LayerColor::create({0, 0, 255, 255}, kW, kH));
    // The fade lasts one second, so the frames read after 0.5 seconds catch its darkest moment.
    director().replaceScene(next, 1.0f);
    frames(0.5f);
    Rgb mid = at(100, 50);
    // A direct cross-fade would leave about 127 of both red and blue here, so the limit of 60
    // tells the two apart.
    EXPECT_LT(mid.r, 60);
    EXPECT_LT(mid.b, 60);
    // Brings the total to 1.1 seconds, just past the end of the transition, when the new scene
    // must stand alone.
    frames(0.6f);
    EXPECT_RGB(at(100, 50), 0, 0, 255);
}

}  // namespace

// Opaque pictures are spread to RGBA on their own path: every pixel must come out as SDL's own
// conversion makes it, whatever the row padding of the decoded rows (odd widths) and the shape;
// pictures with alpha pass as they are, and other formats go through SDL's conversion.
TEST(PictureDecoding, OpaquePicturesComeOutAsSdlsOwnConversionMakesThem) {
    auto filled = [](int w, int h, Uint32 format) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        EXPECT_NE(s, nullptr);
        if (!s) return s;
        const int bytes = s->format->BytesPerPixel;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int b = 0; b < bytes; ++b)
                    static_cast<Uint8*>(s->pixels)[y * s->pitch + x * bytes + b] =
                        static_cast<Uint8>(x * 37 + y * 53 + b * 91 + 7);
        return s;
    };
    auto sameRows = [](SDL_Surface* a, SDL_Surface* b) {
        int differ = 0;
        for (int y = 0; y < a->h; ++y)
            differ += std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                                  static_cast<Uint8*>(b->pixels) + y * b->pitch,
                                  static_cast<size_t>(a->w) * 4) != 0;
        return differ;
    };
    const std::vector<std::pair<int, int>> shapes = {{1, 1}, {3, 2}, {5, 7}, {17, 3}, {64, 1}};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB565}) {
        for (auto [w, h] : shapes) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " " + std::to_string(w) +
                         "x" + std::to_string(h));
            SDL_Surface* picture = filled(w, h, format);
            ASSERT_NE(picture, nullptr);
            SDL_Surface* expected = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
            ASSERT_NE(expected, nullptr);
            SDL_Surface* got = forUpload(picture);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->format->format, SDL_PIXELFORMAT_ABGR8888);
            ASSERT_EQ(got->w, w);
            ASSERT_EQ(got->h, h);
            EXPECT_EQ(sameRows(got, expected), 0) << "rows that differ";
            SDL_FreeSurface(got);
            SDL_FreeSurface(expected);
        }
    }
    for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* picture = filled(5, 3, format);
        EXPECT_EQ(forUpload(picture), picture) << "taken as it is";
        SDL_FreeSurface(picture);
    }
    EXPECT_EQ(forUpload(nullptr), nullptr);
}
