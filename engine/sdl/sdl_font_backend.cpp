#include "sdl/sdl_font_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_libraries.h"
#include "sdl/sdl_texture.h"
#include "services/file_system.h"

namespace stove {

namespace {

// Sans-serif fonts looked for, in order, when a label asks for a system font.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

bool fileExists(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// Fonts open at eighths of a pixel: a point size of 8 x size at 9 dots per inch (SDL_ttf takes
// whole numbers only), so the fractional sizes of shrink-to-fit measure and draw alike.
constexpr int kSteps = 8;
constexpr unsigned kDpi = 72 / kSteps;
int eighths(float size) {
    return std::max(kSteps, static_cast<int>(std::lround(size * kSteps)));
}

SDL_Color sdlColor(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// The font library loads when the first line is measured or drawn, not when the backend is made:
// the first frame needs no text.
SdlFontBackend::SdlFontBackend(std::shared_ptr<SdlDevice> device) : device_(std::move(device)) {}

SdlFontBackend::~SdlFontBackend() {
    closeFonts();
}

void SdlFontBackend::closeFonts() {
    for (auto& [key, f] : fonts_)
        if (f) ttf_->closeFont(f);
    fonts_.clear();
}

std::string SdlFontBackend::pathOf(const FontSpec& spec) {
    if (!spec.systemFont) return assetPath(spec.file);
    for (const char* p : kSystemFonts)
        if (fileExists(p)) return p;
    // No system font installed: the game's own font is better than nothing.
    return assetPath("ARLRDBD.TTF");
}

TTF_Font* SdlFontBackend::open(const std::string& path, int pixels, bool bold, int outline) {
    if (path.empty()) return nullptr;
    Key key{path, pixels, bold, outline};
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (failed_.count(path)) return nullptr;
    if (!ttf_) {
        std::string why;
        ttf_ = fontApi(&why);
        if (!ttf_) {
            log("font: SDL_ttf cannot start: %s", why.c_str());
            failed_.insert(path);
            return nullptr;
        }
    }
    if (!ttf_->wasInit() && ttf_->init() != 0) {
        log("font: SDL_ttf cannot start: %s", SDL_GetError());
        failed_.insert(path);
        return nullptr;
    }
    TTF_Font* f = ttf_->openFontDpi(path.c_str(), pixels, kDpi, kDpi);
    if (!f) {
        log("font: cannot open \"%s\": %s", path.c_str(), SDL_GetError());
        failed_.insert(path);
        return nullptr;
    }
    if (bold) ttf_->setFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) ttf_->setFontOutline(f, outline);
    fonts_.emplace(key, f);
    return f;
}

float SdlFontBackend::measureLine(const FontSpec& spec, const std::string& text) {
    TTF_Font* f = open(pathOf(spec), eighths(spec.size), spec.bold, 0);
    if (!f) return fallback_.measureLine(spec, text);
    int w = 0, h = 0;
    if (text.empty() || ttf_->sizeUtf8(f, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float SdlFontBackend::lineHeight(const FontSpec& spec) {
    TTF_Font* f = open(pathOf(spec), eighths(spec.size), spec.bold, 0);
    if (!f) return fallback_.lineHeight(spec);
    return static_cast<float>(ttf_->fontLineSkip(f));
}

std::shared_ptr<Texture> SdlFontBackend::renderLine(const FontSpec& spec, const std::string& text) {
    std::string path = pathOf(spec);
    float scale = std::clamp(device_->pixelScale(), 0.25f, 4.0f);
    char head[160];
    std::snprintf(head, sizeof head, "%g|%d|%g|%08x|%08x|%g|", spec.size, spec.bold ? 1 : 0,
                  spec.outlineWidth,
                  unsigned(spec.textColor.r << 24 | spec.textColor.g << 16 | spec.textColor.b << 8 |
                           spec.textColor.a),
                  unsigned(spec.outlineColor.r << 24 | spec.outlineColor.g << 16 |
                           spec.outlineColor.b << 8 | spec.outlineColor.a),
                  scale);
    std::string cacheKey = path + "|" + head + text;
    auto cached = lines_.find(cacheKey);
    if (cached != lines_.end()) {
        if (auto t = cached->second.lock()) return t;
    }

    int px = eighths(spec.size * scale);
    TTF_Font* fill = open(path, px, spec.bold, 0);
    if (!fill) return nullptr;
    float outline = std::max(0.0f, spec.outlineWidth);
    Size logical(measureLine(spec, text) + 2 * outline, lineHeight(spec) + 2 * outline);
    int op = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * scale))) : 0;
    SDL_Surface* body = nullptr;
    SDL_Surface* rim = nullptr;
    if (!text.empty()) {
        body = ttf_->renderUtf8Blended(fill, text.c_str(), sdlColor(spec.textColor));
        if (op > 0) {
            if (TTF_Font* stroke = open(path, px, spec.bold, op))
                rim = ttf_->renderUtf8Blended(stroke, text.c_str(), sdlColor(spec.outlineColor));
        }
    }
    // The texture is drawn at the measured size in points; when the rasterised line comes out a
    // pixel wider than that at this scale, the canvas grows and the GPU squeezes it, rather than
    // cutting off the last letter.
    SDL_Surface* widest = rim ? rim : body;
    int canvasW = std::max(1, static_cast<int>(std::ceil(logical.width * scale)));
    int canvasH = std::max(1, static_cast<int>(std::ceil(logical.height * scale)));
    if (widest) {
        canvasW = std::max(canvasW, widest->w);
        canvasH = std::max(canvasH, widest->h);
    }
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, canvasW, canvasH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) SDL_FillRect(canvas, nullptr, 0);

    if (canvas) {
        // The bottom layer is copied as is (blending onto a clear canvas would darken its edges);
        // the fill is blended over the outline.
        SDL_Surface* bottom = rim ? rim : body;
        if (bottom) {
            SDL_SetSurfaceBlendMode(bottom, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(bottom, nullptr, canvas, nullptr);
        }
        if (rim && body) {
            SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
            SDL_Rect at{op, op, 0, 0};
            SDL_BlitSurface(body, nullptr, canvas, &at);
        }
    }
    if (body) SDL_FreeSurface(body);
    if (rim) SDL_FreeSurface(rim);
    if (!canvas) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(device_->renderer(), canvas);
    SDL_FreeSurface(canvas);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++rasterised_;
    auto texture = std::make_shared<SdlTexture>(device_, t, "text:" + text, logical, "");
    // Forget lines nobody uses any more before the map grows large.
    if (lines_.size() > 512)
        std::erase_if(lines_, [](const auto& kv) { return kv.second.expired(); });
    lines_[cacheKey] = texture;
    return texture;
}

}  // namespace stove
