/*
 * Builds the level map of RunningTruck and turns a tap on an open box into the choice of
 * RunningLevel. RunningTruck must be set before create(), which prepares the truck's state before
 * the popup is built. Each box carries its level as its tag and its lock state as its opacity, and
 * TouchEvent reads both back when the box is tapped.
 */
#include "menus/LevelScreen.h"

#include <algorithm>

#include "action/actions.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "menus/UITopPanel.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "shops/MenuKit.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "ui/scroll_view.h"

using namespace stove;

namespace {
constexpr int kColumns = 4;
constexpr float kCell = 145;
constexpr float kPickDelay = 0.6f;
}  // namespace

LevelScreen* LevelScreen::create() {
    ResetAll();
    setItemStartAndEnd(RunningTruck);
    setupConfig(RunningTruck);
    EveryInit();
    return createPopup<LevelScreen>();
}

void LevelScreen::PopupCreate() {
    panel_ = menuPicture(container_, "LevelScreen_Popup.png", {572, 326});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {578, 542});
    createPopupTitle(plate_, formatText("TRUCK %d", RunningTruck), 50, 6);

    int levels = std::max(NumberOfLevelsInLevelScreen, 0);
    // With 50 levels this is 12 * 145 + 145 = 1885, room for twelve full rows and the last row of
    // two.
    float height = float(levels / kColumns) * kCell + kCell;
    grid_ = menuPanelList(this, height);
    close_ = menuPicture(container_, "CommonCloseBTN.png", {895, 534});

    int reach = getReachLevel(RunningTruck);
    for (int level = 1; level <= levels; ++level) addBox(level, reach, height);

    // Open on the row of the highest open level.
    int rows = levels / kColumns;
    // Integer division turns the reach level into a row counted from 0: reach 10 gives row 2, and
    // 100 / 12 * 2 scrolls about 17 percent down. Reach 4 or less is already in the top row, and
    // the rows check avoids dividing by zero.
    if (reach > kColumns && rows > 0) {
        float percent = std::min(100.0f / float(rows) * float((reach - 1) / kColumns), 100.0f);
        grid_->scrollToPercentVertical(percent, 0.1f, false);
    }
}

void LevelScreen::addBox(int level, int reach, float contentHeight) {
    bool open = level <= reach;
    const char* image = open ? "LevelScreen_Box1.png" : "LevelScreen_Box2.png";
    Button* box = Button::create(image, image, image);
    if (!box) box = stove::create<Button>();
    int c = (level - 1) % kColumns;
    int r = (level - 1) / kColumns;
    // Y grows upwards, so rows are counted down from the content's top. At height 1885, level 6
    // has column 1 and row 1 and lands at (220, 1653).
    box->setPosition(75 + kCell * float(c), (contentHeight - 87) - kCell * float(r));
    box->setTag(level);
    box->setOpacity(open ? 255 : kLockedBoxOpacity);
    grid_->addChild(box);
    boxes_.push_back(box);

    Size bs = box->getContentSize();
    Color4B outline = open ? Color4B{0, 90, 180, 255} : Color4B{67, 67, 67, 255};
    menuText(box, formatText("%d", level), middleOf(box),
             {.size = 70, .box = {100, 70}, .outline = outline, .outlineWidth = 3});
    Vec2 starAt{bs.width / 2, bs.height - 5};
    menuPicture(box, "LevelScreen_StarBack.png", starAt);
    // The reach level itself is open but not yet won, so it gets no star.
    if (level < reach) menuPicture(box, "LevelScreen_Star.png", starAt, 1)->setName("Star");
    box->addTouchEventListener([this](Button* b, TouchEventType t) { TouchEvent(b, t); });
}

void LevelScreen::PopupEnter() {
    playEntry({{panel_, 0.1f}, {plate_, 0.3f}, {grid_, 0.4f}, {close_, 0.5f}});
}

void LevelScreen::onPopupTap() {
    if (isTouched(close_)) closePopup(close_);
}

void LevelScreen::TouchEvent(Button* box, TouchEventType type) {
    // Opacity is the lock test here: only exactly 255 counts as open, so fading an open box would
    // also stop its taps.
    if (isBusy()) return;
    // A locked box answers nothing at all.
    if (type != TouchEventType::Ended || box->getOpacity() != 255) return;
    TapSound();
    TapEffect(box);
    setParticle(grid_->getInnerContainer(), box->getPosition(), false);
    RunningLevel = box->getTag();
    // The parent is looked up when the delay ends, and nothing opens unless it is a UITopPanel.
    // RunningLevel is already set by then.
    container_->runAction(Sequence::create(DelayTime::create(kPickDelay), CallFunc::create([this] {
                                               if (auto* bar =
                                                       dynamic_cast<UITopPanel*>(getParent()))
                                                   bar->PopupOpen(MenuTag::Start);
                                           })));
}
