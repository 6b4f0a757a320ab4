/*
 * Turns a string into placed lines and draws each as one textured quad. Setters that affect the
 * metrics mark the label dirty and lay it out at once, which fixes the content size and the line
 * origins; textures are made only when the label is next drawn. Two flags keep these stages apart,
 * so a change of colour renders the lines again without measuring them. Shrinking works on a copy
 * of the font, and the size asked for is never overwritten by the size used.
 */
#include "scene/label.h"

#include <algorithm>
#include <cmath>

#include "backend/renderer.h"
#include "backend/texture.h"
#include "services/font_cache.h"

namespace stove {

namespace {
// Splits text into lines at '\n' and, when width > 0, at spaces so that no line is wider than
// width (a single word wider than that keeps a line of its own).
void breakLines(const std::string& text, const FontSpec& font, float width,
                std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (width <= 0.0f) {
            out.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            // True once a word of this paragraph has been taken, even an empty one. A leading
            // space yields an empty first word, and this flag is what makes the next word add the
            // space back.
            bool any = false;
            // The bound includes the end, so an empty paragraph still takes one empty word and
            // gives one empty line: "a\n\nb" makes three lines.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(i, sp - i);
                std::string candidate = line.empty() && !any ? word : line + " " + word;
                // The first word is never measured, so one that is too wide stays on its line
                // instead of leaving an empty line before it.
                if (any && fontCache().measureLine(font, candidate) > width) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                any = true;
                i = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}
}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            Size box, TextHAlignment h, TextVAlignment v) {
    auto* l = new Label();
    l->font_.file = fontFile;
    l->font_.systemFont = false;
    l->font_.size = fontSize > 0.0f ? fontSize : 12.0f;
    l->box_ = box;
    l->hAlign_ = h;
    l->vAlign_ = v;
    // Empty text equals the initial text_, so setString returns early and the layout call below
    // does the first layout. For other text that call finds nothing dirty.
    l->setString(text);
    l->layout();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, Size box, TextHAlignment h, TextVAlignment v) {
    // This lays out with the name taken as a file. Changing systemFont afterwards changes the font
    // description, so the label has to be marked dirty and measured again.
    Label* l = createWithTTF(text, fontName, fontSize, box, h, v);
    l->font_.systemFont = true;
    l->markDirty();
    l->layout();
    return l;
}

Label::Label() = default;

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    markDirty();
    layout();
}

void Label::setTextColor(Color4B c) {
    font_.textColor = c;
    // Colour does not affect the metrics, so dirty_ stays as it is and the line positions are
    // kept.
    texturesDirty_ = true;
    touchDraw();
}

void Label::enableOutline(Color4B color, float width) {
    font_.outlineColor = color;
    font_.outlineWidth = std::max(0.0f, width);
    markDirty();
}

void Label::disableOutline() {
    font_.outlineWidth = 0.0f;
    markDirty();
}

void Label::enableBold() {
    font_.bold = true;
    markDirty();
}

void Label::setFontSize(float size) {
    if (size <= 0.0f) return;
    font_.size = size;
    markDirty();
}

float Label::getRenderedFontSize() {
    layout();
    return renderedSize_;
}

void Label::setDimensions(float width, float height) {
    // Negative sides become 0, which means unbounded on that side.
    box_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    markDirty();
}

void Label::setAlignment(TextHAlignment h) {
    setHorizontalAlignment(h);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    markDirty();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    markDirty();
}

void Label::setOverflow(Overflow o) {
    overflow_ = o;
    markDirty();
}

const std::vector<Label::Line>& Label::getLines() {
    layout();
    return lines_;
}

void Label::layout() {
    if (!dirty_) return;
    dirty_ = false;
    FontSpec f = font_;
    std::vector<std::string> texts;
    float wrap = box_.width;
    // Captures f and texts by reference, so each call judges the current attempt of the shrink
    // loop. A side of 0 sets no limit, and the 0.01 absorbs float rounding.
    auto fits = [&](float lh) {
        if (box_.height > 0.0f && lh * static_cast<float>(texts.size()) > box_.height + 0.01f)
            return false;
        if (box_.width > 0.0f)
            for (const auto& t : texts)
                if (fontCache().measureLine(f, t) > box_.width + 0.01f) return false;
        return true;
    };
    breakLines(text_, f, wrap, texts);
    if (overflow_ == Overflow::Shrink && (box_.width > 0.0f || box_.height > 0.0f)) {
        // Step the size down until the text fits the box (never below 1 point).
        while (f.size > 1.0f && !fits(fontCache().lineHeight(f))) {
            // The step is 5 percent rounded down to whole points, but at least half a point: 50
            // goes to 48, and 12 goes to 11.5.
            f.size = std::max(1.0f, f.size - std::max(0.5f, std::floor(f.size * 0.05f)));
            // Wrapped again at each size, since smaller text may fit more words on a line and need
            // fewer lines.
            breakLines(text_, f, wrap, texts);
        }
    }
    renderedSize_ = f.size;
    const float lh = fontCache().lineHeight(f);
    const float ol = f.outlineWidth;

    float widest = 0.0f;
    std::vector<float> widths;
    for (const auto& t : texts) {
        widths.push_back(fontCache().measureLine(f, t));
        widest = std::max(widest, widths.back());
    }
    const float textH = lh * static_cast<float>(texts.size());
    // An unboxed side is the text plus the outline on both edges: three lines of height 20 with an
    // outline of 2 give 64. ResizeHeight takes this height even when the box has one.
    Size content(box_.width > 0.0f ? box_.width : widest + 2.0f * ol,
                 box_.height > 0.0f && overflow_ != Overflow::ResizeHeight ? box_.height
                                                                           : textH + 2.0f * ol);
    setContentSize(content);

    // The text block inside the content: margins of the outline when sized to the text.
    const float left = box_.width > 0.0f ? 0.0f : ol;
    const float areaW = box_.width > 0.0f ? box_.width : widest;
    float top = content.height - (box_.height > 0.0f ? 0.0f : ol);
    if (box_.height > 0.0f && overflow_ != Overflow::ResizeHeight) {
        // With a content height of 100 and a text height of 40, top is 70 and the block spans 30
        // to 70. Text taller than the box spills equally at both ends.
        if (vAlign_ == TextVAlignment::Center) top = (content.height + textH) * 0.5f;
        if (vAlign_ == TextVAlignment::Bottom) top = textH;
    }
    lines_.clear();
    for (size_t i = 0; i < texts.size(); ++i) {
        Line line;
        line.text = texts[i];
        line.width = widths[i];
        float x = left;
        if (hAlign_ == TextHAlignment::Center) x = left + (areaW - widths[i]) * 0.5f;
        if (hAlign_ == TextHAlignment::Right) x = left + areaW - widths[i];
        // y grows upwards, so later lines sit lower. The outline is subtracted because the origin
        // is the corner of the texture, not of the text. Two unboxed lines of height 20 with an
        // outline of 2 have a content height of 44 and a top of 42, which puts the origins at y 20
        // and 0.
        line.origin = Vec2(x - ol, top - static_cast<float>(i + 1) * lh - ol);
        lines_.push_back(std::move(line));
    }
    // Clearing lines_ dropped the old textures with it, so they must be rendered again before
    // drawing.
    texturesDirty_ = true;
}

void Label::draw(DrawContext& ctx) {
    layout();
    if (texturesDirty_) {
        FontSpec f = font_;
        // The lines were measured at the shrunken size, so they must be rendered at that size too.
        f.size = renderedSize_;
        for (Line& l : lines_)
            l.texture = l.text.empty() ? nullptr : fontCache().renderLine(f, l.text);
        texturesDirty_ = false;
    }
    const Size content = getContentSize();
    for (const Line& l : lines_) {
        if (!l.texture) continue;
        Size ts = l.texture->getSize();
        // Clamp drops lines that leave the box.
        if (overflow_ == Overflow::Clamp && box_.height > 0.0f &&
            (l.origin.y < -0.5f ||
             l.origin.y + ts.height > content.height + 0.5f + 2.0f * font_.outlineWidth))
            continue;
        Vec2 o = l.origin;
        const AffineTransform& w = ctx.world;
        Vec2 pos[4] = {w.apply(o), w.apply(o + Vec2(ts.width, 0)),
                       w.apply(o + Vec2(ts.width, ts.height)), w.apply(o + Vec2(0, ts.height))};
        // The corners start at the bottom left and v runs downwards, so the bottom edge takes v =
        // 1.
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        ctx.list.addQuad(l.texture.get(), BlendFunc::alpha(), pos, uv, ctx.color);
    }
}

}  // namespace stove
