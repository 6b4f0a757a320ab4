// The application object: the one object a host creates before the engine runs the game. It
// answers the rendering surface attributes, launches the game (frame interval, screen fit,
// first-run seeding of the saved state, the first scene) and pauses and resumes the game when
// the app goes to the background and comes back. How a host boots the game: app/README.md.
#pragma once

#include "app/Game.h"

// Asked for before the rendering surface is created.
using SurfaceAttributes = game::SurfaceAttributes;

class AppDelegate {
public:
    static SurfaceAttributes surfaceAttributes() { return game::surfaceAttributes(); }

    // Runs once, when the engine is up and the host has set the window's frame size; sets the
    // frame interval to 1/60 s, fits the screen (WidthAdjust, HeightAdjust), resets the banner
    // keys, seeds the saved state on the very first launch and runs the title scene (unless the
    // host goes straight into a level). Never fails.
    bool applicationDidFinishLaunching(bool runTitle = true);
    // Stops the clock (updates, timers, actions) and pauses every sound.
    void applicationDidEnterBackground();
    // Restarts the clock and resumes the paused sounds where they stopped.
    void applicationWillEnterForeground();
};

// The start-up hook a host calls once the game library is loaded: logs one line and creates the
// application object. Called again, the new object replaces (and destroys) the previous one.
AppDelegate& startApplication();
// The application object; nullptr before startApplication().
AppDelegate* application();
