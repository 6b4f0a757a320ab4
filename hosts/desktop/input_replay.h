// Playing an input script into the running game, and recording a run as one.
//
// The player turns each event into the SDL event a player's finger, key or window would make and
// hands it to the host's input glue, so scripted touches take the same road as real ones (they
// are dropped while a full-screen ad covers the game, fitted to the window, recorded). Video
// answers go to the simulated ads, resizes to the window.
//
// The recorder writes what the input glue passes on to the game and what the host reports back
// (video results), at the game time of the frame they happened in, in the script format; a down
// and an up of one touch in the same frame at the same point become a tap. Each line is written
// out at once, so a run that crashes still leaves its events on disk.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math.h"
#include "input_script.h"
#include "runtime/event_dispatcher.h"

namespace stove {
class SdlDevice;
}

namespace desktop {

// Design point (y up, on the 1136 x 640 design screen) to drawable pixels (y down) and back,
// with the running screen fit.
stove::Vec2 designToPixels(stove::Vec2 design);
stove::Vec2 pixelsToDesign(stove::Vec2 pixels);

class ScriptPlayer {
public:
    struct Hooks {
        // The input glue (stove::SdlInput::handle).
        std::function<void(const SDL_Event&)> input;
        // The host's answer to a rewarded video: watched (true) or failed.
        std::function<void(bool watched)> videoAnswer;
        // New window size in window points.
        std::function<void(int w, int h)> resize;
        // The run ends after this frame.
        std::function<void()> quit;
    };

    ScriptPlayer(std::vector<InputEvent> events, stove::SdlDevice& device, Hooks hooks);

    // Plays every event due in the frame starting at game time `frameStart` and moves the drags
    // in progress to where they are at that time.
    void play(double frameStart);
    // Every event played and no drag still in progress.
    bool finished() const { return next_ >= events_.size() && drags_.empty(); }

private:
    struct Drag {
        SDL_FingerID finger;
        stove::Vec2 from, to;
        double start, duration;
    };
    void finger(Uint32 type, SDL_FingerID id, stove::Vec2 design);
    void apply(const InputEvent& e);

    std::vector<InputEvent> events_;
    size_t next_ = 0;
    stove::SdlDevice& device_;
    Hooks hooks_;
    std::vector<Drag> drags_;
    SDL_FingerID nextDragFinger_;
};

class InputRecorder {
public:
    // Creates the file (or, with `replace`, empties one already there) and writes the header
    // lines as comments. Null, with a reason, when it cannot be written or is not a regular file
    // (output_files.h). A line that cannot be written later ends the recording and is reported.
    static std::unique_ptr<InputRecorder> open(const std::string& path,
                                               const std::vector<std::string>& header,
                                               bool replace, std::string* error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // A touch as the input glue passed it on (drawable pixels, y down).
    void touch(double at, int id, stove::TouchPhase phase, stove::Vec2 pixels);
    // Back, background, foreground, video answers, quit.
    void event(double at, InputEvent::Kind kind);
    // New window size in window points (written only when it changed).
    void resize(double at, int w, int h);
    void comment(const std::string& text);
    // The frame is over: a touch that went down in it and is still down is written as a down.
    void endFrame();

    const std::string& path() const { return path_; }

private:
    InputRecorder(FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void write(const InputEvent& e);
    void line(const std::string& text);
    void flushPending();

    struct Pending {
        double at;
        stove::Vec2 design;
    };
    FILE* file_;
    std::string path_;
    // Touches that went down in this frame and have not been written yet.
    std::map<int, Pending> pending_;
    int lastW_ = 0, lastH_ = 0;
    bool failed_ = false;
};

}  // namespace desktop
