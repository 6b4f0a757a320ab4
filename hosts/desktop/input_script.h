// The desktop host's input scripts: a text file of timed events, one a line, that the host plays
// into the game as if a player did them (`curbside --input FILE`), and that `--record FILE`
// writes from a run so the run can be played again.
//
//     # a comment; blank lines are fine
//     at 3.5 tap 568 138                  touch down and up at a design point
//     at 5 drag 100 300 600 300 0.5       down at the first point, along the line, up at the second
//     at 6 down 500 200 1                 a touch of its own (finger 1) going down, moving, up
//     at 6.2 move 520 200 1
//     at 6.4 up 540 200 1
//     at 8 back                           the phone's back key
//     at 9 background                     the app leaves the screen / comes back
//     at 12 foreground
//     at 14 video-done                    the host's answer to a rewarded video: watched / failed
//     at 20 video-fail
//     at 21 resize 1386 640               the window takes a new size (window points)
//     at 30 quit                          the run ends after this frame
//
// Times are game seconds from launch (the host's frame steps added up), in order. Points are on
// the 1136 x 640 design screen, y up from its bottom-left corner (where the game places things
// and what its "Vec2(x,y)" touch log shows), so a script means the same whatever the window size.
// Fingers are numbers 0 to 99; a finger goes down, may move, and goes up before it goes down again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct InputEvent {
    enum class Kind {
        Tap,
        Drag,
        Down,
        Move,
        Up,
        Back,
        Background,
        Foreground,
        VideoDone,
        VideoFail,
        Resize,
        Quit,
    };
    double at = 0.0;
    Kind kind = Kind::Tap;
    // Tap, Down, Move, Up: (x1, y1). Drag: from (x1, y1) to (x2, y2) over `duration` seconds.
    // Resize: x1 x y1 window points.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double duration = 0.0;
    int finger = 0;
    // Line of the file it came from (1-based; 0 when made in code).
    int line = 0;
};

struct InputScript {
    std::vector<InputEvent> events;
    // Empty when every line was good; else names the first bad line and what is wrong with it.
    std::string error;
};

// Reads a script's text; `name` goes into the error message ("NAME line 4: ..."), which quotes the
// bad line escaped and cut short (output_files.h). A line longer than 4096 bytes is an error.
InputScript parseInputScript(std::string_view text, const std::string& name);
// Reads a script file; a file that cannot be read, is not a regular file (a folder, a pipe, a
// device) or is larger than 64 MB is an error as well.
InputScript loadInputScript(const std::string& path);

// One event as a line of the format (without the newline), as --record writes it.
std::string formatInputEvent(const InputEvent& event);

// An event is due in the frame whose start time has reached its time. Written times are rounded
// to the millisecond, so a recorded event is still due in the very frame it was recorded in.
inline bool isDue(const InputEvent& event, double frameStart) {
    return event.at <= frameStart + 0.001;
}

}  // namespace desktop
