/*
 * Builds the popup shown before a level and carries the player's choices into the play area. The
 * level's data is set up before the popup exists, so the builders only read it. A tick is mere
 * picture visibility until EnterPlayarea() turns it into a spent booster. Both ways in end there:
 * onPlay() schedules it directly, while onFreePlay() asks for a video and update() polls the
 * stored FreePlay flag. Pictures, ticks, badges, stocks and kBeforeLevelOrder are linked by index,
 * so i must mean the same booster in all of them.
 */
#include "menus/StartScreen.h"

#include "menus/UpgradePopup.h"

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "core/log.h"
#include "level/PlayareaEntry.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "services/key_value_store.h"
#include "shops/AlertMessage.h"
#include "shops/MenuKit.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

using namespace stove;

namespace {

// Entry i pictures the booster whose id is kBeforeLevelOrder[i]; reordering one without the other
// would show one booster and spend another.
const char* const kSlotImages[] = {"PS_DoubleCoin.png", "PS_InstaCook.png", "PS_BurnFood.png"};
constexpr Vec2 kStarSlots[] = {{476, 441}, {575, 441}, {673, 441}};
// Where a parked goal icon waits, far off screen.
constexpr Vec2 kParked{100000, 100000};
// Looks like full opacity to the eye, yet fails the test for exactly 255 in onPopupTap(), so a
// booster that is already on cannot be unticked.
constexpr uint8_t kSlotOn = 254;
constexpr int kUpgradeHints = 8;
// Equal to the last delay in PopupEnter(), the close button's 1.3, so the hand waits until that
// piece's turn has come.
constexpr float kHintDelay = 1.3f;
const Color4B kPlayOutline{133, 50, 66, 255};

}  // namespace

// Both calls must come before createPopup(), because building reads the level's goals and the
// booster switches.
StartScreen* StartScreen::create() {
    ResetAll();
    SetupLevel(RunningTruck, RunningLevel);
    return createPopup<StartScreen>();
}

StartScreen::StartScreen() : PopupLayer({.form = Form::B}) {}

void StartScreen::PopupCreate() {
    // Over the panel's left edge, which it straddles: the whole button shows and reads as one.
    upgrade_ = menuPicture(container_, "SS_UpgradeBTN.png", {330, 421}, 1);
    panel_ = menuPicture(container_, "CommonPopup1.png", {572, 343});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {578, 542});
    createPopupTitle(plate_, formatText("LEVEL %d", RunningLevel), 52, 9);
    // A level other than the one reached counts as won: with level 5 reached, level 3 gets its
    // star tops and level 5 shows bare slots. The three tops share this one answer.
    bool won = RunningLevel != getReachLevel(RunningTruck);
    for (int i = 0; i < 3; ++i) {
        Sprite* slot = menuPicture(container_, "SS_StarBack.png", kStarSlots[i]);
        Vec2 mid = middleOf(slot);
        menuPicture(slot, "SS_Daimond.png", {mid.x, mid.y - 5});
        starTops_[i] = menuPicture(slot, "SS_StarUp.png", mid, 1);
        starTops_[i]->setVisible(won);
        starSlots_[i] = slot;
    }
    goalBox_ = menuPicture(container_, "SS_Box.png", {571, 346});
    buildGoals();
    caption_ = menuText(container_, "Select Booster", {566, 289},
                        {.size = 28, .box = {237, 28}, .color = {159, 77, 46, 255}, .bold = true});
    frame_ = menuPicture(container_, "LSP_Box.png", {571, 228});
    frame_->setOpacity(0);
    buildBoosters();

    play_ = menuPicture(container_, "SS_Play.png", {644, 138});
    Size ps = play_->getContentSize();
    TextStyle playText{.size = 35, .box = {79, 35}, .outline = kPlayOutline, .outlineWidth = 2};
    menuText(play_, "Play", {ps.width / 2 - 25, ps.height / 2}, playText);
    menuPicture(play_, "PATopPanelEneryIcon.png", {ps.width / 2 + 26, ps.height / 2});
    playText.box = {40, 35};
    menuText(play_, "1", {ps.width / 2 + 52, ps.height / 2}, playText);

    freePlay_ = menuPicture(container_, "SS_FreePlay.png", {470, 138});
    Size fs = freePlay_->getContentSize();
    AdIconEffect(menuPicture(freePlay_, "CommonPopupAds.png", {-2, fs.height / 2}));
    menuText(freePlay_, "Watch Ad To Free Play", {fs.width / 2 + 6, fs.height / 2},
             {.size = 44, .box = {108, 44}, .outline = {75, 39, 148, 255}, .outlineWidth = 2});
    close_ = menuPicture(container_, "CommonCloseBTN.png", {784, 534});
    // From here update() runs each frame, which is how a granted free play gets noticed.
    scheduleUpdate();
}

// Makes three icons and three labels whatever the level holds, so the arrays are filled for a
// two-goal level too.
void StartScreen::buildGoals() {
    Size bs = goalBox_->getContentSize();
    float midY = bs.height / 2;
    bool three = LevelGoalType.size() >= 3;
    // Offsets from the middle of the box. With two goals the icons sit at -100 and +52, their
    // numbers start at -65 and +87, and the line stands at 0. With three, the icons sit at -120,
    // -20 and +100, with lines at -50 and +50 between them.
    const float xs2[] = {bs.width / 2 - 100, bs.width / 2 + 52};
    const float xs3[] = {bs.width / 2 - 120, bs.width / 2 - 20, bs.width / 2 + 100};
    for (int i = 0; i < 3; ++i) {
        // A goal the level does not have gets type -1. Where no picture can be made, the empty
        // sprite stands in, so the calls on icon below still hold.
        int type = i < int(LevelGoalType.size()) ? LevelGoalType[i] : -1;
        Sprite* icon = Sprite::create(getGoalImageName(type, false));
        if (!icon) icon = Sprite::createEmpty();
        icon->setScale(three && i == 2 ? 0.65f : 0.5f);
        Vec2 at = three ? Vec2{xs3[i], midY} : (i < 2 ? Vec2{xs2[i], midY} : kParked);
        icon->setPosition(at);
        goalBox_->addChild(icon);
        goalIcons_[i] = icon;

        int value = i < int(LevelGoalValue.size()) ? LevelGoalValue[i] : 0;
        Label* label =
            menuText(goalBox_, formatText("%d", value), {},
                     {.size = 27, .box = {48, 27}, .color = {116, 40, 11, 255}, .bold = true});
        if (three) {
            label->setPosition(at.x + 40, midY);
        } else {
            // Anchored at its left edge, so numbers of different lengths start at the same
            // distance from their icon.
            label->setAnchorPoint({0, 0.5f});
            label->setHorizontalAlignment(TextHAlignment::Left);
            label->setPosition(at.x + 35, midY);
        }
        // Only the main goal and the limit carry numbers.
        label->setVisible(i < 2);
        goalValues_[i] = label;
    }
    if (three) {
        menuPicture(goalBox_, "SS_Line.png", {bs.width / 2 - 50, midY});
        menuPicture(goalBox_, "SS_Line.png", {bs.width / 2 + 50, midY});
        separators_ = 2;
    } else {
        menuPicture(goalBox_, "SS_Line.png", {bs.width / 2, midY});
        separators_ = 1;
    }
}

// The tick and the badge sit on the same side of the disc and take turns: the badge shows the
// stock while the slot is unticked, the tick replaces it once chosen. onSlot() keeps up that swap.
void StartScreen::buildBoosters() {
    Size fs = frame_->getContentSize();
    const float xs[] = {fs.width / 2 - 120, fs.width / 2 - 10, fs.width / 2 + 100};
    for (int i = 0; i < 3; ++i) {
        int id = kBeforeLevelOrder[i];
        Sprite* disc = menuPicture(frame_, "PS_Round.png", {xs[i], fs.height / 2});
        Size ds = disc->getContentSize();
        menuPicture(disc, kSlotImages[i], middleOf(disc));
        ticks_[i] = menuPicture(disc, "PS_RightMark.png", {ds.width - 15, 30}, 1);
        ticks_[i]->setVisible(false);
        badges_[i] = menuPicture(disc, "PS_CounterImg.png", {ds.width - 10, 10}, 1);
        Size bs = badges_[i]->getContentSize();
        Vec2 mid = middleOf(badges_[i]);
        stocks_[i] = getBoosterCounter(id);
        stockLabels_[i] =
            menuText(badges_[i], formatText("%d", stocks_[i]), {mid.x - 2, mid.y + 2},
                     {.size = 25, .box = {bs.width - 12, bs.height - 10}, .bold = true});
        // A booster that is already on starts ticked and out of reach of taps. EnterPlayarea()
        // skips it as well, so it is not charged again.
        if (isEnableBooster(id)) {
            disc->setOpacity(kSlotOn);
            ticks_[i]->setVisible(true);
            badges_[i]->setVisible(false);
        }
        slots_[i] = disc;
    }
}

void StartScreen::PopupEnter() {
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {starSlots_[0], 0.4f},
               {starSlots_[1], 0.5f},
               {starSlots_[2], 0.6f},
               {goalBox_, 0.7f},
               {caption_, 0.8f},
               {frame_, 0.9f},
               {freePlay_, 1.0f},
               {play_, 1.1f},
               {upgrade_, 1.2f},
               {close_, 1.3f}});
    showFirstHint();
}

// Shows at most one hint per opening, in a fixed order. On a fresh store the first opening points
// at play, the second to ninth at upgrade, the tenth at free play, and later ones at nothing. The
// flag or count is saved before the hand appears, so a hint counts as shown even if the popup
// closes during the delay.
void StartScreen::showFirstHint() {
    Vec2 at;
    if (!readBool(StoreKey::IsHandShow_StartScreen)) {
        saveBool(StoreKey::IsHandShow_StartScreen, true);
        at = play_->getPosition() + Vec2{0, -10};
    } else if (int shown = readInt(StoreKey::IsHandShow_Upgrade); shown < kUpgradeHints) {
        saveInt(StoreKey::IsHandShow_Upgrade, shown + 1);
        at = upgrade_->getPosition() + Vec2{-30, -15};
    } else if (!readBool(StoreKey::IsHandShow_FreePlay)) {
        saveBool(StoreKey::IsHandShow_FreePlay, true);
        at = freePlay_->getPosition() + Vec2{0, -10};
    } else {
        return;
    }
    HandIndication(this, at, 100, kHintDelay, kHandName);
}

void StartScreen::onPopupTap() {
    if (isTouched(play_)) {
        onPlay();
    } else if (isTouched(freePlay_)) {
        onFreePlay();
    } else if (isTouched(upgrade_)) {
        HideHandIndication(this, kHandName);
        TapSound();
        TapEffect(upgrade_);
        container_->runAction(
            Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { OpenUpgrade(); })));
    } else if (isTouched(close_)) {
        closePopup(close_);
        return;
    }
    // Taps on play, free play and upgrade come through here too; only close returns early. The
    // loop stops at the first slot hit, so one tap toggles at most one booster.
    for (int i = 0; i < 3; ++i) {
        if (slots_[i]->getOpacity() != 255 || !isTouched(slots_[i])) continue;
        onSlot(i);
        break;
    }
}

bool StartScreen::truckReady() {
    if (hasPlayarea(RunningTruck)) return true;
    AlertMessage::show(this, kComingSoonMessage, false, false, false, false);
    return false;
}

// Nothing is spent until both checks pass, the kitchen first and then the energy. The 0.7 s lock
// covers the refusals; a successful play asks for 2 s, longer than the 0.9 s wait before
// EnterPlayarea(), so a second tap cannot pay again in between.
void StartScreen::onPlay() {
    stopAllActions();
    HideHandIndication(this, kHandName);
    TapEffect(play_);
    TapSound();
    Touch_Method(0.7f);
    if (!truckReady()) return;
    if (getEnergy() < 1) {
        AlertMessage::show(this, kNoEnergyMessage, false, false, true, false);
        return;
    }
    Touch_Method(2.0f);
    DeductEnergyEffect(play_, this, 1);
    scheduleOnce([this](float) { EnterPlayarea(); }, 0.9f, "EnterPlayarea");
}

void StartScreen::onFreePlay() {
    HideHandIndication(this, kHandName);
    TapSound();
    TapEffect(freePlay_);
    Touch_Method(0.7f);
    if (!truckReady()) return;
    // The key passed here is the flag that update() polls. This method does not wait for the
    // outcome.
    CommonClass::VideoAd(StoreKey::FreePlay);
}

void StartScreen::OpenUpgrade() {
    // The shelf lies over the start screen until it is closed.
    if (UpgradePopup* shelf = UpgradePopup::create()) addChild(shelf, 100);
}

// Only flips the pictures and leaves the stock alone, so ticking and unticking costs nothing.
void StartScreen::onSlot(int i) {
    TapSound();
    if (stocks_[i] < 1) {
        AlertMessage::show(this, kNoBoosterMessage, false, false, false, true);
        return;
    }
    bool ticked = !ticks_[i]->isVisible();
    ticks_[i]->setVisible(ticked);
    badges_[i]->setVisible(!ticked);
}

void StartScreen::update(float) {
    // The flag is cleared before the level starts, so the next start screen does not find it still
    // set and enter for free. Updates stop too, so this branch schedules the entry once. The stock
    // refresh below still runs this last time.
    if (readBool(StoreKey::FreePlay)) {
        stopAllActions();
        saveBool(StoreKey::FreePlay, false);
        unscheduleUpdate();
        Touch_Method(2.0f);
        scheduleOnce([this](float) { EnterPlayarea(); }, 0.3f, "EnterPlayarea");
    }
    // Read afresh each frame, so a stock that changes while the popup is open shows at once and
    // onSlot() tests the current number.
    for (int i = 0; i < 3; ++i) {
        stocks_[i] = getBoosterCounter(kBeforeLevelOrder[i]);
        stockLabels_[i]->setString(formatText("%d", stocks_[i]));
    }
}

// Ticks are read at this moment, not when play was tapped. With only slot 1 ticked and not yet on,
// the booster kBeforeLevelOrder[1] loses one from stock and is enabled, and the other two are left
// alone. This happens before CreatePlayarea(), so the scene is created with the switches already
// set.
void StartScreen::EnterPlayarea() {
    for (int i = 0; i < 3; ++i) {
        int id = kBeforeLevelOrder[i];
        if (isEnableBooster(id) || !ticks_[i]->isVisible()) continue;
        // The booster spent and switched on is one step: one commit.
        stove::StoreBatch spend;
        DECBooster(id, 1);
        EnableBooster(id);
    }
    Scene* scene = CreatePlayarea(RunningTruck);
    if (!scene) {
        stove::log("start: truck %d has no play area", RunningTruck);
        return;
    }
    director().replaceScene(scene, 0.2f);
}
