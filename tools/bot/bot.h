// The autoplay bot: plays the trucks the way a quick player does. Each decision it looks at the
// running scene (screen_reader.h), picks the next tap (planner.h for the first truck,
// table_planner.h for the others, known through their tables) and queues it as a touch at that
// design point; it never calls the game's handlers. Hosts and tests call update() once a
// frame, before the director's tick.
#pragma once

#include "bot/planner.h"

namespace bot {

struct BotOptions {
    // Seconds between two decisions (a player's pace of taps).
    float decisionInterval = 0.2f;
    // Seconds between the two taps of a double tap.
    float doubleTapGap = 0.1f;
};

class Bot {
public:
    explicit Bot(BotOptions options = {});
    void update(float dt);
    int tapsMade() const { return taps_; }

private:
    void tapAt(Point p);

    BotOptions options_;
    float untilDecision_ = 0;
    float untilSecondTap_ = -1;
    Point secondTap_;
    int taps_ = 0;
};

}  // namespace bot
