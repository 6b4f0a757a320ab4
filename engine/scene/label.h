// Label: text in a TrueType file or a system font, with colour, outline, bold, an optional box
// with horizontal and vertical alignment, and overflow handling (shrink-to-fit). Layout uses the
// installed font backend's metrics (fontCache()), so it is the same headless and on screen.
// The text can always be read back with getString().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/font_backend.h"
#include "scene/node.h"

namespace stove {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    enum class Overflow {
        // Text keeps its size and may spill out of the box.
        None,
        // Text that does not fit the box is cut off.
        Clamp,
        // The font size is lowered until the text fits the box.
        Shrink,
        // Width is the box's, height grows to fit.
        ResizeHeight,
    };

    struct Line {
        std::string text;
        float width = 0.0f;
        // Bottom-left of the line's texture in the label's space.
        Vec2 origin;
        std::shared_ptr<Texture> texture;
    };

    // A zero box size means "as big as the text"; with only a width the text wraps to it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, Size box = {},
                                TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, Size box = {},
                                       TextHAlignment h = TextHAlignment::Left,
                                       TextVAlignment v = TextVAlignment::Top);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setTextColor(Color4B c);
    Color4B getTextColor() const { return font_.textColor; }
    void enableOutline(Color4B color, float width);
    void disableOutline();
    void enableBold();
    bool isBold() const { return font_.bold; }
    void setFontSize(float size);
    float getFontSize() const { return font_.size; }
    // The size actually used after shrink-to-fit.
    float getRenderedFontSize();
    const FontSpec& getFontSpec() const { return font_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return box_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setOverflow(Overflow o);
    Overflow getOverflow() const { return overflow_; }

    // Laid-out lines (lays out first when something changed).
    const std::vector<Line>& getLines();

    void draw(DrawContext& ctx) override;

private:
    void layout();
    void markDirty() {
        touchDraw();
        dirty_ = true;
        texturesDirty_ = true;
        layout();
    }

    std::string text_;
    FontSpec font_;
    Size box_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Overflow overflow_ = Overflow::None;
    float renderedSize_ = 0.0f;
    std::vector<Line> lines_;
    bool dirty_ = true;
    bool texturesDirty_ = true;
};

}  // namespace stove
