/*
 * Shows the result of a lost level from the record handed in and the current goal lists.
 * PopupCreate builds the shared frame first, then adds the progress bar and the button, and counts
 * the loss; PopupEnter brings in the pieces it built; a tap on the button goes through leaveLevel.
 */
#include "floor/LevelFail.h"

#include <cstdio>

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "state/Globals.h"
#include "floor/LevelAnalytics.h"
#include "content/LevelSetup.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "scene/label.h"
#include "scene/progress_timer.h"
#include "scene/sprite.h"
#include "state/Boosters.h"
#include "state/SavedState.h"

using namespace stove;

LevelFail* LevelFail::create(const LevelRecord& record) {
    return createPopup<LevelFail>(record);
}

void LevelFail::PopupCreate() {
    // Must come first: it creates the panel, plate, circle and box that PopupEnter animates
    // together with the pieces added below.
    buildCommon("You Lost!");
    Label* caption = text(container_, "Level Fail", Vec2(575, 292), 22, Size(132, 22),
                          Color4B(118, 39, 18, 255));
    caption->enableBold();
    caption_ = caption;

    progressBack_ = placedSprite(container_, "PATopPanelProgressBack.png", Vec2(575, 250));
    Size bs = progressBack_->getContentSize();
    // How far the main goal got: the coins in a coin level, the likes or dishes otherwise (next
    // to the goal's own icon, coins against a likes target would read as nonsense).
    int earned = record_.achieved;
    int target = LevelGoalValue.empty() ? 0 : LevelGoalValue[0];
    auto* bar = ProgressTimer::create(Sprite::create("PATopPanelProgress.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // With the midpoint on the left edge and change along x only, the bar grows from left to
    // right. 30 of 40 gives 75 percent.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(128, 20);
    // A target of 0 cannot be missed; guard the division all the same.
    bar->setPercentage(target > 0 ? earned * 100.0f / target : 0.0f);
    progressBack_->addChild(bar);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", earned, target);
    progressLabel_ = text(progressBack_, buf, Vec2(bs.width / 2 + 5, bs.height / 2 + 2), 25,
                          Size(87, 25), Color4B(255, 255, 255, 255));
    progressLabel_->enableOutline(Color4B(0, 0, 0, 255), 2);
    if (Sprite* icon =
            Sprite::create(getGoalImageName(LevelGoalType.empty() ? 0 : LevelGoalType[0]))) {
        icon->setPosition(45, bs.height / 2);
        icon->setScale(0.48f);
        progressBack_->addChild(icon, 2);
    }

    tryAgain_ = placedSprite(container_, "LSP_NextBTN1.png", Vec2(574, 144));
    Size ts = tryAgain_->getContentSize();
    Label* again = text(tryAgain_, "Try Again", Vec2(ts.width / 2, ts.height / 2), 28, Size(120, 40),
                        Color4B(255, 255, 255, 255));
    again->enableOutline(Color4B(130, 42, 57, 255), 2);

    // Counted while the popup is built, so each creation of it is one loss. The coins go along
    // even when the bar shows likes or dishes.
    countLevelFail(record_.totalCoins);
}

void LevelFail::PopupEnter() {
    // Each piece has its own start time, from the panel at 0.1 s to the button at 0.9 s, so the
    // popup fills from the frame inwards.
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {levelLabel_, 0.4f},
               {circle_, 0.5f},
               {box_, 0.6f},
               {caption_, 0.7f},
               {progressBack_, 0.8f},
               {tryAgain_, 0.9f}});
    if (backdrop_)
        backdrop_->runAction(stove::Sequence::create(
            stove::DelayTime::create(0.35f),
            stove::CallFunc::create([] { CommonClass::ShowBannerAd(); })));
}

void LevelFail::onPopupTap() {
    if (!isTouched(tryAgain_)) return;
    // Stops the level's sounds before the tap sound starts; the other way round the tap would be
    // cut off as well.
    stopAllSound();
    saveBool("isLevelScreenOpen", true);
    TapSound();
    TapEffect(tryAgain_);
    leaveLevel();
}
