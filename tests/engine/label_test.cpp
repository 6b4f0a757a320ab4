/*
 * Checks label text, wrapping and overflow against sizes worked out by hand from two font factors,
 * one for character width and one for line height. Layout is read straight from the label, while
 * the lines really drawn are counted from the draw list after a step.
 */
#include "scene/label.h"
#include "engine_fixture.h"
#include "runtime/director.h"

using namespace stove;

TEST_F(EngineTest, LabelsReadBackAndLayOutWithTheFontMetrics) {
    // Stand-in metrics: 0.55 x size a character, lines 1.25 x size apart.
    Label* l = Label::createWithTTF("120", "ARLRDBD.TTF", 20);
    scene->addChild(l);
    EXPECT_EQ(l->getString(), "120");
    // 3 characters x 0.55 x 20 = 33 wide, and one line of 1.25 x 20 = 25 high.
    EXPECT_NEAR(l->getContentSize().width, 33.0f, 1e-3f);
    EXPECT_NEAR(l->getContentSize().height, 25.0f, 1e-3f);
    l->enableOutline(Color4B(0, 0, 0, 255), 2);
    // An outline of 2 adds its width on both sides: 33 + 2 + 2 = 37.
    EXPECT_NEAR(l->getContentSize().width, 37.0f, 1e-3f);
    l->setString("1200");
    EXPECT_EQ(l->getString(), "1200");

    // With a box width the text wraps at spaces; alignment places each line.
    Label* w =
        Label::createWithTTF("aa bb cc", "ARLRDBD.TTF", 10, Size(30, 0), TextHAlignment::Right);
    const auto& lines = w->getLines();
    // At 5.5 a character the first five take 27.5 of the 30; all eight would take 44, so the last
    // word wraps.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "aa bb");
    EXPECT_EQ(lines[1].text, "cc");
    EXPECT_NEAR(lines[1].origin.x, 30.0f - 11.0f, 1e-3f);
    EXPECT_NEAR(w->getContentSize().height, 25.0f, 1e-3f);
}

TEST_F(EngineTest, ShrinkToFitLowersTheSizeUntilTheTextFitsTheBox) {
    struct Case {
        const char* text;
        Size box;
        float maxSize;  // the largest size that fits
    };
    const Case cases[] = {
        {"12345", Size(100, 50), 36.36f},  // width bound: 5 x 0.55 x s <= 100
        {"1", Size(100, 20), 16.0f},       // height bound: 1.25 x s <= 20
        {"short", Size(500, 500), 30.0f},  // fits already: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::createWithTTF(c.text, "ARLRDBD.TTF", 30, c.box, TextHAlignment::Center,
                                        TextVAlignment::Center);
        l->setOverflow(Label::Overflow::Shrink);
        float s = l->getRenderedFontSize();
        EXPECT_LE(s, c.maxSize + 1e-3f);
        // The 2 points of slack let the chosen size fall a little short of the exact maximum.
        EXPECT_GE(s, std::min(30.0f, c.maxSize) - 2.0f) << "shrinks no more than needed";
        EXPECT_EQ(l->getContentSize(), c.box);
        EXPECT_EQ(l->getFontSize(), 30.0f);
    }
    Label* big = Label::createWithTTF("x", "ARLRDBD.TTF", 30, Size(10, 10));
    big->setOverflow(Label::Overflow::Shrink);
    big->setString("a much longer text");
    // At 3 points the text would wrap to three lines of 3.75, which is 11.25 in a box 10 high, so
    // the size must drop below 3.
    EXPECT_LT(big->getRenderedFontSize(), 3.0f);
    EXPECT_GE(big->getRenderedFontSize(), 1.0f);
}

TEST_F(EngineTest, OverflowModesSizeTheLabel) {
    // Three 10-point lines (12.5 apart) in a 30-wide box 20 high.
    struct Case {
        Label::Overflow overflow;
        float height;
        size_t drawnLines;
    };
    for (Case c : {Case{Label::Overflow::None, 20.0f, 3}, Case{Label::Overflow::Clamp, 20.0f, 1},
                   Case{Label::Overflow::ResizeHeight, 37.5f, 3}}) {
        Label* l = Label::createWithTTF("aa bb cc dd ee", "ARLRDBD.TTF", 10, Size(30, 20));
        l->setOverflow(c.overflow);
        scene->addChild(l);
        // Clamping leaves the laid-out lines alone and takes effect in drawing: two lines need 25
        // of the 20 available, so one is drawn.
        EXPECT_EQ(l->getLines().size(), 3u);
        EXPECT_NEAR(l->getContentSize().height, c.height, 1e-3f);
        h.step();
        size_t quads = director().getDrawList().vertices.size() / 4;
        EXPECT_EQ(quads, c.drawnLines) << static_cast<int>(c.overflow);
        // Taken out again so that the next case counts its own quads alone.
        l->removeFromParent();
    }
}
