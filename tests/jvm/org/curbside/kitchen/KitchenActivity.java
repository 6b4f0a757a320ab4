package org.curbside.kitchen;

import java.util.ArrayList;
import java.util.List;

// Stands in for the game's activity on a plain JVM: the same static methods the game calls and
// the same natives, recording every call the game makes (and the thread it came on).
public final class KitchenActivity {
    public static native void Resume();
    public static native void Pause();
    public static native void VideoDone();
    public static native void VideoFail();
    public static native void ScaleMyView(boolean loaded);

    private static final List<String> calls = new ArrayList<>();

    static synchronized void record(String call) {
        calls.add(call + "@" + Thread.currentThread().getName());
    }

    static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    public static void showAd() { record("showAd"); }
    public static void hideAd() { record("hideAd"); }
    public static void displayInterstitial() { record("displayInterstitial"); }
    public static void ShowRewardedVideo() { record("ShowRewardedVideo"); }
    public static void ExitPopup() { record("ExitPopup"); }

    // An analytics service that fails throws; the game must carry on.
    public static void FireBaseEventsCall(String event) {
        record("FireBaseEventsCall:" + event);
        if (event.startsWith("throw")) throw new IllegalStateException("analytics is down");
    }
}
