/*
 * Moves the owned services out of one description into their engine-wide holders, and later hands
 * them back by passing nullptr. Both directions reset the director before the renderer, loaders
 * and backends are replaced, so scenes of an earlier install end while what they were using is
 * still there. Opening the store at once is the one step whose result the caller gets back.
 */
#include "runtime/services_desc.h"

#include "core/random.h"
#include "runtime/director.h"
#include "services/audio.h"
#include "services/file_system.h"
#include "services/font_cache.h"
#include "services/key_value_store.h"
#include "services/null_image_loader.h"
#include "services/texture_cache.h"

namespace stove {

bool installServices(ServicesDesc desc) {
    setLogSink(std::move(desc.logSink));
    Director& d = director();
    d.reset();
    // Both sides must be positive; a width alone changes nothing.
    if (desc.frameWidth > 0 && desc.frameHeight > 0)
        d.setFrameSize(desc.frameWidth, desc.frameHeight);
    if (desc.logicalWidth > 0.0f && desc.logicalHeight > 0.0f)
        d.setLogicalSize(desc.logicalWidth, desc.logicalHeight);
    d.setRenderer(std::move(desc.renderer));
    if (desc.undrawn) d.setDrawing(false);
    if (!desc.assetRoot.empty()) setAssetRoot(desc.assetRoot);
    textureCache().setLoader(desc.imageLoader
                                 ? std::move(desc.imageLoader)
                                 : std::make_unique<NullImageLoader>(desc.manifestDir));
    fontCache().setBackend(std::move(desc.fonts));
    audio().setBackend(std::move(desc.audio));
    setPlatform(std::move(desc.platform));
    setWallClock(std::move(desc.wallClock));
    const std::string storePath = desc.storePath.empty() ? ":memory:" : desc.storePath;
    bool opened = true;
    // storeLockedAtOnce counts only together with storeOpensLater; alone it falls through to the
    // plain open below.
    if (desc.storeOpensLater && desc.storeLockedAtOnce) {
        store().openLaterLocked(storePath);
    } else if (desc.storeOpensLater) {
        store().openLater(storePath);
    } else {
        opened = store().open(storePath);
    }
    // This tests whether a seed was given, not its value, so a seed of 0 is used as it is.
    if (desc.seed) {
        random().seed(*desc.seed);
    } else {
        random().seedFromSystem();
    }
    return opened;
}

void uninstallServices() {
    director().reset();
    audio().setBackend(nullptr);
    textureCache().setLoader(nullptr);
    fontCache().setBackend(nullptr);
    director().setRenderer(nullptr);
    setPlatform(nullptr);
    setWallClock(nullptr);
    store().close();
    // Last, so that the sink is still there while the store closes.
    setLogSink(nullptr);
}

}  // namespace stove
