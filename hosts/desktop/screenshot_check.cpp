// Checks a screenshot of the game for content, for the headless screenshot tests:
//   screenshot_check FILE [--size WxH] [--min-colours N] [--region X,Y,W,H,CHECK]...
// Regions are in the picture's pixels, (0, 0) at the top left. CHECK is one of
//   busy          the region holds at least 8 clearly different colours (drawn, not flat)
//   R:G:B:TOL     the region's average colour is within TOL of R:G:B on every channel
//   notR:G:B:TOL  the average colour is NOT within TOL of R:G:B
//   has:R:G:B:TOL:N  at least N pixels of the region are within TOL of R:G:B
//   few:R:G:B:TOL:N  at most N pixels of the region are within TOL of R:G:B (nothing of that
//                    colour shows there: a thing that must not peek into the region)
// Exits 0 when every check passes, 1 with one line per failure otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> px;  // 0xRRGGBB
    Uint32 at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

bool load(const char* file, Picture& pic) {
    SDL_Surface* s = IMG_Load(file);
    if (!s) {
        std::printf("cannot read %s: %s\n", file, IMG_GetError());
        return false;
    }
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    pic.w = c->w;
    pic.h = c->h;
    pic.px.resize(static_cast<size_t>(c->w) * c->h);
    for (int y = 0; y < c->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w; ++x) pic.px[static_cast<size_t>(y) * c->w + x] = row[x] & 0xFFFFFF;
    }
    SDL_FreeSurface(c);
    return true;
}

// Colours quantised to 5 bits a channel, so that anti-aliasing noise does not count as variety.
size_t colours(const Picture& p, int x0, int y0, int w, int h) {
    std::set<Uint32> seen;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) seen.insert((p.at(x, y) >> 3) & 0x1F1F1F);
    return seen.size();
}

Rgb average(const Picture& p, int x0, int y0, int w, int h) {
    Rgb a;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            Uint32 c = p.at(x, y);
            a.r += (c >> 16) & 0xFF;
            a.g += (c >> 8) & 0xFF;
            a.b += c & 0xFF;
        }
    double n = static_cast<double>(w) * h;
    return {a.r / n, a.g / n, a.b / n};
}

bool near(const Rgb& a, double r, double g, double b, double tol) {
    return std::abs(a.r - r) <= tol && std::abs(a.g - g) <= tol && std::abs(a.b - b) <= tol;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: screenshot_check FILE [--size WxH] [--min-colours N] "
                    "[--region X,Y,W,H,CHECK]...\n");
        return 2;
    }
    Picture pic;
    if (!load(argv[1], pic)) return 1;
    int failures = 0;
    auto fail = [&failures](const std::string& why) {
        std::printf("FAIL: %s\n", why.c_str());
        ++failures;
    };

    size_t whole = colours(pic, 0, 0, pic.w, pic.h);
    std::printf("%s: %dx%d, %zu colours\n", argv[1], pic.w, pic.h, whole);
    for (int i = 2; i < argc; ++i) {
        std::string opt = argv[i];
        if (i + 1 >= argc) {
            fail(opt + " needs a value");
            break;
        }
        std::string v = argv[++i];
        if (opt == "--size") {
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w != pic.w || h != pic.h)
                fail("picture is " + std::to_string(pic.w) + "x" + std::to_string(pic.h) +
                     ", expected " + v);
        } else if (opt == "--min-colours") {
            if (whole < static_cast<size_t>(std::atoi(v.c_str())))
                fail("only " + std::to_string(whole) + " colours, expected at least " + v);
        } else if (opt == "--region") {
            int x = 0, y = 0, w = 0, h = 0, used = 0;
            if (std::sscanf(v.c_str(), "%d,%d,%d,%d,%n", &x, &y, &w, &h, &used) != 4 || w <= 0 ||
                h <= 0 || x < 0 || y < 0 || x + w > pic.w || y + h > pic.h) {
                fail("bad region " + v);
                continue;
            }
            std::string check = v.substr(static_cast<size_t>(used));
            bool negate = check.rfind("not", 0) == 0;
            if (negate) check = check.substr(3);
            Rgb avg = average(pic, x, y, w, h);
            double r = 0, g = 0, b = 0, tol = 0;
            char got[96];
            std::snprintf(got, sizeof got, "average %.0f:%.0f:%.0f", avg.r, avg.g, avg.b);
            int want = 0;
            bool most = std::sscanf(check.c_str(), "few:%lf:%lf:%lf:%lf:%d", &r, &g, &b, &tol,
                                    &want) == 5;
            if (most ||
                std::sscanf(check.c_str(), "has:%lf:%lf:%lf:%lf:%d", &r, &g, &b, &tol, &want) == 5) {
                int n = 0;
                for (int yy = y; yy < y + h; ++yy)
                    for (int xx = x; xx < x + w; ++xx) {
                        Uint32 c = pic.at(xx, yy);
                        n += near({double(c >> 16 & 255), double(c >> 8 & 255), double(c & 255)}, r,
                                  g, b, tol);
                    }
                if (most && n > want)
                    fail("region " + v + ": " + std::to_string(n) + " such pixels");
                else if (!most && n < want)
                    fail("region " + v + ": only " + std::to_string(n) + " such pixels");
            } else if (check == "busy") {
                size_t n = colours(pic, x, y, w, h);
                if (n < 8) fail("region " + v + " is flat (" + std::to_string(n) + " colours)");
            } else if (std::sscanf(check.c_str(), "%lf:%lf:%lf:%lf", &r, &g, &b, &tol) == 4) {
                if (near(avg, r, g, b, tol) == negate) fail("region " + v + ": " + got);
            } else {
                fail("bad check in " + v);
            }
        } else {
            fail("unknown option " + opt);
        }
    }
    return failures == 0 ? 0 : 1;
}
