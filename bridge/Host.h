// The host bridge, game to host: what the game asks of the activity or window that runs it
// (banner, interstitial and rewarded-video ads, analytics, the exit dialog, vibration).
// The Android host implements it with calls into its activity, the desktop host simulates it,
// the test harness records it. Every call returns nothing and the game relies on no result; a
// host that does not offer a service simply keeps the default, which does nothing. Results come
// back through the entry points of app/NativeBridge.h.
#pragma once

#include <memory>
#include <string>

class Host {
public:
    virtual ~Host() = default;

    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void showInterstitial() {}
    // Plays a rewarded video; the host answers later with VideoDone() or VideoFail().
    virtual void showRewardedVideo() {}
    virtual void analyticsEvent(const std::string& text) {}
    virtual void exitPopup() {}
    // The argument is passed on unchanged (the device reads it as milliseconds).
    virtual void vibrate(int duration) {}
    virtual void cancelVibrate() {}
};

// The installed host; a do-nothing host until one is installed, so calls are always safe.
Host& host();
// Installs a host (the game owns it from now on); nullptr puts back the do-nothing host.
void setHost(std::unique_ptr<Host> h);
