/*
 * Lays out the pause and booster buttons, polls the stock for their badges and turns a lifted
 * touch into a call through level_. Shortly after construction it pauses play and puts up the
 * target screen, which gets callbacks to resume play and start the hints. A tap on pause does much
 * the same with the pause popup after a short delay. Touches are ignored while the container runs
 * an action, which is how Touch_Method() locks the buttons.
 */
#include "floor/BoosterTopPanel.h"

#include <cstdio>

#include "action/actions.h"
#include "state/Globals.h"
#include "floor/FloorTags.h"
#include "floor/PauseScreen.h"
#include "floor/TargetScreen.h"
#include "playarea/PlayareaController.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "state/Boosters.h"

using namespace stove;

BoosterTopPanel* BoosterTopPanel::create(BoosterBarLink level) {
    return stove::create<BoosterTopPanel>(std::move(level));
}

BoosterTopPanel::BoosterTopPanel(BoosterBarLink level) : level_(std::move(level)) {
    registerListeners({.keyBack = KeyBack::Enabled, .logCancelled = true});
    container_ = Layer::create();
    addChild(container_);

    pause_ = Sprite::create("Pause_Btn.png");
    // An empty sprite stands in for a missing picture, so later code can use the pointer without a
    // null check; the boosters and badges below do the same.
    if (!pause_) pause_ = Sprite::createEmpty();
    // WidthAdjust moves pause to the left and the boosters to the right, keeping both near the
    // edges: with 40, pause sits at x 10 and Candy at 1130.
    pause_->setPosition(50 - WidthAdjust, 590 + HeightAdjust);
    container_->addChild(pause_);

    struct ButtonInfo {
        int id;
        const char* image;
        float x;
    };
    const ButtonInfo specs[3] = {{BoosterId::Candy, "PA_CandyBTN.png", 1090},
                           {BoosterId::MagicServe, "PA_ServeAllCustBTN.png", 1015},
                           {BoosterId::InstaServe, "PA_ServeOneCustBTN.png", 940}};
    for (size_t i = 0; i < 3; ++i) {
        BoosterButton& b = boosters_[i];
        b.id = specs[i].id;
        b.button = Sprite::create(specs[i].image);
        if (!b.button) b.button = Sprite::createEmpty();
        b.button->setPosition(specs[i].x + WidthAdjust, 610 + HeightAdjust);
        b.button->setScale(0.55f);
        container_->addChild(b.button);
        Sprite* badge = Sprite::create("PA_BoosterCounter.png");
        if (!badge) badge = Sprite::createEmpty();
        // Placed in the button's own space, so the badge follows the button's position and its
        // 0.55 scale.
        badge->setPosition(b.button->getContentSize().width - 14, 16);
        b.button->addChild(badge);
        Size bs = badge->getContentSize();
        b.count = createLabel(badge, "0", "ARLRDBD.TTF", Vec2(bs.width / 2, bs.height / 2), 40,
                              Size(bs.width - 7, bs.height - 10), Color4B(0, 0, 0, 255), 1);
        b.count->enableBold();
    }
    // Fills the badges at once, as the timer below first fires a second later and they would show
    // "0" until then.
    refreshCounts();
    // The badges follow purchases and use.
    schedule([this](float) { refreshCounts(); }, 1.0f, "refreshCounts");

    scheduleOnce([this](float) {
        // Play stays paused until the target screen calls resumePlay.
        PauseAll();
        addChild(TargetScreen::create({.resumePlay = [this] { ResumeAll(); },
                                       .startHints = [this] { PAHintStart(); }}),
                 1000);
    }, 0.1f, "TargetScreen");
}

Node* BoosterTopPanel::kitchen() const {
    // The link may be unset, so callers must expect nullptr.
    return level_.kitchenNode ? level_.kitchenNode() : nullptr;
}

void BoosterTopPanel::refreshCounts() {
    for (BoosterButton& b : boosters_) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", getBoosterCounter(b.id));
        b.count->setString(buf);
    }
}

Sprite* BoosterTopPanel::getBoosterButton(int boosterId) const {
    for (const BoosterButton& b : boosters_)
        if (b.id == boosterId) return b.button;
    return nullptr;
}

Label* BoosterTopPanel::getBoosterLabel(int boosterId) const {
    for (const BoosterButton& b : boosters_)
        if (b.id == boosterId) return b.count;
    return nullptr;
}

void BoosterTopPanel::PauseAll() {
    if (level_.pausePlay) level_.pausePlay();
}

void BoosterTopPanel::ResumeAll() {
    if (level_.resumePlay) level_.resumePlay();
}

void BoosterTopPanel::PAHintStart() {
    if (level_.startHints) level_.startHints();
}

void BoosterTopPanel::Touch_Method(float seconds) {
    // The newest lock replaces the one running, even when it is shorter: 0.5 s asked for during a
    // 2 s lock frees the buttons after 0.5 s.
    container_->stopAllActions();
    container_->runAction(DelayTime::create(seconds));
}

void BoosterTopPanel::onTouchEnded(const Touch& touch) {
    storeTouchPoint(touch);
    // A locked tap has its point stored but does nothing more, not even the log entry at the end.
    if (container_->getNumberOfRunningActions() > 0) return;
    if (!isHintAvailble) {
        if (isTouched(pause_)) {
            TapEffect(pause_);
            TapSound();
            if (Node* k = kitchen()) HideAllNoSpace(k);
            // A second tap before the popup is up opens nothing more.
            if (!pausePending_ && !getChildByTag(FloorTag::Pause)) {
                // The flag covers the 0.3 s before the popup exists; from then on the child found
                // by its tag blocks a second one.
                pausePending_ = true;
                scheduleOnce([this](float) {
                    pausePending_ = false;
                    PauseAll();
                    PauseScreenLink link{.kitchenNode = [this] { return kitchen(); },
                                         .resumePlay = [this] { ResumeAll(); }};
                    if (PauseScreen* p = PauseScreen::create(std::move(link)))
                        addChild(p, 100, FloorTag::Pause);
                }, 0.3f, "OpenPause");
            }
        } else {
            for (BoosterButton& b : boosters_) {
                if (!isTouched(b.button)) continue;
                TapEffect(b.button);
                TapSound();
                if (level_.useBooster) level_.useBooster(b.id);
                // One tap uses at most one booster, the first in the array if buttons overlap.
                break;
            }
        }
    }
    logTouchPoint();
}
