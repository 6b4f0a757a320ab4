// The engine's services in one description, installed in one call and taken down in one call.
// Every field left at its zero value means the default, so a caller names only what it brings:
//
//     stove::ServicesDesc desc;
//     desc.renderer = std::make_unique<stove::SdlRenderer>(device);
//     desc.storePath = home + "/curbside.db";
//     desc.frameWidth = w;
//     desc.frameHeight = h;
//     stove::installServices(std::move(desc));
//     ... frames ...
//     stove::uninstallServices();
//
// Installing resets the director first (scenes, timers, actions, queued input), so one install
// after another starts from the same place; it is how the test harness begins every case.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/audio_backend.h"
#include "backend/font_backend.h"
#include "backend/renderer.h"
#include "backend/texture.h"
#include "core/log.h"
#include "services/platform.h"

namespace stove {

struct ServicesDesc {
    // nullptr: the null renderer (frames are built into the draw list, nothing reaches a screen).
    std::unique_ptr<Renderer> renderer;
    // Nobody watches: ticks build no draw list and hand the renderer nothing.
    bool undrawn = false;
    // nullptr: the headless loader, knowing the pictures' sizes from `manifestDir` (none when
    // that is empty too).
    std::unique_ptr<ImageLoader> imageLoader;
    std::string manifestDir;
    // Empty: the asset root stays where it is (the working folder until someone sets it).
    std::string assetRoot;
    // nullptr: the stand-in font metrics, nothing drawn.
    std::unique_ptr<FontBackend> fonts;
    // nullptr: silence.
    std::unique_ptr<AudioBackend> audio;
    // Empty: a store in memory, gone with the process.
    std::string storePath;
    // The file at storePath is opened when the game first reads or writes the store, or when the
    // host calls store().openNow() (a host whose first frame must not wait for the save).
    bool storeOpensLater = false;
    // With storeOpensLater: the save's lock is taken at once all the same, so that a second game
    // on it is known before the first frame (KeyValueStore::openLaterLocked).
    bool storeLockedAtOnce = false;
    // nullptr: message boxes and web addresses only logged; the system's clock.
    std::unique_ptr<Platform> platform;
    std::unique_ptr<WallClock> wallClock;
    // Empty: log lines go to stderr.
    LogSink logSink;
    // None: seeded from the system.
    std::optional<uint32_t> seed;
    // The window's drawable size in pixels; 0 leaves the director's as it is.
    int frameWidth = 0;
    int frameHeight = 0;
    // The logical resolution; 0 leaves it to the game's screen fit.
    float logicalWidth = 0.0f;
    float logicalHeight = 0.0f;
};

// Installs every service of the description, in the order the engine needs them (log first, so
// that what the others report is caught; the store last but one, the random seed last). False
// when the store could not be opened at `storePath` (the engine then runs on one in memory);
// true when it opens later.
bool installServices(ServicesDesc desc);

// Takes every service down again, the reverse way: the scenes first (they hold textures and
// sounds and may write to the store as they leave), then the backends, the platform and the
// clock, then the store (flushed and closed) and the log sink. What is left are the defaults a
// fresh process has. Safe to call twice, or without an install.
void uninstallServices();

}  // namespace stove
