// Text through SDL2_ttf. Metrics are taken at the label's size in points; lines are rasterised at
// the frame's pixels-per-point so that text stays sharp in a large window. Outlines are drawn
// with the font's own outline stroke under the fill. A line rendered again with the same font,
// text and scale while the first texture is still in use returns that texture.
// A font file that cannot be opened is logged once; its labels then measure with stand-in
// metrics and draw nothing. System font names map to a sans-serif font installed on the machine.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "backend/font_backend.h"

typedef struct _TTF_Font TTF_Font;

namespace stove {

class SdlDevice;
struct FontApi;

class SdlFontBackend : public FontBackend {
public:
    explicit SdlFontBackend(std::shared_ptr<SdlDevice> device);
    ~SdlFontBackend() override;

    float measureLine(const FontSpec& font, const std::string& text) override;
    float lineHeight(const FontSpec& font) override;
    std::shared_ptr<Texture> renderLine(const FontSpec& font, const std::string& text) override;
    // Every size and outline of a font is a face of its own with its own glyph cache.
    void closeFonts() override;

    // Lines rasterised so far (a cache test and benchmark figure).
    int rasterisedLines() const { return rasterised_; }
    // Faces open now (one for each file, size, weight and outline in use).
    int openFonts() const { return static_cast<int>(fonts_.size()); }

private:
    struct Key {
        std::string path;
        int pixels;
        bool bold;
        int outline;
        bool operator<(const Key& o) const {
            return std::tie(path, pixels, bold, outline) < std::tie(o.path, o.pixels, o.bold, o.outline);
        }
    };
    // Font file of a spec: asset font or system font; empty when none can be found.
    std::string pathOf(const FontSpec& spec);
    TTF_Font* open(const std::string& path, int pixels, bool bold, int outline);

    std::shared_ptr<SdlDevice> device_;
    // The font library, once the first font is opened.
    const FontApi* ttf_ = nullptr;
    NullFontBackend fallback_;
    std::map<Key, TTF_Font*> fonts_;
    std::set<std::string> failed_;
    std::unordered_map<std::string, std::weak_ptr<Texture>> lines_;
    int rasterised_ = 0;
};

}  // namespace stove
