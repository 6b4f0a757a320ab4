// The game as its hosts and tools see it: boot, the window's size, lifecycle, starting a level,
// and a read-only view of the level being played. Hosts drive frames and input through the
// engine (stove::director().tick / queueTouch); calls from the host activity (pause, resume,
// rewarded-video results, a loaded banner) go through app/NativeBridge.h, and what the game asks
// of its host through the Host interface of bridge/Host.h. Nothing else of the game is theirs to
// include (layers.txt).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridge/Host.h"
#include "level/LevelView.h"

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

// ---- Boot and lifecycle ------------------------------------------------------------------------

// The services the host offers (the game owns it from now on); nullptr for none.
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
// The atlas groups of the pack (tools/assetgen/atlas.py) the first frame draws: the title's, or
// with a level asked for (level > 0) its truck's kitchen, the floor and the common pictures. A
// host may decode their pages while its window opens.
std::vector<std::string> firstScreenPictureGroups(int truck, int level);
// The window's drawable size changed (pixels): the design screen is fitted anew and the running
// screen's content moved so it stays centred.
void resizeWindow(int widthPixels, int heightPixels);
// The app went to the background (clock and sounds stop) or came back.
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
// Sets up level `level` (1 to 50) of truck `truck` (1 to truckCount(), content/TruckRegistry.h)
// with every booster off, as the level start screen does, and runs its play area. False, with
// nothing changed on screen, for a truck or level out of range or a truck without a kitchen.
bool startLevel(int truck, int level, LevelStart options = {});

}  // namespace game
