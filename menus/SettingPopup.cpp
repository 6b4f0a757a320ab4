#include "menus/SettingPopup.h"

#include <algorithm>

#include "scene/sprite.h"
#include "screenkit/CommonEffects.h"
#include "screenkit/Sound.h"
#include "services/platform.h"
#include "shops/MenuKit.h"
#include "state/Globals.h"
#include "ui/slider.h"

using namespace stove;

SettingPopup* SettingPopup::create() {
    return createPopup<SettingPopup>();
}

void SettingPopup::PopupCreate() {
    panel_ = menuPicture(container_, "CommonPopup1.png", {572, 343});
    plate_ = menuPicture(container_, "CommonPopup_Title.png", {578, 542});
    createPopupTitle(plate_, "Settings", 50, 13);
    row_ = menuPicture(container_, "SP_PopupSound.png", {572, 390});
    icon_ = menuPicture(container_, "SP_MusicIcon.png", {450, 383});
    slider_ = Slider::create("SP_Progress.png", "SP_ProgressTop.png", "SP_Progress1.png");
    if (slider_) {
        // The bar starts far enough right of the speaker that the thumb, which overhangs the
        // bar's end by its half width, stays clear of the speaker at 0 %.
        slider_->setPosition(607, 383);
        // The launch volume (100, "full") shows as a full slider.
        slider_->setPercent(int(std::clamp(EffectVolume * 100.0f, 0.0f, 100.0f)));
        slider_->addEventListener(
            [](Slider* s, SliderEventType) { setSoundVolume(float(s->getPercent()) / 100.0f); });
        addChild(slider_);
    }
    moreApps_ = menuPicture(container_, "SP_MoreApp.png", {484, 267});
    rate_ = menuPicture(container_, "SP_RateUs.png", {648, 267});
    privacy_ = menuPicture(container_, "SP_PrivacyPolicyText.png", {564, 198});
    close_ = menuPicture(container_, "CommonCloseBTN.png", {784, 534});
}

void SettingPopup::PopupEnter() {
    // The icon stands in when the slider could not be created, so the entry list gets no null
    // slider.
    Node* slider = slider_ ? static_cast<Node*>(slider_) : icon_;
    playEntry({{panel_, 0.1f},
               {plate_, 0.3f},
               {row_, 0.4f},
               {icon_, 0.5f},
               {slider, 0.6f},
               {moreApps_, 0.9f},
               {rate_, 1.0f},
               {privacy_, 1.1f},
               {close_, 1.2f}});
}

void SettingPopup::onPopupTap() {
    // The links open at once: no sound, no squash, no lock.
    if (isTouched(moreApps_)) return platform().openUrl(kMoreAppsUrl);
    if (isTouched(rate_)) return platform().openUrl(kRateUsUrl);
    if (isTouched(privacy_)) return platform().openUrl(kPrivacyUrl);
    if (isTouched(close_)) closePopup(close_);
}
