#include "input_replay.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "output_files.h"
#include "runtime/director.h"
#include "sdl/sdl_device.h"

namespace desktop {

namespace {

using Kind = InputEvent::Kind;

constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
// SDL finger ids of scripted touches, far from any real touch screen's: the script's fingers
// 0 to 99 from the first, drags from the second upwards.
constexpr SDL_FingerID kScriptFingers = 0x5C000000;
constexpr SDL_FingerID kDragFingers = 0x5D000000;

// The design screen sits centred in the logical area the screen fit chose.
stove::Vec2 designOffset() {
    // In a logical area 1386 wide the offset is (1386 - 1136) / 2 = 125, so design x 100 lies at
    // logical x 225.
    stove::Size win = stove::director().getWinSize();
    return {(win.width - kDesignWidth) / 2.0f, (win.height - kDesignHeight) / 2.0f};
}

}  // namespace

stove::Vec2 designToPixels(stove::Vec2 design) {
    return stove::director().logicalToPixels(design + designOffset());
}

// Exact reverse of designToPixels: the offset is in logical units, so it comes off after the
// conversion from pixels, where the other adds it before. Change both together, or recordings
// replay in the wrong place.
stove::Vec2 pixelsToDesign(stove::Vec2 pixels) {
    return stove::director().pixelsToLogical(pixels) - designOffset();
}

// ---- Player ------------------------------------------------------------------------------------

ScriptPlayer::ScriptPlayer(std::vector<InputEvent> events, stove::SdlDevice& device, Hooks hooks)
    : events_(std::move(events)),
      device_(device),
      hooks_(std::move(hooks)),
      nextDragFinger_(kDragFingers) {}

void ScriptPlayer::finger(Uint32 type, SDL_FingerID id, stove::Vec2 design) {
    int w = 0, h = 0;
    // Asked for on every event, so a resize between two events of one script is followed. In a
    // drawable 1136 wide, pixel 568 becomes 0.5; a size of zero gives 0 rather than a division by
    // zero.
    device_.outputSize(w, h);
    stove::Vec2 px = designToPixels(design);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // The input glue reads fingers as fractions of the drawable.
    e.tfinger.x = w > 0 ? px.x / static_cast<float>(w) : 0.0f;
    e.tfinger.y = h > 0 ? px.y / static_cast<float>(h) : 0.0f;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    hooks_.input(e);
}

void ScriptPlayer::apply(const InputEvent& e) {
    const stove::Vec2 p{static_cast<float>(e.x1), static_cast<float>(e.y1)};
    SDL_Event sdl{};
    switch (e.kind) {
        case Kind::Tap:
            // Offset 100 lies just past the script's fingers 0 to 99, so a tap can happen while
            // one of them is down.
            finger(SDL_FINGERDOWN, kScriptFingers + 100, p);
            finger(SDL_FINGERUP, kScriptFingers + 100, p);
            return;
        case Kind::Drag: {
            // Each drag gets a new finger id, so overlapping drags stay apart. Its start is the
            // scheduled time e.at, not the frame's, so a frame that picks it up late does not
            // stretch it.
            Drag d{nextDragFinger_++,
                   p,
                   {static_cast<float>(e.x2), static_cast<float>(e.y2)},
                   e.at,
                   e.duration};
            finger(SDL_FINGERDOWN, d.finger, d.from);
            drags_.push_back(d);
            return;
        }
        case Kind::Down:
            finger(SDL_FINGERDOWN, kScriptFingers + e.finger, p);
            return;
        case Kind::Move:
            finger(SDL_FINGERMOTION, kScriptFingers + e.finger, p);
            return;
        case Kind::Up:
            finger(SDL_FINGERUP, kScriptFingers + e.finger, p);
            return;
        case Kind::Back:
            sdl.type = SDL_KEYUP;
            sdl.key.keysym.sym = SDLK_ESCAPE;
            hooks_.input(sdl);
            return;
        case Kind::Background:
        case Kind::Foreground:
            sdl.type = SDL_WINDOWEVENT;
            sdl.window.event = e.kind == Kind::Background ? SDL_WINDOWEVENT_FOCUS_LOST
                                                          : SDL_WINDOWEVENT_FOCUS_GAINED;
            hooks_.input(sdl);
            return;
        case Kind::VideoDone:
        case Kind::VideoFail:
            // The answer, resize and quit hooks may be left empty, and their events then do
            // nothing. The input hook is called without a check and must be set.
            if (hooks_.videoAnswer) hooks_.videoAnswer(e.kind == Kind::VideoDone);
            return;
        case Kind::Resize:
            if (hooks_.resize) hooks_.resize(static_cast<int>(e.x1), static_cast<int>(e.y1));
            return;
        case Kind::Quit:
            if (hooks_.quit) hooks_.quit();
            return;
    }
}

void ScriptPlayer::play(double frameStart) {
    // Drags already down move first, so a drag and a tap of the same frame keep their order.
    for (auto it = drags_.begin(); it != drags_.end();) {
        const double t = frameStart - it->start;
        // The millisecond of slack ends a drag in its due frame when added-up frame times fall
        // just short. The finger moves to the exact end point before it lifts, since the last step
        // may have stopped short of it.
        if (t + 0.001 >= it->duration) {
            finger(SDL_FINGERMOTION, it->finger, it->to);
            finger(SDL_FINGERUP, it->finger, it->to);
            it = drags_.erase(it);
            continue;
        }
        // A drag that starts at 2.0 and lasts 0.5 is halfway in the frame that starts at 2.25.
        // Drags of no length never get here, because they are lifted in the frame they start.
        const float f = static_cast<float>(std::clamp(t / it->duration, 0.0, 1.0));
        finger(SDL_FINGERMOTION, it->finger, it->from + (it->to - it->from) * f);
        ++it;
    }
    // Stops at the first event not yet due, so the events must be in time order. A long frame
    // plays everything it passed over, each event once.
    while (next_ < events_.size() && isDue(events_[next_], frameStart)) {
        const InputEvent& e = events_[next_++];
        apply(e);
        // A drag too short for a second frame lifts in the frame it went down.
        if (e.kind == Kind::Drag && e.duration <= 0.0) {
            // apply has just pushed this drag, so it is the last one. It is copied out because
            // pop_back destroys the original.
            Drag d = drags_.back();
            drags_.pop_back();
            finger(SDL_FINGERMOTION, d.finger, d.to);
            finger(SDL_FINGERUP, d.finger, d.to);
        }
    }
}

// ---- Recorder ----------------------------------------------------------------------------------

std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path,
                                                   const std::vector<std::string>& header,
                                                   bool replace, std::string* error) {
    std::string why;
    const int fd = openOutputFile(path, replace, false, &why);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (f == nullptr) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot write the recording: " + (fd < 0 ? why : std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<InputRecorder> r(new InputRecorder(f, path));
    for (const std::string& line : header) r->comment(line);
    if (r->failed_) {
        if (error) *error = "cannot write the recording " + quoted(path, path.size());
        return nullptr;
    }
    return r;
}

InputRecorder::~InputRecorder() {
    flushPending();
    const bool closed = std::fclose(file_) == 0;
    if (!closed && !failed_)
        reportWriteFailure("the recording " + quoted(path_, path_.size()) +
                           " cannot be written: " + std::strerror(errno));
}

void InputRecorder::line(const std::string& text) {
    if (failed_) return;
    if (std::fprintf(file_, "%s\n", text.c_str()) < 0 || std::fflush(file_) != 0) {
        // A full disk ends the recording, not the game; the run's exit code says so.
        failed_ = true;
        reportWriteFailure("the recording " + quoted(path_, path_.size()) +
                           " cannot be written on: " + std::strerror(errno));
    }
}

void InputRecorder::comment(const std::string& text) {
    flushPending();
    line("# " + text);
}

void InputRecorder::write(const InputEvent& e) {
    line(formatInputEvent(e));
}

void InputRecorder::flushPending() {
    // touch empties pending_ before it adds to it, so at most one touch is held. Its line carries
    // the time it went down, not the time of this flush.
    for (const auto& [id, p] : pending_) {
        InputEvent e;
        e.at = p.at;
        e.kind = Kind::Down;
        e.x1 = p.design.x;
        e.y1 = p.design.y;
        e.finger = std::clamp(id, 0, 99);
        write(e);
    }
    pending_.clear();
}

void InputRecorder::touch(double at, int id, stove::TouchPhase phase, stove::Vec2 pixels) {
    const stove::Vec2 design = pixelsToDesign(pixels);
    InputEvent e;
    e.at = at;
    e.x1 = design.x;
    e.y1 = design.y;
    e.finger = std::clamp(id, 0, 99);
    if (phase == stove::TouchPhase::Began) {
        // Held back until the frame shows whether it is a tap. Another touch's lines keep their
        // order: what was down before it is written first.
        flushPending();
        pending_[id] = {at, design};
        return;
    }
    if (auto it = pending_.find(id); it != pending_.end()) {
        // A tap replays as down and up at one spot in one frame, so only a touch that did just
        // that may be written as one. Down and up both at 2.0 in the same place give a Tap; a lift
        // elsewhere gives a Down and an Up.
        const bool tap = phase == stove::TouchPhase::Ended && it->second.at == at &&
                         it->second.design.x == design.x && it->second.design.y == design.y &&
                         pending_.size() == 1;
        if (tap) {
            pending_.clear();
            e.kind = Kind::Tap;
            write(e);
            return;
        }
        // The held Down has to come before this touch's next line. It is written for a cancel too,
        // though the cancel itself is not.
        flushPending();
    }
    switch (phase) {
        case stove::TouchPhase::Moved:
            e.kind = Kind::Move;
            break;
        case stove::TouchPhase::Ended:
            e.kind = Kind::Up;
            break;
        default:
            // Cancels come from the host itself (an ad covering the game) and come again on replay.
            return;
    }
    write(e);
}

void InputRecorder::event(double at, Kind kind) {
    flushPending();
    InputEvent e;
    e.at = at;
    e.kind = kind;
    write(e);
}

void InputRecorder::resize(double at, int w, int h) {
    // A size equal to the last one recorded adds no line.
    if (w == lastW_ && h == lastH_) return;
    lastW_ = w;
    lastH_ = h;
    flushPending();
    InputEvent e;
    e.at = at;
    e.kind = Kind::Resize;
    e.x1 = w;
    e.y1 = h;
    write(e);
}

// Call this after the frame's last touch. A finger still down can no longer be a tap, so its Down
// is written now and a lift in a later frame becomes a plain Up.
void InputRecorder::endFrame() {
    flushPending();
}

}  // namespace desktop
