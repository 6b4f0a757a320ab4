package org.curbside.kitchen;

import android.app.Activity;
import android.util.Log;

// The services with no network behind them: every request is logged. With no video to show, a
// rewarded video reports failure at once, so the game tells the player none is available; the
// banner never loads, so the game keeps its full height.
public final class LoggingHostServices implements HostServices {
    private static final String TAG = "CurbsideHost";
    private Reports reports;

    @Override public void start(Activity activity, Reports reports) {
        this.reports = reports;
        Log.i(TAG, "host services: logging only, no ad or analytics network");
    }
    @Override public void showBanner() { Log.i(TAG, "showBanner"); }
    @Override public void hideBanner() { Log.i(TAG, "hideBanner"); }
    @Override public void showInterstitial() { Log.i(TAG, "showInterstitial"); }
    @Override public void showRewardedVideo() {
        Log.i(TAG, "showRewardedVideo: no video available");
        if (reports != null) reports.videoFailed();
    }
    @Override public void logEvent(String event) { Log.i(TAG, "event " + event); }
}
