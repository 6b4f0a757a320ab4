/*
 * Passes the game's requests for ads, analytics, the exit dialog and vibration straight to the
 * installed host, keeping no state beyond the stored reward flag.
 */
#include "app/CommonClass.h"

#include "app/Host.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

void CommonClass::ShowBannerAd() {
    host().showBanner();
}
void CommonClass::HideBannerAd() {
    host().hideBanner();
}
void CommonClass::FullAd() {
    host().showInterstitial();
}

// Saved before the host is asked, because VideoDone() reads this key to learn which flag to set.
void CommonClass::VideoAd(const std::string& rewardFlag) {
    saveString(StoreKey::VideoAds, rewardFlag);
    host().showRewardedVideo();
}

void CommonClass::FireBaseEventsCall(const std::string& event) {
    host().analyticsEvent(event);
}
void CommonClass::ExitPopup() {
    host().exitPopup();
}
void CommonClass::Vibrate(int duration) {
    host().vibrate(duration);
}
void CommonClass::CancelVibrate() {
    host().cancelVibrate();
}
