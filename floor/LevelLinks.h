// What the level's bubbles, booster bar and popups may ask of the level they sit on, each no more
// than it needs. They are made by the level controller or by the booster bar and talk back
// through these, never through the class that made them, so nothing on the service floor leans
// on what sits above it.
#pragma once

namespace stove {
class Node;
}

// What an order bubble tells the level about its customer.
class OrderBubbleLink {
public:
    virtual void ChangeMood(int place, int mood) = 0;
    // The customer's patience ran out, or the level's time is over.
    virtual void RemoveCustomer(int place) = 0;

protected:
    ~OrderBubbleLink() = default;
};

// What the second chance needs of the lost level.
class SecondChanceLink {
public:
    // The player took the second chance: play goes on with the raised limit.
    virtual void ResumeLevelAfterFail() = 0;
    // The player declined it: the level-lost popup.
    virtual void OpenLevelFail() = 0;

protected:
    ~SecondChanceLink() = default;
};

// What the pause screen needs of the paused level.
class PauseScreenLink {
public:
    // The kitchen layer, whose no-space marks the screen hides.
    virtual stove::Node* kitchen() const = 0;
    // The level goes on.
    virtual void ResumeAll() = 0;

protected:
    ~PauseScreenLink() = default;
};

// What the target screen needs of the level it opens.
class TargetScreenLink {
public:
    // The level goes on.
    virtual void ResumeAll() = 0;
    // The kitchen's first-time hints (or, without any, the customers) start.
    virtual void PAHintStart() = 0;

protected:
    ~TargetScreenLink() = default;
};

// What the booster bar needs of the level it sits on.
class BoosterBarLink {
public:
    virtual stove::Node* kitchen() const = 0;
    virtual void PauseAllActivity() = 0;
    virtual void ResumeAllActivity() = 0;
    virtual void StartHint() = 0;
    virtual void UseBooster(int boosterId) = 0;

protected:
    ~BoosterBarLink() = default;
};
