// Customer: one of the six figures that walk up to the counter. It holds only its place, its
// mood and whether it is in use; orders, patience and pay live in the order bubble and the level
// controller. While it lives it blinks now and then, and each blink picks up the current mood.
// Leans on the engine's actions and timers and on the shared layer plumbing of screenkit/.
#pragma once

#include "screenkit/ScreenLayer.h"

class ZimoSprite;

class Customer : public ScreenLayer {
public:
    // A figure of character 0..5 (pictures "Character1_..." to "Character6_...").
    static Customer* createWithScene(int characterIndex);
    explicit Customer(int characterIndex);

    // The figure takes an order: in use, mood Normal.
    void ActivateOrder();
    // The face follows at the next blink.
    void ChangeCustomerMood(int mood);
    void WalkAnimation();
    void EyeBlink();

    void setCustomerPlace(int place) { place_ = place; }
    int getCustomerPlace() const { return place_; }
    int getCustomerIndex() const { return characterIndex_; }
    int getMood() const { return mood_; }
    ZimoSprite* getFigure() const { return figure_; }

    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool isWalking() const { return walking_; }
    void setWalking(bool walking) { walking_ = walking; }

protected:
    // Touches are only recorded.
    void onTouchEnded(const stove::Touch& touch) override;

private:
    // The picture of a mood with eyes open or shut; "" for a code that has none.
    std::string moodImage(int mood, bool eyesShut) const;

    int mood_ = 0;
    int place_ = 0;
    int characterIndex_ = 0;
    ZimoSprite* figure_ = nullptr;
    bool active_ = false;
    bool walking_ = false;
};
