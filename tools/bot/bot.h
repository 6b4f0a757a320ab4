// The autoplay bot: plays the trucks the way a quick player does. Each decision it looks at the
// running scene (screen_reader.h), picks the next tap (planner.h for the first truck,
// table_planner.h for the others, known through their tables) and queues it as a touch at that
// design point; it never calls the game's handlers. Hosts and tests call update() once a
// frame, before the director's tick.
#pragma once

#include <string>

#include "bot/planner.h"

namespace bot {

struct BotOptions {
    // Seconds between two decisions (a player's pace of taps).
    float decisionInterval = 0.2f;
    // Seconds between the two taps of a double tap.
    float doubleTapGap = 0.1f;
    // Seconds a tap the bot has not planned before must stay its choice before it is made: the
    // time a person takes to see something new and act on it. 0 acts at once.
    float reactionDelay = 0.0f;
    // Most taps a second (a double tap counts as one gesture); 0 for no limit.
    float maxTapsPerSecond = 0.0f;
};

// How fast the bot plays.
enum class Pace {
    // Acts at once and taps as fast as its decisions come: the figures the game's tests and
    // benchmarks quote.
    Full,
    // A person's pace: a reaction delay before each new tap and a cap on taps per second, from
    // published touch-interaction figures (see the README).
    Human,
};

// The options of a pace.
BotOptions paceOptions(Pace pace);
// "full" or "human".
const char* paceName(Pace pace);
// The pace named `name` ("full", "human"); false for another name.
bool paceFromName(const std::string& name, Pace& out);

class Bot {
public:
    explicit Bot(BotOptions options = {});
    void update(float dt);
    int tapsMade() const { return taps_; }

private:
    void tapAt(Point p);
    // Whether `a` is the tap the bot had planned at its last decision.
    bool samePlan(const Action& a) const;

    BotOptions options_;
    float untilDecision_ = 0;
    float untilSecondTap_ = -1;
    Point secondTap_;
    int taps_ = 0;
    // Human pace: the tap planned at the last decision and how long it has been the plan; the
    // seconds since the last gesture.
    Action planned_;
    float plannedFor_ = 0;
    float sinceDecision_ = 0;
    float sinceGesture_ = 1e9f;
};

}  // namespace bot
