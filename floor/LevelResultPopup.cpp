#include "floor/LevelResultPopup.h"

#include <cstdio>

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/MenuRoute.h"
#include "screenkit/Sound.h"
#include "state/Globals.h"

using namespace stove;

namespace {
constexpr float kTitleLift = 4;
// The cook's corner in the circle: centred across it, his face in the circle's upper half.
constexpr Vec2 kCookCorner{14, -20};
}  // namespace

Sprite* placedSprite(Node* parent, const std::string& image, Vec2 at) {
    Sprite* s = Sprite::create(image);
    // The result is never null, so callers can read its size and add children without a check.
    if (!s) s = Sprite::createEmpty();
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

Label* LevelResultPopup::text(Node* parent, const std::string& s, Vec2 at, float size, Size box,
                              Color4B color) {
    return createLabel(parent, s, "ARLRDBD.TTF", at, size, box, color, 1);
}

void LevelResultPopup::buildCommon(const std::string& title) {
    panel_ = placedSprite(container_, "CommonPopup1.png", Vec2(572, 343));
    plate_ = placedSprite(container_, "CommonPopup_Title.png", Vec2(578, 542));
    // The title sits on the plate's face; raised further, the tall letters of "You Lost!" rose
    // over the plate's top edge.
    createPopupTitle(plate_, title, 50, kTitleLift);
    char buf[32];
    std::snprintf(buf, sizeof buf, "Level %d", RunningLevel);
    levelLabel_ =
        text(container_, buf, Vec2(579, 490), 35, Size(182, 35), Color4B(156, 77, 46, 255));
    levelLabel_->enableBold();
    circle_ = placedSprite(container_, "LSP_Circle.png", Vec2(578, 384));
    // The cook rises out of the circle: his hat and face show above the rewards box, the coat
    // goes down behind it.
    addBlinkingCook(circle_, kCookCorner, 0.57f);
    box_ = placedSprite(container_, "LSP_Box.png", Vec2(576, 260));
}

void addBlinkingCook(Node* circle, Vec2 corner, float scale) {
    Sprite* cook = Sprite::create("LSP_Character1.png");
    if (!cook || !circle) return;
    // The anchor at the lower left makes the given point the picture's corner rather than its
    // centre.
    cook->setAnchorPoint(Vec2(0, 0));
    cook->setPosition(corner);
    cook->setScale(scale);
    circle->addChild(cook);
    // One round lasts 1.65 s: eyes open for 1.5 s, the second picture for 0.15 s, then back to the
    // first, which the next round starts from.
    cook->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.5f), SetTexture::create("LSP_Character2.png"),
                         DelayTime::create(0.15f), SetTexture::create("LSP_Character1.png"))));
}

void LevelResultPopup::leaveLevel() {
    // The hold of 5.3 s outlasts the 0.3 s wait below by far, so a second tap can't start another
    // exit while the ad and the change of screen are under way.
    holdFor(0.3f + 5.0f);
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] {
                                   CommonClass::FullAd();
                                   ReturnToMenus(0.1f);
                               })));
}
