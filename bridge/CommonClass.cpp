/*
 * Forwards screens' requests to the installed host and fits the running scene above a banner. The
 * store carries what must outlast a call: the awaited reward flag and the banner scale.
 */
#include "bridge/CommonClass.h"

#include "bridge/Host.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

namespace {
// Height left to a scene while a banner is shown under it.
constexpr float kBannerSceneScale = 0.85f;
}  // namespace

void CommonClass::ShowBannerAd() {
    host().showBanner();
}
void CommonClass::HideBannerAd() {
    host().hideBanner();
}
void CommonClass::FullAd() {
    host().showInterstitial();
}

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

// Without a running scene nothing is saved either. The scale is set, not multiplied, so repeated
// banner reports leave the scene at 0.85.
void CommonClass::scaleMyView() {
    stove::Scene* scene = stove::director().getRunningScene();
    if (!scene) return;
    saveFloat(StoreKey::AdScaleRatio, kBannerSceneScale);
    scene->setScaleY(kBannerSceneScale);
}
