#include "app/NativeBridge.h"

#include <string>

#include "core/log.h"
#include "services/platform.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

namespace Native {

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

}  // namespace Native
