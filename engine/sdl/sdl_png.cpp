#include "sdl/sdl_png.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "sdl/sdl_libraries.h"

namespace stove {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger than any page the packer writes or a phone takes; a header asking for more is damaged.
constexpr uint32_t kLargestSide = 16384;

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

SDL_Surface* fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return nullptr;
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Four bytes as one word, read and written at any address.
uint32_t load4(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void store4(unsigned char* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
// The four bytes of two words added each on its own, modulo 256 (no carry from one byte into the
// next), and their four floored means: the filters' sums a word at a time, where the browser's
// build has no vector instructions to do it a byte at a time.
uint32_t addBytes(uint32_t a, uint32_t b) {
    return ((a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu)) ^ ((a ^ b) & 0x80808080u);
}
uint32_t meanBytes(uint32_t a, uint32_t b) {
    return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

// Undoes one row's filter in place: `row` holds the filtered bytes, `prev` the row above as
// decoded (zeros above the first row). Bpp bytes a pixel.
template <int Bpp>
bool unfilter(int type, unsigned char* row, const unsigned char* prev, size_t n) {
    size_t i = 0;
    switch (type) {
        case 0:
            return true;
        case 1:
            i = Bpp;
            if constexpr (Bpp == 4)
                for (; i + 4 <= n; i += 4) store4(row + i, addBytes(load4(row + i), load4(row + i - 4)));
            for (; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - Bpp]);
            return true;
        case 2:
            for (; i + 4 <= n; i += 4) store4(row + i, addBytes(load4(row + i), load4(prev + i)));
            for (; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prev[i]);
            return true;
        case 3:
            for (; i < Bpp; ++i) row[i] = static_cast<unsigned char>(row[i] + (prev[i] >> 1));
            if constexpr (Bpp == 4)
                for (; i + 4 <= n; i += 4)
                    store4(row + i,
                           addBytes(load4(row + i), meanBytes(load4(row + i - 4), load4(prev + i))));
            for (; i < n; ++i)
                row[i] = static_cast<unsigned char>(row[i] + ((row[i - Bpp] + prev[i]) >> 1));
            return true;
        case 4:
            for (; i < Bpp; ++i) row[i] = static_cast<unsigned char>(row[i] + prev[i]);
            for (; i < n; ++i)
                row[i] = static_cast<unsigned char>(row[i] +
                                                    paeth(row[i - Bpp], prev[i], prev[i - Bpp]));
            return true;
        default:
            return false;
    }
}

// RGB rows (each a filter byte and then its pixels, inflated into `raw`) into the surface, RGBA in
// memory order with an alpha of 255.
bool unfilterRgb(const unsigned char* raw, SDL_Surface* s) {
    const size_t w = static_cast<size_t>(s->w), n = w * 3;
    std::unique_ptr<unsigned char[]> rows(new unsigned char[2 * n]);
    unsigned char* prev = rows.get();
    unsigned char* cur = rows.get() + n;
    std::memset(prev, 0, n);
    for (int y = 0; y < s->h; ++y) {
        const unsigned char* in = raw + static_cast<size_t>(y) * (n + 1);
        std::memcpy(cur, in + 1, n);
        if (!unfilter<3>(in[0], cur, prev, n)) return false;
        auto* out = static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        // A word a pixel (its fourth byte, the next pixel's red, overwritten by the alpha); the
        // last pixel's word would read past the row.
        size_t x = 0;
        for (; x + 1 < w; ++x) {
            store4(out + 4 * x, load4(cur + 3 * x));
            out[4 * x + 3] = 255;
        }
        for (; x < w; ++x) {
            out[4 * x] = cur[3 * x];
            out[4 * x + 1] = cur[3 * x + 1];
            out[4 * x + 2] = cur[3 * x + 2];
            out[4 * x + 3] = 255;
        }
        std::swap(prev, cur);
    }
    return true;
}

// RGBA rows inflated into the surface's own pixels from its start, each a filter byte longer than
// the surface's rows: each row is moved down to its place (ahead of what is still to be read) and
// undone there, against the row above in its place already.
bool unfilterRgbaInPlace(SDL_Surface* s) {
    const size_t n = static_cast<size_t>(s->w) * 4;
    auto* pixels = static_cast<unsigned char*>(s->pixels);
    std::unique_ptr<unsigned char[]> zeros(new unsigned char[n]());
    const unsigned char* prev = zeros.get();
    for (int y = 0; y < s->h; ++y) {
        const unsigned char* in = pixels + static_cast<size_t>(y) * (n + 1);
        unsigned char* out = pixels + static_cast<size_t>(y) * n;
        const int type = in[0];
        std::memmove(out, in + 1, n);
        if (!unfilter<4>(type, out, prev, n)) return false;
        prev = out;
    }
    return true;
}

// The deflate library's decompressor of this thread, made the first time it is asked for.
void* threadDecompressor(const DeflateApi& api) {
    struct Held {
        const DeflateApi* api = nullptr;
        void* decompressor = nullptr;
        ~Held() {
            if (decompressor) api->freeDecompressor(decompressor);
        }
    };
    thread_local Held held;
    if (!held.decompressor) {
        held.api = &api;
        held.decompressor = api.allocDecompressor();
    }
    return held.decompressor;
}

}  // namespace

SDL_Surface* decodePngPage(const std::vector<unsigned char>& png, std::string* why) {
    const DeflateApi* api = deflateApi(why);
    if (!api) return nullptr;
    const size_t size = png.size();
    const unsigned char* p = png.data();
    if (size < 8 + 25 || std::memcmp(p, kSignature, 8) != 0) return fail(why, "not a PNG file");
    uint32_t w = 0, h = 0;
    int bpp = 0;
    std::vector<unsigned char> idat;
    bool header = false, end = false;
    for (size_t at = 8; !end;) {
        if (size - at < 12) return fail(why, "the PNG file ends inside a chunk");
        const uint32_t length = bigEndian(p + at);
        const unsigned char* type = p + at + 4;
        if (length > size - at - 12) return fail(why, "the PNG file ends inside a chunk");
        const unsigned char* data = p + at + 8;
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return fail(why, "the PNG file does not start with its header");
            w = bigEndian(data);
            h = bigEndian(data + 4);
            if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide)
                return fail(why, "the PNG header gives an impossible size");
            const int depth = data[8], colour = data[9];
            if (depth != 8 || (colour != 2 && colour != 6))
                return fail(why, "not an 8-bit RGB or RGBA PNG");
            if (data[10] != 0 || data[11] != 0 || data[12] != 0)
                return fail(why, "an interlaced or unknown kind of PNG");
            bpp = colour == 6 ? 4 : 3;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.insert(idat.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            end = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || !(type[0] & 0x20)) {
            // A transparent colour, or a chunk that changes the picture and is not known here.
            return fail(why, "a PNG with chunks read only by the picture library");
        }
        at += 12 + static_cast<size_t>(length);
    }
    if (idat.empty()) return fail(why, "the PNG file has no pixels");

    const size_t rowBytes = 1 + static_cast<size_t>(w) * static_cast<size_t>(bpp);
    const size_t rawBytes = rowBytes * h;
    // An RGBA page is inflated into the surface itself, made a row or so taller for the filter
    // bytes and cut to its height once its rows are in place: no second buffer of the page's size.
    // An RGB page needs one, as the picture library's path does.
    const int extraRows = bpp == 4 ? static_cast<int>((h + 4 * w - 1) / (4 * w)) : 0;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(w), static_cast<int>(h) + extraRows, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return fail(why, "no memory for the picture");
    if (static_cast<size_t>(s->pitch) != static_cast<size_t>(w) * 4) {
        SDL_FreeSurface(s);
        return fail(why, "the picture's rows are padded");
    }
    std::unique_ptr<unsigned char[]> raw(bpp == 4 ? nullptr : new unsigned char[rawBytes]);
    void* into = bpp == 4 ? s->pixels : raw.get();
    size_t written = 0;
    const bool inflated = api->zlibDecompress(threadDecompressor(*api), idat.data(), idat.size(),
                                              into, rawBytes, &written) == 0 &&
                          written == rawBytes;
    idat = {};
    s->h = static_cast<int>(h);
    SDL_SetClipRect(s, nullptr);
    if (!inflated || !(bpp == 4 ? unfilterRgbaInPlace(s) : unfilterRgb(raw.get(), s))) {
        SDL_FreeSurface(s);
        return fail(why, inflated ? "the PNG file's rows are damaged"
                                  : "the PNG file's pixels are damaged");
    }
    return s;
}

SDL_Surface* decodePngPageFile(const std::string& path, std::string* why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(why, "cannot open the file");
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return fail(why, "cannot read the file");
    return decodePngPage(bytes, why);
}

}  // namespace stove
