// Window and input glue: turns SDL events into the director's input queue and the host's
// lifecycle. The mouse's left button and every finger become one-by-one touches (the mouse is
// touch 0, fingers 1 and up); mouse events that SDL makes up from fingers are ignored so that a
// tap counts once. Escape (and a phone's back key) is the back key. Losing the focus or being
// minimised sends the game to the background; getting it back brings it to the foreground.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "runtime/event_dispatcher.h"

namespace stove {

class SdlDevice;

class SdlInput {
public:
    explicit SdlInput(SdlDevice& device) : device_(device) {}

    std::function<void()> onQuit;
    std::function<void()> onBackground;
    std::function<void()> onForeground;
    // The drawable's new size in pixels.
    std::function<void(int w, int h)> onResize;
    // Every touch and key passed on to the director, as it is passed on (drawable pixels, y
    // down): what a recording of the run keeps. Cancels made by blocking are not reported.
    std::function<void(int id, TouchPhase phase, float px, float py)> onTouch;
    std::function<void(KeyCode key)> onKey;

    // Reads every pending event.
    void pump();
    void handle(const SDL_Event& e);

    // While blocked (a full-screen ad covers the game) touches and keys are dropped; blocking
    // cancels the touches in progress so no listener waits for an end that never comes.
    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }
    bool inBackground() const { return background_; }

private:
    // Window points to drawable pixels.
    void toPixels(float x, float y, float& px, float& py) const;
    void touch(int id, TouchPhase phase, float px, float py);
    void key(KeyCode k);
    void setBackground(bool b);

    SdlDevice& device_;
    bool blocked_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    // Last place of every touch in progress, for cancelling.
    std::map<int, std::pair<float, float>> live_;
};

}  // namespace stove
