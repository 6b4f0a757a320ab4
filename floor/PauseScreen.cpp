/*
 * Builds the popup shown over a paused level and turns a tap into playing on, leaving, or marking
 * boosters for use. Marking changes only what a slot shows: the visible tick is itself the record
 * of the choice, and the stock is untouched until Continue walks the slots and spends what is
 * ticked. Play then resumes through a callback of the link, after a short delay. The stock numbers
 * are read when the slots are built, and again at intervals once a slot without stock has been
 * tapped.
 */
#include "floor/PauseScreen.h"

#include <string>

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "floor/LevelResultPopup.h"
#include "playarea/PlayareaController.h"
#include "runtime/director.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/MenuRoute.h"
#include "screenkit/Sound.h"
#include "services/key_value_store.h"
#include "shops/AlertMessage.h"
#include "state/Boosters.h"
#include "state/SavedState.h"

using namespace stove;

namespace {

// Matched by index with kSlotBoosters, so the two lists must keep the same order: icon 0 goes with
// booster 702, icon 1 with 701, icon 2 with 705.
constexpr const char* kSlotIcons[PauseScreen::kSlots] = {"PS_DoubleCoin.png", "PS_InstaCook.png",
                                                         "PS_BurnFood.png"};
// A slot at this opacity holds a booster already on for the level: it takes no taps.
constexpr uint8_t kSlotTaken = 254;

}  // namespace

PauseScreen* PauseScreen::create(PauseScreenLink level) {
    return createPopup<PauseScreen>(std::move(level));
}

PauseScreen::PauseScreen(PauseScreenLink level)
    : PopupLayer(Options{.form = Form::B}), level_(std::move(level)) {}

void PauseScreen::PopupCreate() {
    panel_ = placedSprite(container_, "CommonPopup1.png", Vec2(572, 343));
    plate_ = placedSprite(container_, "CommonPopup_Title.png", Vec2(578, 542));
    createPopupTitle(plate_, "Pause", 52, 0);
    circle_ = placedSprite(container_, "LSP_Circle.png", Vec2(578, 384));
    addBlinkingCook(circle_, Vec2(41, -69), 0.7f);

    box_ = placedSprite(container_, "LSP_Box.png", Vec2(576, 260));
    const Size box = box_->getContentSize();
    // The slots sit in the box's own coordinates, 100 apart around its middle: i = 0 gives -100, i
    // = 1 gives 0 and i = 2 gives +100 from the centre.
    for (int i = 0; i < kSlots; ++i)
        buildSlot(i, Vec2(box.width / 2 + 100.0f * (i - 1), box.height / 2));

    bubble_ = placedSprite(container_, "PS_Popup.png", Vec2(691, 381));
    // With the anchor in the corner, the bubble rocks about that corner instead of its middle. Its
    // label is a child and swings along.
    bubble_->setAnchorPoint(Vec2(0, 0));
    bubble_->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.6f, -2.0f), RotateTo::create(0.6f, 2.0f))));
    const Size bs = bubble_->getContentSize();
    if (Label* relax =
            createLabel(bubble_, "Relax!", "ARLRDBD.TTF", Vec2(bs.width / 2, bs.height / 2 + 9), 40,
                        Size(155, 40), Color4B(31, 84, 186, 255), 1))
        relax->enableBold();

    continue_ = placedSprite(container_, "PS_Continue.png", Vec2(639, 144));
    exit_ = placedSprite(container_, "PS_Exit.png", Vec2(474, 144));
}

// Tick and counter share the slot's corner and exactly one of them shows at a time: the counter
// while the slot is free, the tick once it is chosen or its booster is already on.
void PauseScreen::buildSlot(int i, Vec2 at) {
    Slot& s = slots_[i];
    s.round = placedSprite(box_, "PS_Round.png", at);
    const Size rs = s.round->getContentSize();
    placedSprite(s.round, kSlotIcons[i], Vec2(rs.width / 2, rs.height / 2));
    s.tick = placedSprite(s.round, "PS_RightMark.png", Vec2(rs.width - 15, 30));
    s.tick->setVisible(false);
    s.counter = placedSprite(s.round, "PS_CounterImg.png", Vec2(rs.width - 10, 10));
    const Size cs = s.counter->getContentSize();
    s.stock = getBoosterCounter(kSlotBoosters[i]);
    s.count = createLabel(s.counter, std::to_string(s.stock), "ARLRDBD.TTF",
                          Vec2(cs.width / 2 - 2, cs.height / 2 + 2), 25,
                          Size(cs.width - 4, cs.height - 4), Color4B(255, 255, 255, 255), 1);
    if (s.count) s.count->enableBold();

    if (isEnableBooster(kSlotBoosters[i])) {
        // 254 looks the same as full opacity, yet fails the test for 255 in tapSlots, so the slot
        // is locked without a flag of its own.
        s.round->setOpacity(kSlotTaken);
        s.tick->setVisible(true);
        s.counter->setVisible(false);
    }
}

void PauseScreen::PopupEnter() {
    // Slots are children of the box and enter with it, so they need no entries here.
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {circle_, 0.4f},
               {box_, 0.5f},
               {bubble_, 0.6f},
               {exit_, 0.7f},
               {continue_, 0.8f}});
}

// Refreshes the stored stock together with the label, so that tapSlots decides by the same number
// the player sees.
void PauseScreen::ValueChange(float) {
    for (int i = 0; i < kSlots; ++i) {
        slots_[i].stock = getBoosterCounter(kSlotBoosters[i]);
        if (slots_[i].count) slots_[i].count->setString(std::to_string(slots_[i].stock));
    }
}

void PauseScreen::spendTicked() {
    for (int i = 0; i < kSlots; ++i) {
        const int id = kSlotBoosters[i];
        // A visible tick alone does not mean a new choice, because slots of boosters already on
        // show one too. Without the first test those would be paid for a second time.
        if (isEnableBooster(id) || !slots_[i].tick->isVisible()) continue;
        // The stock may have been spent elsewhere since the tick: never go below nothing.
        if (getBoosterCounter(id) < 1) continue;
        // The booster spent and switched on is one step: one commit.
        stove::StoreBatch spend;
        DECBooster(id, 1);
        EnableBooster(id);
    }
}

void PauseScreen::onPopupTap() {
    // The link's callback may be unset, in which case the kitchen is null and the steps that need
    // it are skipped.
    Node* kitchen = level_.kitchenNode ? level_.kitchenNode() : nullptr;
    if (isTouched(continue_)) {
        TapEffect(continue_);
        TapSound();
        if (kitchen) HideAllNoSpace(kitchen);
        Touch_Method(1.0f);
        runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                       // Boosters are switched on before play resumes, so the
                                       // level goes on with them in force. Removing the popup
                                       // comes last, because the callback being called is held by
                                       // the popup itself.
                                       spendTicked();
                                       if (level_.resumePlay) level_.resumePlay();
                                       removeFromParent();
                                   })));
    } else if (isTouched(exit_)) {
        // Sounds are stopped before the tap sound starts; the other way round, the tap would be
        // silenced as well.
        stopAllSound();
        TapSound();
        TapEffect(exit_);
        if (kitchen) HideAllNoSpace(kitchen);
        // Back on the truck selection, the map of the truck just left opens by itself.
        saveBool("isLevelScreenOpen", true);
        holdFor(5.3f);
        // Ticks are dropped unspent on this way out: spendTicked runs only on Continue, and the
        // choice lives nowhere but in the popup's sprites. The level's resume callback is not
        // called either.
        runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] {
                                       CommonClass::FullAd();
                                       ReturnToMenus(0.1f);
                                   })));
    }
    tapSlots();
}

void PauseScreen::tapSlots() {
    for (Slot& s : slots_) {
        // Skips slots that are locked by their opacity as well as those not under the touch.
        if (!isTouched(s.round) || s.round->getOpacity() != 255) continue;
        TapSound();
        if (s.stock < 1) {
            AlertMessage::show(this, kNoBoosterMessage, false, false, false, true);
            // The counters follow whatever the alert's shop sells.
            if (!followingStock_) {
                // The flag keeps a second tap on an empty slot from scheduling the refresh again.
                // Once started, it reads the stocks every 0.2 seconds, so a purchase shows up
                // while the popup stays open and the slot can then be ticked.
                followingStock_ = true;
                schedule([this](float dt) { ValueChange(dt); }, 0.2f, "ValueChange");
            }
        } else {
            // A tick reserves nothing: with a stock of 2, ticking hides the counter and unticking
            // brings it back still showing 2. The stock is checked again when it is spent.
            const bool ticked = s.tick->isVisible();
            s.tick->setVisible(!ticked);
            s.counter->setVisible(ticked);
        }
        return;
    }
}
