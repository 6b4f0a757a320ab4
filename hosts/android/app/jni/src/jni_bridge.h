// The Android host's JNI bridge, library side. When the activity loads the game library,
// JNI_OnLoad registers the activity's five natives (Resume, Pause, VideoDone, VideoFail,
// ScaleMyView) and looks up, once, the host's classes and static methods, kept as global
// references. The natives may arrive on any of the activity's threads: each one is posted
// (app/NativeBridge.h) and carried out on the engine's thread at the start of its next frame.
// The other way, jniHost() is the Host (bridge/Host.h) that calls the activity's static methods;
// a class or method the activity lacks makes its call a no-op, and a Java exception thrown by
// the host is logged and cleared, never left pending for the game's next JNI call.
//
// The class paths are settings of the build: CURBSIDE_HOST_ACTIVITY_CLASS and
// CURBSIDE_DEVICE_SERVICES_CLASS (JNI form, "org/curbside/kitchen/KitchenActivity").
#pragma once

#include <memory>

#include "app/Game.h"

namespace android_host {

// The Host that forwards the game's requests to the activity. Calls come from the engine's
// thread; one that the JVM does not know yet is attached to it (as a daemon) on first use.
std::unique_ptr<Host> jniHost();

// Whether JNI_OnLoad found the host activity class; false before the library is loaded by a JVM.
bool hostActivityFound();

}  // namespace android_host
