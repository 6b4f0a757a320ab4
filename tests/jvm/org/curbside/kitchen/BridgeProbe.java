package org.curbside.kitchen;

// The game on the test harness, driven from the engine's thread (the thread that calls boot()).
final class BridgeProbe {
    static native void boot();
    static native void shutdown();
    static native void launch();
    static native void frame();
    static native boolean startLevel(int truck, int level);
    static native boolean levelPlaying();
    static native void requestVideo(String rewardFlag);
    static native void askHost(String method, int number);
    static native void analyticsBytes(byte[] text);
    static native boolean hasKey(String key);
    static native boolean readBool(String key);
    static native int readInt(String key);
    static native float readFloat(String key, float fallback);
    static native void writeString(String key, String value);
    static native boolean reopenStore();
    static native boolean clockPaused();
    static native double clockSeconds();
    static native float sceneScaleY();
    static native int messageBoxes();
    static native int messageBoxesOffThread();
    static native String lastMessageBox();
    static native boolean hostActivityFound();

    private BridgeProbe() {}
}
