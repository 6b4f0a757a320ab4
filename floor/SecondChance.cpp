/*
 * Offers to continue a lost level and carries out the answer. The fail reason picks one offer,
 * which both halves of the popup show: the left is paid with a booster from the stock, the right
 * by watching an ad. Either way ends in continueLevel, which raises the level's limit and then
 * resumes play, while the close button reports the level as lost instead. The ad's outcome comes
 * back through a saved flag that is polled after the tap, so the two sides share no direct call.
 */
#include "floor/SecondChance.h"

#include <algorithm>
#include <cstdio>

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "content/LevelSetup.h"
#include "floor/LevelResultPopup.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "shops/AlertMessage.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

using namespace stove;

namespace {

constexpr const char* kVideoFlag = StoreKey::SecondChanceVideo;

// One row ties together the booster that is spent, the picture and text shown, and the amount
// added to the second goal value. The number in the text and the bonus are separate, so a change
// to one needs the same change to the other.
struct Offer {
    int booster;
    int icon;  // goal type whose picture stands for the offer
    const char* text;
    int secondGoalBonus;
};

// What each failure offers, by the booster that repairs it.
constexpr Offer kOffers[] = {
    {BoosterId::ExtraChance, 3, "Wanna get second chance!", 0},
    {BoosterId::MoreCustomer, 3, "Add 3 More Customer!", 3},
    {BoosterId::ExtraTime, 5, "Add 30 Sec Time!", 30},
};

// Takes a booster id, since fail reasons use the same numbers. It serves twice: with the raw fail
// reason while the popup is built, and with the settled offer when the bonus is looked up.
const Offer& offerFor(int failReason) {
    for (const Offer& o : kOffers)
        if (o.booster == failReason) return o;
    // A level ends with a fail reason always set; without one, the plainest offer.
    return kOffers[0];
}

Label* offerLabel(Node* parent, const std::string& text, Vec2 at, float size, Size box) {
    Label* l =
        createLabel(parent, text, "ARLRDBD.TTF", at, size, box, Color4B(153, 77, 44, 255), 1);
    l->enableBold();
    return l;
}

void setIcon(Sprite* icon, int goalType) {
    if (icon) icon->setTexture(getGoalImageName(goalType));
}

}  // namespace

SecondChance* SecondChance::create(SecondChanceLink level) {
    return createPopup<SecondChance>(std::move(level));
}

SecondChance::SecondChance(SecondChanceLink level)
    : PopupLayer(Options{.form = Form::B}), level_(std::move(level)) {}

void SecondChance::PopupCreate() {
    panel_ = placedSprite(container_, "CommonPopup2.png", Vec2(577, 326));
    // The other pieces are placed on the container, not on the panel, so this uneven scale
    // stretches the background alone.
    panel_->setScale(1.45f, 1.1f);
    plate_ = placedSprite(container_, "CommonPopup_Title.png", Vec2(587, 479));
    if (Label* title = createLabel(
            plate_, "Second Chance", "ARLRDBD.TTF",
            Vec2(plate_->getContentSize().width / 2, plate_->getContentSize().height / 2), 44,
            Size(225, 44), Color4B(255, 236, 211, 255), 1))
        title->enableOutline(Color4B(153, 36, 14, 255), 3);
    divider_ = placedSprite(container_, "SS_Line.png", Vec2(577, 322));
    divider_->setScaleY(3.2f);

    // Built as the timed level's offer, then set from the fail reason.
    boosterIcon_ = placedSprite(container_, getGoalImageName(5), Vec2(437, 380));
    boosterOffer_ = offerLabel(container_, "Add 30 Sec Time!", Vec2(445, 314), 35, Size(232, 35));
    stock_ = offerLabel(container_, "You have 0 Booster", Vec2(445, 275), 30, Size(232, 30));
    use_ = placedSprite(container_, "SS_Play.png", Vec2(438, 210));
    if (Label* yes =
            createLabel(use_, "Yes", "ARLRDBD.TTF",
                        Vec2(use_->getContentSize().width / 2, use_->getContentSize().height / 2),
                        36, Size(120, 36), Color4B(255, 255, 255, 255), 1))
        yes->enableOutline(Color4B(133, 50, 66, 255), 2);

    videoIcon_ = placedSprite(container_, getGoalImageName(5), Vec2(719, 380));
    videoOffer_ = offerLabel(container_, "Add 30 Sec Time!", Vec2(722, 301), 35, Size(232, 35));
    video_ = placedSprite(container_, "SS_FreePlay.png", Vec2(718, 210));
    const Size vs = video_->getContentSize();
    if (Sprite* badge = Sprite::create("CommonPopupAds.png")) {
        // Centred just outside the button's left edge, so the badge straddles it. As a child of
        // the button it also moves with it.
        badge->setPosition(-2, vs.height / 2);
        video_->addChild(badge);
        AdIconEffect(badge);
    }
    if (Label* free = createLabel(video_, "Watch Ad To Get Free", "ARLRDBD.TTF",
                                  Vec2(vs.width / 2 + 6, vs.height / 2), 44, Size(108, 44),
                                  Color4B(255, 255, 255, 255), 1))
        free->enableOutline(Color4B(75, 39, 148, 255), 2);
    close_ = placedSprite(container_, "CommonCloseBTN.png", Vec2(882, 471));

    // The order matters: the reason is matched to a row, then offer_ takes that row's booster, and
    // only then is the stock read, since showStock counts whatever offer_ names. For an unknown
    // reason this makes the stock shown, the booster spent and the bonus all belong to the
    // fallback row. For ExtraTime both halves get picture 5 and the 30-second text.
    offer_ = getFailReason();
    const Offer& o = offerFor(offer_);
    offer_ = o.booster;
    setIcon(boosterIcon_, o.icon);
    setIcon(videoIcon_, o.icon);
    boosterOffer_->setString(o.text);
    videoOffer_->setString(o.text);
    showStock();
}

void SecondChance::showStock() {
    const int stock = getBoosterCounter(offer_);
    char text[48];
    // A negative stock is shown as 0. The buffer has room to spare: the fixed words take 17
    // characters and the largest int 10 digits, 28 bytes with the terminator.
    std::snprintf(text, sizeof text, "You have %d Booster", std::max(stock, 0));
    stock_->setString(text);
}

void SecondChance::PopupEnter() {
    // Button captions and the ad badge are children of their buttons, so only the buttons are
    // listed.
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {boosterIcon_, 0.4f},
               {divider_, 0.5f},
               {videoIcon_, 0.6f},
               {boosterOffer_, 0.7f},
               {videoOffer_, 0.8f},
               {stock_, 0.9f},
               {use_, 1.0f},
               {video_, 1.1f},
               {close_, 1.2f}});
}

void SecondChance::onPopupTap() {
    if (isTouched(use_)) {
        TapEffect(use_);
        TapSound();
        Touch_Method(1.0f);
        // Reads the stock afresh instead of trusting the text on screen. The booster is taken
        // before the level continues; with none left, the popup stays open and the alert appears
        // over it.
        if (getBoosterCounter(offer_) > 0) {
            DECBooster(offer_, 1);
            continueLevel();
        } else {
            // Boosters bought through the alert's shop show in the stock text once it closes.
            AlertMessage::show(this, "You don't have enough booster!", false, false, false, true,
                               [this] { showStock(); });
        }
    } else if (isTouched(video_)) {
        TapEffect(video_);
        TapSound();
        CommonClass::VideoAd(kVideoFlag);
        // Polls the same key that was handed to the ad call. While the flag stays false the popup
        // just waits, and no bonus is given.
        schedule([this](float dt) { AfterWatchAdCallBack(dt); }, 0.0f, "AfterWatchAdCallBack");
    } else if (isTouched(close_)) {
        TapSound();
        TapEffect(close_);
        Touch_Method(2.0f);
        runAction(Sequence::create(
            DelayTime::create(0.4f), CallFunc::create([this] {
                // The lost callback runs before the popup is removed, because the popup holds the
                // link it is called through.
                if (level_.levelLost) level_.levelLost();
                removeFromParent();
            })));
    }
}

void SecondChance::AfterWatchAdCallBack(float) {
    if (!readBool(kVideoFlag)) return;
    // The flag is used up at once. Left true, it would let a later tap on the ad button pass at
    // its first check. Stopping the poll as well means one watched ad leads to one call of
    // continueLevel.
    saveBool(kVideoFlag, false);
    unschedule("AfterWatchAdCallBack");
    Touch_Method(1.0f);
    continueLevel();
}

// Shared end of both ways to pay; the caller has already taken the booster or confirmed the ad.
void SecondChance::continueLevel() {
    const int bonus = offerFor(offer_).secondGoalBonus;
    // The raised value must be in place before resumePlay, since the level reads its goal values
    // again after a second chance. With ExtraTime a second value of 60 becomes 90, with
    // MoreCustomer 12 becomes 15, and ExtraChance adds 0. A level with fewer than two goal values
    // has nothing to raise and simply resumes.
    if (LevelGoalValue.size() >= 2) LevelGoalValue[1] += bonus;
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                   if (level_.resumePlay) level_.resumePlay();
                                   removeFromParent();
                               })));
}
