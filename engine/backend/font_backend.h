// Font metrics and text rasterising. Label layout (line breaking, alignment, shrink-to-fit) is
// engine code and uses only measureLine() and lineHeight(), so every backend lays text out the
// same way; a backend renders each laid-out line into a texture.
#pragma once

#include <memory>
#include <string>

#include "core/math.h"

namespace stove {

class Texture;

struct FontSpec {
    // A TrueType file under the asset root ("ARLRDBD.TTF"), or a system font name.
    std::string file;
    bool systemFont = false;
    float size = 12.0f;
    bool bold = false;
    // Outline width in points; 0 for none. The outline adds that much on every side of a line.
    float outlineWidth = 0.0f;
    Color4B textColor{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};

    bool operator==(const FontSpec& o) const = default;
};

class FontBackend {
public:
    virtual ~FontBackend() = default;
    // Advance width of one line of text (UTF-8, no line breaks), outline not included.
    virtual float measureLine(const FontSpec& font, const std::string& text) = 0;
    // Distance between baselines of consecutive lines, outline not included.
    virtual float lineHeight(const FontSpec& font) = 0;
    // Renders one line: texture size = (measureLine + 2 * outline, lineHeight + 2 * outline).
    // nullptr when the font cannot be loaded (the label then draws nothing).
    virtual std::shared_ptr<Texture> renderLine(const FontSpec& font, const std::string& text) = 0;
    // Lets go of the fonts it holds open (a screen was left behind); each opens again when it is
    // next needed, with the same metrics. Lines already rasterised stay with their labels.
    virtual void closeFonts() {}
};

// Stand-in metrics: every character (code point) advances 0.55 x size (0.6 x size when bold);
// lines are 1.25 x size apart. Enough for shrink-to-fit and layout to behave as on a device.
class NullFontBackend : public FontBackend {
public:
    float measureLine(const FontSpec& font, const std::string& text) override;
    float lineHeight(const FontSpec& font) override;
    std::shared_ptr<Texture> renderLine(const FontSpec& font, const std::string& text) override;
};

}  // namespace stove
