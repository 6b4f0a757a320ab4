package org.curbside.kitchen;

import android.app.AlertDialog;
import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

// The game's activity: SDL's activity (it loads libSDL2.so and libmain.so and runs the game on
// its own thread) with the static methods the game's library calls and the natives through which
// the host reports back. The library calls the static methods on the engine's thread; each one
// hands its work to the UI thread and returns at once. The natives may be called on any thread:
// the library carries them out at the start of its next frame.
public class KitchenActivity extends SDLActivity {
    private static final String TAG = "CurbsideHost";

    // Implemented by libmain.so (registered when it loads).
    public static native void Resume();
    public static native void Pause();
    public static native void VideoDone();
    public static native void VideoFail();
    public static native void ScaleMyView(boolean loaded);

    private static volatile KitchenActivity current;
    private static HostServices services;

    // The ad and analytics services; a real network plugs in here.
    protected HostServices createServices() {
        return new LoggingHostServices();
    }

    @Override
    protected String[] getLibraries() {
        // The C++ runtime first: before Android 6 the loader does not find it by itself.
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        DeviceServices.attach(getApplicationContext());
        services = createServices();
        services.start(this, new HostServices.Reports() {
            @Override public void videoDone() { report(KitchenActivity::VideoDone); }
            @Override public void videoFailed() { report(KitchenActivity::VideoFail); }
            @Override public void bannerLoaded(boolean loaded) { report(() -> ScaleMyView(loaded)); }
        });
    }

    @Override
    protected void onPause() {
        super.onPause();
        report(KitchenActivity::Pause);
    }

    @Override
    protected void onResume() {
        super.onResume();
        report(KitchenActivity::Resume);
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    // A native call, skipped when the game's library could not be loaded.
    private static void report(Runnable call) {
        try {
            call.run();
        } catch (UnsatisfiedLinkError e) {
            Log.w(TAG, "the game's library is not loaded: " + e.getMessage());
        }
    }

    // Runs `work` on the UI thread with the services, if the activity is still there.
    private static void onUi(Runnable work) {
        KitchenActivity a = current;
        if (a != null && services != null) a.runOnUiThread(work);
    }

    // ---- Called by the game's library, on the engine's thread ----------------------------------

    public static void showAd() { onUi(() -> services.showBanner()); }
    public static void hideAd() { onUi(() -> services.hideBanner()); }
    public static void displayInterstitial() { onUi(() -> services.showInterstitial()); }
    public static void ShowRewardedVideo() { onUi(() -> services.showRewardedVideo()); }
    public static void FireBaseEventsCall(String event) {
        if (event != null) onUi(() -> services.logEvent(event));
    }

    public static void ExitPopup() {
        KitchenActivity a = current;
        if (a == null) return;
        a.runOnUiThread(() -> new AlertDialog.Builder(a)
                .setTitle(R.string.exit_title)
                .setMessage(R.string.exit_message)
                .setPositiveButton(R.string.exit_yes, (dialog, which) -> a.finish())
                .setNegativeButton(R.string.exit_no, null)
                .show());
    }
}
