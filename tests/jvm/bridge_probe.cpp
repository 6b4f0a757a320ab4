// The native side of the JVM bridge test: the game on the test harness's null backends, driven
// from Java through org.curbside.kitchen.BridgeProbe. The Java thread that calls boot() is the
// engine's thread: it alone runs frames; every other thread may only call the activity's natives.
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/Game.h"
#include "app/NativeBridge.h"
#include "bridge/CommonClass.h"
#include "harness/harness.h"
#include "hosts/android/app/jni/src/jni_bridge.h"
#include "level/LevelView.h"
#include "runtime/director.h"
#include "scene/scene.h"
#include "services/key_value_store.h"
#include "services/platform.h"

namespace {

// Message boxes, and how many of them were shown on a thread other than the engine's.
class ThreadCheckingPlatform final : public stove::Platform {
public:
    explicit ThreadCheckingPlatform(std::thread::id engine) : engine_(engine) {}
    void messageBox(const std::string& title, const std::string& message) override {
        ++boxes;
        if (std::this_thread::get_id() != engine_) ++offThread;
        last = title + "|" + message;
    }
    std::atomic<int> boxes{0};
    std::atomic<int> offThread{0};
    std::string last;

private:
    std::thread::id engine_;
};

struct Probe {
    std::unique_ptr<harness::Harness> harness;
    ThreadCheckingPlatform* platform = nullptr;
    std::thread::id engine;
};
Probe probe;

std::string utf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The probe's own calls must come from the engine's thread; a test that breaks this is wrong.
bool onEngineThread(JNIEnv* env) {
    if (probe.harness && std::this_thread::get_id() == probe.engine) return true;
    jclass err = env->FindClass("java/lang/IllegalStateException");
    if (err) env->ThrowNew(err, "the probe runs only on the engine's thread, after boot()");
    return false;
}

}  // namespace

#define PROBE(ret, name) \
    extern "C" JNIEXPORT ret JNICALL Java_org_curbside_kitchen_BridgeProbe_##name

// The engine up on this thread with a fresh store and the activity as its host; no scene yet.
PROBE(void, boot)(JNIEnv*, jclass) {
    probe.harness.reset();
    probe.harness = std::make_unique<harness::Harness>();
    probe.engine = std::this_thread::get_id();
    auto platform = std::make_unique<ThreadCheckingPlatform>(probe.engine);
    probe.platform = platform.get();
    stove::setPlatform(std::move(platform));
    game::installHost(android_host::jniHost());
}

PROBE(void, shutdown)(JNIEnv* env, jclass) {
    if (!onEngineThread(env)) return;
    probe.platform = nullptr;
    probe.harness.reset();
}

// The game's launch: screen fit, banner keys reset, first-run state, the title scene.
PROBE(void, launch)(JNIEnv* env, jclass) {
    if (onEngineThread(env)) game::launch();
}

// One frame as the host runs it: the reports posted since the last frame, then the tick.
PROBE(void, frame)(JNIEnv* env, jclass) {
    if (!onEngineThread(env)) return;
    Native::runPosted();
    probe.harness->step(1);
}

PROBE(jboolean, startLevel)(JNIEnv* env, jclass, jint truck, jint level) {
    if (!onEngineThread(env)) return JNI_FALSE;
    return game::startLevel(truck, level, {.openLevel = true, .replaceRunning = true}) ? JNI_TRUE
                                                                                       : JNI_FALSE;
}

PROBE(jboolean, levelPlaying)(JNIEnv* env, jclass) {
    return onEngineThread(env) && game::LevelView::running().isPlaying() ? JNI_TRUE : JNI_FALSE;
}

// What a screen asks of the host.
PROBE(void, requestVideo)(JNIEnv* env, jclass, jstring flag) {
    if (onEngineThread(env)) CommonClass::VideoAd(utf8(env, flag));
}
PROBE(void, askHost)(JNIEnv* env, jclass, jstring what, jint number) {
    if (!onEngineThread(env)) return;
    const std::string w = utf8(env, what);
    if (w == "showAd") CommonClass::ShowBannerAd();
    if (w == "hideAd") CommonClass::HideBannerAd();
    if (w == "displayInterstitial") CommonClass::FullAd();
    if (w == "ExitPopup") CommonClass::ExitPopup();
    if (w == "vibrate") CommonClass::Vibrate(number);
    if (w == "cancelVibrate") CommonClass::CancelVibrate();
}
// An analytics event whose text is the given bytes, as they are (not necessarily UTF-8).
PROBE(void, analyticsBytes)(JNIEnv* env, jclass, jbyteArray bytes) {
    if (!onEngineThread(env)) return;
    jsize n = env->GetArrayLength(bytes);
    std::string text(static_cast<size_t>(n), '\0');
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(text.data()));
    CommonClass::FireBaseEventsCall(text);
}

// The store, as the game reads it.
PROBE(jboolean, hasKey)(JNIEnv* env, jclass, jstring key) {
    return onEngineThread(env) && stove::store().has(utf8(env, key)) ? JNI_TRUE : JNI_FALSE;
}
PROBE(jboolean, readBool)(JNIEnv* env, jclass, jstring key) {
    return onEngineThread(env) && stove::store().getBool(utf8(env, key)) ? JNI_TRUE : JNI_FALSE;
}
PROBE(jint, readInt)(JNIEnv* env, jclass, jstring key) {
    return onEngineThread(env) ? stove::store().getInt(utf8(env, key)) : 0;
}
PROBE(jfloat, readFloat)(JNIEnv* env, jclass, jstring key, jfloat fallback) {
    return onEngineThread(env) ? stove::store().getFloat(utf8(env, key), fallback) : fallback;
}
PROBE(void, writeString)(JNIEnv* env, jclass, jstring key, jstring value) {
    if (onEngineThread(env)) stove::store().setString(utf8(env, key), utf8(env, value));
}
// Closes the store and opens it again: true if it opened as it was, without setting anything
// aside as damaged.
PROBE(jboolean, reopenStore)(JNIEnv* env, jclass) {
    if (!onEngineThread(env)) return JNI_FALSE;
    std::string path = stove::store().path();
    stove::store().close();
    bool ok = stove::store().open(path) && stove::store().setAsidePath().empty();
    return ok ? JNI_TRUE : JNI_FALSE;
}

// The engine: its clock and the running scene.
PROBE(jboolean, clockPaused)(JNIEnv* env, jclass) {
    return onEngineThread(env) && stove::director().isPaused() ? JNI_TRUE : JNI_FALSE;
}
PROBE(jdouble, clockSeconds)(JNIEnv* env, jclass) {
    return onEngineThread(env) ? stove::director().getTotalTime() : 0.0;
}
// The running scene's vertical scale; 0 without a scene.
PROBE(jfloat, sceneScaleY)(JNIEnv* env, jclass) {
    if (!onEngineThread(env)) return 0.0f;
    stove::Scene* s = stove::director().getRunningScene();
    return s ? s->getScaleY() : 0.0f;
}

PROBE(jint, messageBoxes)(JNIEnv* env, jclass) {
    return onEngineThread(env) && probe.platform ? probe.platform->boxes.load() : -1;
}
PROBE(jint, messageBoxesOffThread)(JNIEnv* env, jclass) {
    return onEngineThread(env) && probe.platform ? probe.platform->offThread.load() : -1;
}
PROBE(jstring, lastMessageBox)(JNIEnv* env, jclass) {
    if (!onEngineThread(env) || !probe.platform) return nullptr;
    return env->NewStringUTF(probe.platform->last.c_str());
}

PROBE(jboolean, hostActivityFound)(JNIEnv*, jclass) {
    return android_host::hostActivityFound() ? JNI_TRUE : JNI_FALSE;
}
