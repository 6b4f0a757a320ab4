// The game's side of the host bridge: what screens ask of the host (ads, rewarded videos,
// analytics, vibration, the exit dialog), all forwarded to the installed Host (bridge/Host.h).
//
// Rewarded videos: VideoAd(flag) remembers which screen asked (the store key "VideoAds") and
// plays a video; when the host reports it finished, VideoDone() (app/NativeBridge.h) sets that
// reward flag to true in the store. The asking screen polls its flag every frame, sets it back
// to false and pays. A flag set while its screen is closed (or the game is in the background,
// or just before the process ends) is paid the next time the screen runs its check.
#pragma once

#include <string>

class CommonClass {
public:
    static void ShowBannerAd();
    static void HideBannerAd();
    // Interstitial ad.
    static void FullAd();
    // Plays a rewarded video for the screen whose reward flag is rewardFlag ("CoinShop", ...).
    // Only the latest request is paid: a new request replaces one still pending.
    static void VideoAd(const std::string& rewardFlag);
    static void FireBaseEventsCall(const std::string& event);
    static void ExitPopup();
    static void Vibrate(int duration);
    static void CancelVibrate();
    // Squeezes the running scene for a banner, as a loaded banner does, without marking the
    // banner as loaded.
    static void scaleMyView();
};
