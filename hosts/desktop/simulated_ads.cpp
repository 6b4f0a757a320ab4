#include "simulated_ads.h"

#include <cmath>

namespace desktop {

namespace {
// Frame steps (1/60 s) do not add up to whole seconds exactly; a timer this close to zero is done.
constexpr double kEpsilon = 1e-6;
}  // namespace

void SimulatedAds::showBanner() {
    if (bannerShown_) return;
    bannerShown_ = true;
    // A banner reports "loaded" once per run, like an ad view that keeps its ad.
    if (!bannerReported_) bannerLoadLeft_ = kBannerLoadSeconds;
}

void SimulatedAds::hideBanner() {
    bannerShown_ = false;
    bannerLoadLeft_ = 0.0;
}

void SimulatedAds::showInterstitial() {
    if (coversGame()) return;
    interstitialLeft_ = kInterstitialSeconds;
}

void SimulatedAds::showRewardedVideo() {
    // A second request while one plays is ignored: the phone shows one video at a time.
    if (coversGame()) return;
    videoFailing_ = videosFail_;
    videoLength_ = videoFailing_ ? kVideoFailSeconds : kVideoSeconds;
    videoLeft_ = videoLength_;
}

void SimulatedAds::answerVideo(bool watched) {
    videoLeft_ = 0.0;
    setCovered();
    auto& report = watched ? reports_.videoDone : reports_.videoFailed;
    if (report) report();
}

void SimulatedAds::setCovered() {
    bool now = coversGame();
    if (now != wasCovered_) {
        wasCovered_ = now;
        if (reports_.covered) reports_.covered(now);
    }
}

void SimulatedAds::update(double seconds) {
    setCovered();
    if (bannerLoadLeft_ > 0.0) {
        bannerLoadLeft_ -= seconds;
        if (bannerLoadLeft_ <= kEpsilon) {
            bannerLoadLeft_ = 0.0;
            bannerReported_ = true;
            if (reports_.bannerLoaded) reports_.bannerLoaded();
        }
    }
    if (interstitialLeft_ > 0.0) {
        interstitialLeft_ -= seconds;
        if (interstitialLeft_ <= kEpsilon) interstitialLeft_ = 0.0;
    }
    if (videoLeft_ > 0.0) {
        videoLeft_ -= seconds;
        if (videoLeft_ <= kEpsilon) {
            videoLeft_ = 0.0;
            // Uncover first: the result reaches a game that is running again.
            setCovered();
            auto& report = videoFailing_ ? reports_.videoFailed : reports_.videoDone;
            if (report) report();
        }
    }
    setCovered();
}

int SimulatedAds::videoSecondsLeft() const {
    return static_cast<int>(std::ceil(videoLeft_ - kEpsilon));
}

double SimulatedAds::videoProgress() const {
    return videoLength_ > 0.0 ? 1.0 - videoLeft_ / videoLength_ : 0.0;
}

}  // namespace desktop
