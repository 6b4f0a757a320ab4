// The game as its hosts and tools see it: boot, the frame entry (frame, touch, key, lifecycle,
// resize), starting a level, and a read-only view of the level being played. Calls from the host
// activity (pause, resume, rewarded-video results, a loaded banner) go through app/NativeBridge.h
// and what the game asks of its host through the Host interface of bridge/Host.h, both included
// here. Nothing else of the game is a host's to include (layers.txt).
//
// A host is a short main: it fills one description of the engine's services, installs it with
// its Host in one call, launches, and then calls frame() from its loop (or from the loop
// callback its platform calls it back on), passing input through touch() and key():
//
//     stove::ServicesDesc desc;            // zero fields are the defaults
//     desc.renderer = ...; desc.storePath = ...; desc.frameWidth = w; desc.frameHeight = h;
//     game::install(std::move(desc), std::make_unique<MyHost>());
//     game::launch();
//     while (running) game::frame(dt);     // or: loopCallback = [] { game::frame(dt); }
//     game::uninstall();
//
// Everything here runs on one thread, the engine's, and nothing here starts a thread, waits for
// one or blocks: a frame is one step of game time and returns, so a host whose platform owns
// the loop (a browser's animation frames) calls frame() once per callback. The one lock taken
// (the queue of Native::post) is never held across a call into the game, and a build without
// threads may make it a no-op.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/NativeBridge.h"
#include "bridge/Host.h"
#include "level/LevelView.h"
#include "runtime/event_dispatcher.h"
#include "runtime/services_desc.h"

namespace game {

// Asked for before the rendering surface is created.
struct SurfaceAttributes {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamples = 0;
};
SurfaceAttributes surfaceAttributes();

// ---- Boot ----------------------------------------------------------------------------------------

// Installs the engine's services from the description (stove::installServices), puts the
// process-wide game variables at their start values and makes `host` the game's host (nullptr
// for none). False only when not even a store in memory could be made.
bool install(stove::ServicesDesc services, std::unique_ptr<Host> host);
// The way back: the host goes, then the engine's services (scenes first, the store flushed and
// closed last). Safe to call twice.
void uninstall();
// The services the host offers (the game owns it from now on); nullptr for none. install() does
// this already; a host whose services change later calls it again.
void installHost(std::unique_ptr<Host> host);
struct LaunchOptions {
    // Build and run the title scene. A host that goes straight into a level leaves it out (and
    // calls showTitle() should the level not start).
    bool title = true;
};
// Once the engine's services are up and the window's frame size is set: the start-up hook, the
// screen fit, first-run seeding of the saved state, and the title scene.
void launch(LaunchOptions options = {});
// Runs the title scene (replacing whatever runs, at once).
void showTitle();

// ---- The frame entry ---------------------------------------------------------------------------

// One frame of `dt` seconds of game time: the reports the host posted from other threads
// (Native::post), then the input queued since the last frame, updates, timers, actions and the
// frame's drawing. The host caps `dt` as it likes (after a stall the game need not leap ahead);
// a negative or not-a-number step counts as none.
void frame(float dt);
// A touch in window pixels (y down), dispatched at the start of the next frame.
void touch(int id, stove::TouchPhase phase, float xPixels, float yPixels);
// A key released (the phone's back key is KeyCode::Back), dispatched at the next frame.
void key(stove::KeyCode key);
// The atlas groups of the pack (tools/assetgen/atlas.py) the first frame draws: the title's, or
// with a level asked for (level > 0) its truck's kitchen, the floor and the common pictures. A
// host may decode their pages while its window opens.
std::vector<std::string> firstScreenPictureGroups(int truck, int level);
// Resize: the window's drawable size changed (pixels): the design screen is fitted anew and the
// running screen's content moved so it stays centred.
void resizeWindow(int widthPixels, int heightPixels);
// Lifecycle: the app went to the background (clock and sounds stop) or came back.
void enterBackground();
void enterForeground();

// ---- Levels ------------------------------------------------------------------------------------

struct LevelStart {
    // Open the level in the saved progress first, as if every level before it were won.
    bool openLevel = false;
    // Replace the running scene (no fade) instead of starting the director with it.
    bool replaceRunning = false;
    // Mark the truck's first-time kitchen hints as shown first, so the level starts as it does
    // for a player who has been through them.
    bool hintsDone = false;
};
// How many trucks the game has: they are numbered 1 to truckCount().
int truckCount();
// Sets up level `level` (1 to 50) of truck `truck` (1 to truckCount())
// with every booster off, as the level start screen does, and runs its play area. False, with
// nothing changed on screen, for a truck or level out of range or a truck without a kitchen.
bool startLevel(int truck, int level, LevelStart options = {});

}  // namespace game
