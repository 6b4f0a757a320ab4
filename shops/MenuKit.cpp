/*
 * Builds the pictures, labels and scroll list of the menu popups, each already placed in its
 * parent when it is returned, so callers keep pointers only to what they use later.
 */
#include "shops/MenuKit.h"


#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "ui/scroll_view.h"

using namespace stove;

Sprite* menuPicture(Node* parent, const std::string& file, Vec2 at, int zOrder) {
    Sprite* s = Sprite::create(file);
    if (!s) s = Sprite::createEmpty();
    s->setPosition(at);
    parent->addChild(s, zOrder);
    return s;
}

Label* menuText(Node* parent, const std::string& text, Vec2 at, const TextStyle& style) {
    Label* label = createLabel(parent, text, kMenuFont, at, style.size, style.box, style.color, 1);
    if (style.outlineWidth > 0) label->enableOutline(style.outline, style.outlineWidth);
    if (style.bold) label->enableBold();
    return label;
}

ScrollView* menuPanelList(Node* popup, float contentHeight) {
    constexpr Size kView{586, 305};
    ScrollView* list = ScrollView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    list->setContentSize(kView);
    // Same width as the view, so only the height can overflow and scroll.
    list->setInnerContainerSize({kView.width, contentHeight});
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(572, 326);
    list->setBounceEnabled(true);
    list->setScrollBarPositionFromCorner({0, 0});
    popup->addChild(list);
    return list;
}

// A 40 x 30 node gives (20, 15).
Vec2 middleOf(const Node* node) {
    Size s = node->getContentSize();
    return {s.width / 2, s.height / 2};
}
