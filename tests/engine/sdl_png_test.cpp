// Atlas pages read without the picture library (sdl/sdl_png.h): the same pixels as the library
// gives, for every page of the pack and for pictures of odd sizes; refusals with a reason for what
// it does not read, and the decoder handing those to the library.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl/sdl_image_loader.h"
#include "sdl/sdl_libraries.h"
#include "sdl/sdl_png.h"
#include "services/file_system.h"

namespace fs = std::filesystem;
using namespace stove;

namespace {

// The picture library's pixels of a file, RGBA in memory order, as the image loader uploads them.
std::vector<unsigned char> libraryPixels(const std::string& path, int& w, int& h) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<unsigned char> out;
    w = s->w;
    h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

std::vector<unsigned char> pixelsOf(SDL_Surface* s) {
    std::vector<unsigned char> out;
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

std::vector<unsigned char> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the first chunk of `type` starts (its length field) in a PNG file.
size_t chunkAt(const std::vector<unsigned char>& png, const char* type) {
    for (size_t at = 8; at + 8 <= png.size();) {
        const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) |
                              (size_t(png[at + 2]) << 8) | size_t(png[at + 3]);
        if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
        at += 12 + length;
    }
    return std::string::npos;
}

class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("stove_png_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        IMG_Init(IMG_INIT_PNG);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A picture of w x h in `format`, each pixel from f(x, y) as 0xRRGGBBAA, saved by the
    // picture library (which picks each row's filter itself).
    template <class F>
    fs::path save(const char* name, int w, int h, Uint32 format, F f) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    f(x, y);
        SDL_Surface* saved = SDL_ConvertSurfaceFormat(s, format, 0);
        SDL_FreeSurface(s);
        fs::path p = dir_ / name;
        EXPECT_EQ(IMG_SavePNG(saved, p.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(saved);
        return p;
    }

    void expectSameAsLibrary(const fs::path& p) {
        int w = 0, h = 0;
        const std::vector<unsigned char> want = libraryPixels(p.string(), w, h);
        ASSERT_FALSE(want.empty()) << p;
        std::string why;
        SDL_Surface* s = decodePngPageFile(p.string(), &why);
        ASSERT_NE(s, nullptr) << p << ": " << why;
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        EXPECT_TRUE(pixelsOf(s) == want) << p << " differs from the picture library's pixels";
        SDL_FreeSurface(s);
    }

    fs::path dir_;
};

// Where the build has no deflate library (the browser's), every page goes through the picture
// library, as the last test here shows, and there is nothing of the decoder's own to compare.
class PngPages : public PngFiles {
protected:
    void SetUp() override {
        PngFiles::SetUp();
        std::string why;
        if (!deflateApi(&why)) GTEST_SKIP() << why;
    }
};

TEST_F(PngPages, EveryPageOfThePackReadsAsThePictureLibraryReadsIt) {
    int pages = 0;
    for (const auto& e : fs::directory_iterator(CURBSIDE_ASSET_DIR)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Atlas_", 0) != 0 || e.path().extension() != ".png") continue;
        ++pages;
        expectSameAsLibrary(e.path());
    }
    EXPECT_GT(pages, 5);
}

// Odd sizes (a single pixel, a single column, widths that are no multiple of anything), in RGB and
// RGBA, of noise, ramps and flat runs. (The pack's pages are what go through every row filter.)
TEST_F(PngPages, PicturesOfOddSizesReadAsThePictureLibraryReadsThem) {
    auto mixed = [](int x, int y) -> Uint32 {
        const Uint32 noise = (Uint32(x) * 2654435761u) ^ (Uint32(y) * 40503u);
        if (y % 4 == 0) return noise | 0x80;                                      // noise
        if (y % 4 == 1) return (Uint32(x * 3) << 24) | (Uint32(y) << 16) | 0xFF;  // ramps
        if (y % 4 == 2) return x < 20 ? 0x000000FFu : 0x336699C0u;                // flat runs
        return (Uint32(x + y) << 8) | Uint32(x * 7 % 256);  // diagonal, mixed alpha
    };
    expectSameAsLibrary(save("rgba.png", 61, 37, SDL_PIXELFORMAT_RGBA32, mixed));
    expectSameAsLibrary(save("rgb.png", 61, 37, SDL_PIXELFORMAT_RGB24, mixed));
    expectSameAsLibrary(save("one.png", 1, 1, SDL_PIXELFORMAT_RGBA32, mixed));
    expectSameAsLibrary(save("tall.png", 1, 300, SDL_PIXELFORMAT_RGBA32, mixed));
}

TEST_F(PngPages, FilesItDoesNotReadAreRefusedWithAReason) {
    const fs::path good = save("good.png", 24, 16, SDL_PIXELFORMAT_RGBA32, [](int x, int y) {
        return Uint32(x * 10) << 24 | Uint32(y) << 8 | 0xFF;
    });
    const std::vector<unsigned char> png = fileBytes(good);
    const size_t ihdr = chunkAt(png, "IHDR"), idat = chunkAt(png, "IDAT");
    ASSERT_NE(ihdr, std::string::npos);
    ASSERT_NE(idat, std::string::npos);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    auto changed = [&](size_t at, unsigned char to) {
        std::vector<unsigned char> b = png;
        b[at] = to;
        return b;
    };
    std::vector<unsigned char> pixelsDamaged = png;
    for (size_t i = idat + 10; i < idat + 20; ++i) pixelsDamaged[i] ^= 0x5A;
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a PNG", std::vector<unsigned char>(png.begin() + 1, png.end())},
        {"cut inside the pixels", std::vector<unsigned char>(png.begin(), png.begin() + idat + 12)},
        {"cut after the header", std::vector<unsigned char>(png.begin(), png.begin() + idat)},
        {"16 bits a channel", changed(ihdr + 8 + 8, 16)},
        {"indexed colours", changed(ihdr + 8 + 9, 3)},
        {"interlaced", changed(ihdr + 8 + 12, 1)},
        {"no width", changed(ihdr + 8 + 3, 0)},
        {"pixels damaged", pixelsDamaged},
    };
    for (const Case& c : cases) {
        std::string why;
        SDL_Surface* s = decodePngPage(c.bytes, &why);
        EXPECT_EQ(s, nullptr) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        if (s) SDL_FreeSurface(s);
    }
    std::string why;
    EXPECT_EQ(decodePngPageFile((dir_ / "missing.png").string(), &why), nullptr);
    EXPECT_FALSE(why.empty());
}

// A page this does not read (here one of indexed colours) still arrives, through the library.
TEST_F(PngFiles, APageItRefusesIsDecodedByThePictureLibrary) {
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            static_cast<Uint8*>(indexed->pixels)[y * indexed->pitch + x] = x < 4 ? 0 : 1;
    ASSERT_EQ(IMG_SavePNG(indexed, (dir_ / "Atlas_indexed_0.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(indexed);
    {
        // The browser build's picture library writes every picture as RGBA, which is no page
        // the reader refuses.
        std::ifstream in(dir_ / "Atlas_indexed_0.png", std::ios::binary);
        char head[26] = {};
        in.read(head, sizeof head);
        if (head[25] != 3) GTEST_SKIP() << "this build's picture library writes no palette PNG";
    }
    ASSERT_EQ(decodePngPageFile((dir_ / "Atlas_indexed_0.png").string()), nullptr);

    const std::string oldRoot = assetRoot();
    setAssetRoot(dir_.string());
    SdlPictureDecoder decoder({"Atlas_indexed_0.png"});
    SDL_Surface* s = decoder.take("Atlas_indexed_0.png");
    setAssetRoot(oldRoot);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_ABGR8888);
    const auto* row = static_cast<const unsigned char*>(s->pixels) + s->pitch;
    EXPECT_EQ(row[0], 255);          // red on the left
    EXPECT_EQ(row[7 * 4 + 2], 255);  // blue on the right
    EXPECT_EQ(row[7 * 4], 0);
    SDL_FreeSurface(s);
}

}  // namespace
