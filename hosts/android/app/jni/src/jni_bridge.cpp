#include "jni_bridge.h"

#include <jni.h>
#ifdef __ANDROID__
#include <android/log.h>
#endif

#include <cstdint>
#include <string>

#include "app/Game.h"
#include "core/log.h"

#ifndef CURBSIDE_HOST_ACTIVITY_CLASS
#define CURBSIDE_HOST_ACTIVITY_CLASS "org/curbside/kitchen/KitchenActivity"
#endif
#ifndef CURBSIDE_DEVICE_SERVICES_CLASS
#define CURBSIDE_DEVICE_SERVICES_CLASS "org/curbside/kitchen/DeviceServices"
#endif

namespace android_host {

namespace {

enum class Owner { Activity, DeviceServices };
constexpr int kOwners = 2;
constexpr const char* kOwnerClasses[kOwners] = {CURBSIDE_HOST_ACTIVITY_CLASS,
                                                CURBSIDE_DEVICE_SERVICES_CLASS};

// The host's static methods the game calls, in the order of HostMethod.
enum class HostMethod {
    ShowAd,
    HideAd,
    DisplayInterstitial,
    ShowRewardedVideo,
    FireBaseEventsCall,
    ExitPopup,
    Vibrate,
    CancelVibrate,
};
struct MethodSpec {
    Owner owner;
    const char* name;
    const char* signature;
};
constexpr MethodSpec kMethods[] = {
    {Owner::Activity, "showAd", "()V"},
    {Owner::Activity, "hideAd", "()V"},
    {Owner::Activity, "displayInterstitial", "()V"},
    {Owner::Activity, "ShowRewardedVideo", "()V"},
    {Owner::Activity, "FireBaseEventsCall", "(Ljava/lang/String;)V"},
    {Owner::Activity, "ExitPopup", "()V"},
    {Owner::DeviceServices, "vibrate", "(I)V"},
    {Owner::DeviceServices, "cancelVibrate", "()V"},
};
constexpr int kMethodCount = sizeof(kMethods) / sizeof(kMethods[0]);

// Looked up once, in JNI_OnLoad, on the thread that loads the library (the only one whose class
// loader sees the app's classes); read-only afterwards.
struct Cache {
    JavaVM* vm = nullptr;
    jclass classes[kOwners] = {};
    jmethodID methods[kMethodCount] = {};
};
Cache cache;

// Clears a pending Java exception, printing it (to stderr) and logging `what` threw it.
void clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    stove::log("host: %s threw a Java exception (cleared)", what);
}

// Clears the exception of a failed lookup (NoClassDefFoundError, NoSuchMethodError); the log
// line says what is missing.
void clearLookupFailure(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

// Detaches a thread the bridge attached, when the thread ends.
struct AttachedThread {
    bool attached = false;
    ~AttachedThread() {
        if (attached && cache.vm) cache.vm->DetachCurrentThread();
    }
};

JNIEnv* threadEnv() {
    if (!cache.vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = cache.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    if (cache.vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (cache.vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
#endif
    thread_local AttachedThread attachment;
    attachment.attached = true;
    return env;
}

// A Java string of UTF-8 text. JNI's NewStringUTF wants "modified" UTF-8 and misreads anything
// else, so the text goes in as UTF-16; a malformed byte becomes U+FFFD.
jstring javaString(JNIEnv* env, const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // Bytes after the first: 0 to 3, or -1 for a byte no character starts with.
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        char32_t cp = ok ? c & (0x7F >> extra) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return env->NewString(reinterpret_cast<const jchar*>(out.data()),
                          static_cast<jsize>(out.size()));
}

// The one way into the host: calls a static void method with at most one argument (an int, or
// a text). A class or method the host lacks makes the call a no-op.
void callHost(HostMethod which, jint number = 0, const std::string* text = nullptr) {
    const int m = static_cast<int>(which);
    const MethodSpec& spec = kMethods[m];
    jclass owner = cache.classes[static_cast<int>(spec.owner)];
    jmethodID method = cache.methods[m];
    if (!owner || !method) return;
    JNIEnv* env = threadEnv();
    if (!env) return;
    // Something earlier on this thread may have left an exception pending; no JNI call may run
    // over one.
    clearException(env, "an earlier call");
    jstring s = nullptr;
    if (text) {
        s = javaString(env, *text);
        if (!s) {
            clearException(env, spec.name);
            return;
        }
        env->CallStaticVoidMethod(owner, method, s);
    } else if (spec.signature[1] == 'I') {
        env->CallStaticVoidMethod(owner, method, number);
    } else {
        env->CallStaticVoidMethod(owner, method);
    }
    clearException(env, spec.name);
    if (s) env->DeleteLocalRef(s);
}

class JniHost final : public Host {
public:
    void showBanner() override { callHost(HostMethod::ShowAd); }
    void hideBanner() override { callHost(HostMethod::HideAd); }
    void showInterstitial() override { callHost(HostMethod::DisplayInterstitial); }
    void showRewardedVideo() override { callHost(HostMethod::ShowRewardedVideo); }
    void analyticsEvent(const std::string& text) override {
        callHost(HostMethod::FireBaseEventsCall, 0, &text);
    }
    void exitPopup() override { callHost(HostMethod::ExitPopup); }
    void vibrate(int duration) override { callHost(HostMethod::Vibrate, duration); }
    void cancelVibrate() override { callHost(HostMethod::CancelVibrate); }
};

// The activity's natives: each only posts its report for the engine's thread.
void JNICALL nativeResume(JNIEnv*, jclass) {
    Native::post(Native::Call::Resume);
}
void JNICALL nativePause(JNIEnv*, jclass) {
    Native::post(Native::Call::Pause);
}
void JNICALL nativeVideoDone(JNIEnv*, jclass) {
    Native::post(Native::Call::VideoDone);
}
void JNICALL nativeVideoFail(JNIEnv*, jclass) {
    Native::post(Native::Call::VideoFail);
}
void JNICALL nativeScaleMyView(JNIEnv*, jclass, jboolean loaded) {
    Native::post(loaded ? Native::Call::BannerLoaded : Native::Call::BannerNotLoaded);
}

void lookUpHost(JNIEnv* env) {
    for (int o = 0; o < kOwners; ++o) {
        jclass local = env->FindClass(kOwnerClasses[o]);
        if (!local) {
            clearLookupFailure(env);
            stove::log("host: no class %s; its calls do nothing", kOwnerClasses[o]);
            continue;
        }
        cache.classes[o] = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    }
    for (int m = 0; m < kMethodCount; ++m) {
        jclass owner = cache.classes[static_cast<int>(kMethods[m].owner)];
        if (!owner) continue;
        cache.methods[m] = env->GetStaticMethodID(owner, kMethods[m].name, kMethods[m].signature);
        if (!cache.methods[m]) {
            clearLookupFailure(env);
            stove::log("host: no static method %s%s; its calls do nothing", kMethods[m].name,
                       kMethods[m].signature);
        }
    }
}

// One at a time: a host that leaves out one native still gets the others.
void registerNatives(JNIEnv* env) {
    jclass activity = cache.classes[static_cast<int>(Owner::Activity)];
    if (!activity) return;
    const JNINativeMethod natives[] = {
        {const_cast<char*>("Resume"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(nativeResume)},
        {const_cast<char*>("Pause"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(nativePause)},
        {const_cast<char*>("VideoDone"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(nativeVideoDone)},
        {const_cast<char*>("VideoFail"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(nativeVideoFail)},
        {const_cast<char*>("ScaleMyView"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(nativeScaleMyView)},
    };
    for (const JNINativeMethod& n : natives) {
        if (env->RegisterNatives(activity, &n, 1) != JNI_OK) {
            clearLookupFailure(env);
            stove::log("host: the activity declares no native %s%s", n.name, n.signature);
        }
    }
}

}  // namespace

std::unique_ptr<Host> jniHost() {
    return std::make_unique<JniHost>();
}

bool hostActivityFound() {
    return cache.classes[static_cast<int>(Owner::Activity)] != nullptr;
}

}  // namespace android_host

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    using namespace android_host;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    cache.vm = vm;
#ifdef __ANDROID__
    // Nothing reads a phone's stderr: the game's log goes to logcat, tag "stove".
    stove::setLogSink([](const std::string& line) {
        __android_log_print(ANDROID_LOG_DEBUG, "stove", "%s", line.c_str());
    });
#endif
    lookUpHost(env);
    registerNatives(env);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    using namespace android_host;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    for (jclass& c : cache.classes) {
        if (c) env->DeleteGlobalRef(c);
        c = nullptr;
    }
    for (jmethodID& m : cache.methods) m = nullptr;
    cache.vm = nullptr;
}
