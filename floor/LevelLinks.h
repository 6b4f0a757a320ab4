// What the level's bubbles, booster bar and popups may ask of the level they sit on, each no more
// than it needs, as a few callbacks their maker fills in. They are made by the level controller
// or by the booster bar and talk back through these, never through the class that made them, so
// nothing on the service floor calls up into what made it. A callback left empty does nothing.
#pragma once

#include <functional>

namespace stove {
class Node;
}

// What an order bubble tells the level about its customer.
struct OrderBubbleLink {
    std::function<void(int place, int mood)> moodChanged;
    // The customer's patience ran out, or the level's time is over.
    std::function<void(int place)> customerGone;
};

// What the second chance needs of the lost level.
struct SecondChanceLink {
    // The player took the second chance: play goes on with the raised limit.
    std::function<void()> resumePlay;
    // The player declined it: the level-lost popup.
    std::function<void()> levelLost;
};

// What the pause screen needs of the paused level.
struct PauseScreenLink {
    // The kitchen layer, whose no-space marks the screen hides.
    std::function<stove::Node*()> kitchenNode;
    // The level goes on.
    std::function<void()> resumePlay;
};

// What the target screen needs of the level it opens.
struct TargetScreenLink {
    // The level goes on.
    std::function<void()> resumePlay;
    // The kitchen's first-time hints (or, without any, the customers) start.
    std::function<void()> startHints;
};

// What the booster bar needs of the level it sits on.
struct BoosterBarLink {
    std::function<stove::Node*()> kitchenNode;
    std::function<void()> pausePlay;
    std::function<void()> resumePlay;
    std::function<void()> startHints;
    std::function<void(int boosterId)> useBooster;
};
