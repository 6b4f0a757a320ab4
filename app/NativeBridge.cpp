#include "app/NativeBridge.h"

#include <string>

#include "bridge/CommonClass.h"
#include "core/log.h"
#include "runtime/director.h"
#include "services/platform.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

namespace Native {

void Pause() {
    stove::director().pause();
}
void Resume() {
    stove::director().resume();
}

void VideoDone() {
    std::string flag = readString(StoreKey::VideoAds);
    // "VideoAds" comes from the store, so it may hold anything: only a reward flag may be set,
    // never a wallet or progress key that happens to be named there.
    for (const char* reward : StoreKey::RewardFlags) {
        if (flag == reward) {
            saveBool(flag, true);
            return;
        }
    }
    stove::log("video done with no reward waiting (\"%s\")", flag.c_str());
}

void VideoFail() {
    stove::platform().messageBox("", "Video Ads not available!");
}

void ScaleMyView(bool loaded) {
    if (!loaded) return;
    saveBool(StoreKey::isAdLoaded, true);
    CommonClass::scaleMyView();
}

}  // namespace Native
