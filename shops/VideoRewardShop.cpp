#include "shops/VideoRewardShop.h"

#include "action/actions.h"
#include "bridge/CommonClass.h"
#include "scene/label.h"
#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "shops/MenuKit.h"
#include "state/SavedState.h"

using namespace stove;

// Only a reference is kept, so the offer must outlive the shop; update still reads it after the
// video.
VideoRewardShop::VideoRewardShop(const VideoRewardOffer& offer) : offer_(offer) {}

void VideoRewardShop::PopupCreate() {
    panel_ = menuPicture(container_, "CommonPopup2.png", {577, 326});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {593, 471});
    createPopupTitle(plate_, offer_.title, 50, 10);
    icon_ = menuPicture(container_, offer_.icon, {575, 380});
    // The amount: a white-outlined word with a yellow one of the same text on top.
    Label* outer =
        menuText(container_, offer_.amountText, {655, 360},
                 {.size = 70, .box = {89, 70}, .outline = {255, 255, 255, 255}, .outlineWidth = 6});
    // A child of the outer word, so the pair moves as one through amount_; the smaller size and
    // thinner outline leave a white rim showing.
    menuText(outer, offer_.amountText, middleOf(outer),
             {.size = 65,
              .box = {89, 65},
              .color = {255, 220, 0, 255},
              .outline = {117, 40, 12, 255},
              .outlineWidth = 2});
    amount_ = outer;
    offerLabel_ =
        menuText(container_, offer_.offerText, {575, 285},
                 {.size = 30, .box = {333, 81}, .color = {117, 40, 12, 255}, .bold = true});
    video_ = menuPicture(container_, "SS_FreePlay.png", {575, 192});
    Size vs = video_->getContentSize();
    AdIconEffect(menuPicture(video_, "CommonPopupAds.png", {-2, vs.height / 2}));
    menuText(video_, "Yes", {vs.width / 2 + 6, vs.height / 2},
             {.size = 44, .box = {108, 44}, .outline = {75, 39, 148, 255}, .outlineWidth = 2});
    close_ = menuPicture(container_, "CommonCloseBTN.png", {800, 467});
}

void VideoRewardShop::PopupEnter() {
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {icon_, 0.4f},
               {amount_, 0.5f},
               {offerLabel_, 0.6f},
               {video_, 0.7f},
               {close_, 0.8f}});
}

void VideoRewardShop::onPopupTap() {
    if (isTouched(close_)) return closePopup(close_);
    if (!pressed(video_)) return;
    CommonClass::VideoAd(offer_.rewardFlag);
    Touch_Method(1.0f);
    scheduleUpdate();
}

void VideoRewardShop::update(float) {
    if (!readBool(offer_.rewardFlag)) return;
    unscheduleUpdate();
    // Locked past the delayed credit, so the shop cannot close before it is paid. The flag stays
    // set until the credit, which clears it in the same commit: a game killed in between pays
    // the reward at the shop's next look instead of losing it.
    Touch_Method(1.5f);
    offer_.pay(icon_, this, offer_.amount,
               [flag = offer_.rewardFlag] { saveBool(flag, false); });
}
