/*
 * Drains SDL's event queue and sends each event down one of two paths. Quit and window events
 * reach the host's callbacks even while input is blocked; mouse, finger and key events stop at the
 * blocked check. Pointer positions are scaled to drawable pixels and pass through touch(), which
 * queues them for the director and then calls onTouch. live_, fingers_ and mouseDown_ together
 * describe what is held down, so blocking has to reset all three at once.
 */
#include "sdl/sdl_input.h"

#include "runtime/director.h"
#include "sdl/sdl_device.h"

namespace stove {

void SdlInput::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

void SdlInput::toPixels(float x, float y, float& px, float& py) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(device_.window(), &ww, &wh);
    device_.outputSize(ow, oh);
    // With a window 800 points wide and an output of 1600 pixels, x = 100 becomes 200. A window
    // size of zero leaves the coordinate unscaled instead of dividing by zero.
    px = ww > 0 ? x * static_cast<float>(ow) / static_cast<float>(ww) : x;
    py = wh > 0 ? y * static_cast<float>(oh) / static_cast<float>(wh) : y;
}

void SdlInput::touch(int id, TouchPhase p, float px, float py) {
    if (p == TouchPhase::Began) {
        live_[id] = {px, py};
    } else {
        if (!live_.count(id)) return;  // began while blocked, or already cancelled
        if (p == TouchPhase::Moved) {
            live_[id] = {px, py};
        } else {
            live_.erase(id);
        }
    }
    director().queueTouch(id, p, px, py);
    if (onTouch) onTouch(id, p, px, py);
}

void SdlInput::key(KeyCode k) {
    director().queueKeyRelease(k);
    if (onKey) onKey(k);
}

void SdlInput::setBlocked(bool blocked) {
    if (blocked && !blocked_) {
        // Queued directly because touch() would erase the entry from live_ while this loop is
        // still walking it.
        for (auto& [id, at] : live_) director().queueTouch(id, TouchPhase::Cancelled, at.first, at.second);
        live_.clear();
        // A finger held across the block has no entry afterwards, so its later moves and lift are
        // ignored until it is pressed again.
        fingers_.clear();
        mouseDown_ = false;
    }
    blocked_ = blocked;
}

void SdlInput::setBackground(bool b) {
    // Several window events can report the same switch, such as losing the focus and then being
    // minimised; only the first one gets past here to a callback.
    if (b == background_) return;
    background_ = b;
    if (b && onBackground) onBackground();
    if (!b && onForeground) onForeground();
}

void SdlInput::handle(const SDL_Event& e) {
    float px = 0, py = 0;
    switch (e.type) {
        case SDL_QUIT:
            if (onQuit) onQuit();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    device_.outputSize(w, h);
                    if (onResize && w > 0 && h > 0) onResize(w, h);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    setBackground(false);
                    break;
                default: break;
            }
            return;
        default: break;
    }
    if (blocked_) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            mouseDown_ = true;
            touch(0, TouchPhase::Began, px, py);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
            touch(0, TouchPhase::Moved, px, py);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (!mouseDown_) return;
            mouseDown_ = false;
            toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            touch(0, TouchPhase::Ended, px, py);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ow = 0, oh = 0;
            device_.outputSize(ow, oh);
            // SDL gives finger positions as fractions of the window, so they scale by the output
            // size without toPixels(): 0.5 on a 1080-pixel width is 540.
            px = e.tfinger.x * static_cast<float>(ow);
            py = e.tfinger.y * static_cast<float>(oh);
            if (e.type == SDL_FINGERDOWN) {
                // Takes the lowest free id from 1, leaving 0 to the mouse. If fingers 1 and 2 are
                // down and 1 lifts, the next finger becomes 1 again.
                int id = 1;
                while (live_.count(id)) ++id;
                fingers_[e.tfinger.fingerId] = id;
                touch(id, TouchPhase::Began, px, py);
                break;
            }
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            // Copied out first, since erasing the entry invalidates the iterator.
            int id = it->second;
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            touch(id, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, px, py);
            break;
        }
        case SDL_KEYUP:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                key(KeyCode::Back);
            } else if (e.key.keysym.sym == SDLK_MENU) {
                key(KeyCode::Menu);
            }
            break;
        default: break;
    }
}

}  // namespace stove
