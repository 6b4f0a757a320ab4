package org.curbside.kitchen;

import android.app.Activity;

// The ad and analytics services the game asks for: banner, interstitial, rewarded videos and
// analytics events. The game relies on no result; a rewarded video and a banner report back
// through Reports, on any thread. KitchenActivity calls every method on the UI thread.
//
// No ad or analytics network is chosen yet: LoggingHostServices only logs. A real one is an
// implementation of this interface, set in KitchenActivity.createServices().
public interface HostServices {
    // How the services report back to the game (KitchenActivity forwards to the natives).
    interface Reports {
        // The rewarded video was watched to the end: the game pays the reward.
        void videoDone();
        // No video could be shown or it was cut short: the game says so and pays nothing.
        void videoFailed();
        // The banner finished loading (true), or could not load (false).
        void bannerLoaded(boolean loaded);
    }

    void start(Activity activity, Reports reports);
    void showBanner();
    void hideBanner();
    void showInterstitial();
    void showRewardedVideo();
    void logEvent(String event);
}
