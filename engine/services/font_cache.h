// The installed FontBackend with cached metrics. Labels measure and lay out their text here, so
// headless and SDL builds break lines and shrink text identically for the same metrics.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "backend/font_backend.h"

namespace stove {

class FontCache {
public:
    float measureLine(const FontSpec& font, const std::string& text);
    float lineHeight(const FontSpec& font);
    std::shared_ptr<Texture> renderLine(const FontSpec& font, const std::string& text);
    // The backend's closeFonts(): the metrics kept here stay.
    void closeFonts();

    FontBackend& backend();
    // nullptr installs the NullFontBackend.
    void setBackend(std::unique_ptr<FontBackend> backend);
    void clear();

private:
    std::unique_ptr<FontBackend> backend_;
    std::unordered_map<std::string, float> lineHeights_;
};

FontCache& fontCache();

}  // namespace stove
