// A Host that records what the game asked of it, for tests and headless runs: which ads were
// shown, which rewarded videos were requested, every analytics event, vibrations. It answers
// nothing by itself; a test finishes or fails a video through Native::VideoDone()/VideoFail().
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bridge/Host.h"

class RecordingHost : public Host {
public:
    enum class Call {
        ShowBanner,
        HideBanner,
        Interstitial,
        RewardedVideo,
        Analytics,
        ExitPopup,
        Vibrate,
        CancelVibrate,
    };
    struct Record {
        Call call;
        std::string text;  // the analytics event
        int value = 0;     // the vibration duration
    };

    void showBanner() override { add({Call::ShowBanner, {}, 0}); }
    void hideBanner() override { add({Call::HideBanner, {}, 0}); }
    void showInterstitial() override { add({Call::Interstitial, {}, 0}); }
    void showRewardedVideo() override { add({Call::RewardedVideo, {}, 0}); }
    void analyticsEvent(const std::string& text) override { add({Call::Analytics, text, 0}); }
    void exitPopup() override { add({Call::ExitPopup, {}, 0}); }
    void vibrate(int duration) override { add({Call::Vibrate, {}, duration}); }
    void cancelVibrate() override { add({Call::CancelVibrate, {}, 0}); }

    // Every call in order, except that a run of identical banner calls (the kitchen hides the
    // banner every frame) is kept as one record; count() still counts each.
    const std::vector<Record>& calls() const { return calls_; }
    int count(Call c) const { return counts_[static_cast<size_t>(c)]; }
    // The analytics events, in the order sent.
    std::vector<std::string> analytics() const;
    // Whether the banner is showing after the calls so far.
    bool bannerShown() const { return bannerShown_; }
    void clear();

private:
    void add(Record r);

    std::vector<Record> calls_;
    std::array<int, 8> counts_{};
    bool bannerShown_ = false;
};

// Installs a fresh recording host as the game's host and returns it (the game owns it; it lives
// until the next host is installed).
RecordingHost& installRecordingHost();
