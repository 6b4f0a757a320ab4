// What the desktop host shows in place of a phone's advertising: a banner strip, an interstitial
// that closes itself, and a rewarded video with a visible countdown that then reports done (or
// fails, when the host was started with --video-fails). Pure timing logic on host time, which
// keeps running while the game's clock is paused; ad_overlay draws it.
#pragma once

#include <functional>

namespace desktop {

class SimulatedAds {
public:
    static constexpr double kBannerLoadSeconds = 0.5;
    static constexpr double kInterstitialSeconds = 2.5;
    static constexpr double kVideoSeconds = 5.0;
    static constexpr double kVideoFailSeconds = 1.0;

    struct Reports {
        std::function<void()> bannerLoaded;
        std::function<void()> videoDone;
        std::function<void()> videoFailed;
        // A full-screen ad opened or closed (the game is covered: it pauses, as on a phone).
        std::function<void(bool covered)> covered;
    };

    SimulatedAds(Reports reports, bool videosFail)
        : reports_(std::move(reports)), videosFail_(videosFail) {}

    void showBanner();
    void hideBanner();
    void showInterstitial();
    void showRewardedVideo();

    // Answers the rewarded video now (an input script's video-done or video-fail): a video that
    // plays closes first, so the answer reaches a game that runs again. With none playing the
    // answer still goes to the game, as a late answer from a phone's ad service would.
    void answerVideo(bool watched);

    // Advances host time; reports fire from here, never from inside a show call, so the game
    // never re-enters itself.
    void update(double seconds);

    bool bannerVisible() const { return bannerShown_; }
    bool interstitialOpen() const { return interstitialLeft_ > 0.0; }
    bool videoOpen() const { return videoLeft_ > 0.0; }
    bool videoWillFail() const { return videoFailing_; }
    // Whole seconds left on the video's countdown (rounded up).
    int videoSecondsLeft() const;
    double videoProgress() const;
    double interstitialLeft() const { return interstitialLeft_; }
    // While a full-screen ad is open the game takes no input.
    bool coversGame() const { return interstitialOpen() || videoOpen(); }

private:
    void setCovered();

    Reports reports_;
    bool videosFail_;
    bool bannerShown_ = false;
    bool bannerReported_ = false;
    double bannerLoadLeft_ = 0.0;
    double interstitialLeft_ = 0.0;
    double videoLeft_ = 0.0;
    double videoLength_ = 0.0;
    bool videoFailing_ = false;
    bool wasCovered_ = false;
};

}  // namespace desktop
