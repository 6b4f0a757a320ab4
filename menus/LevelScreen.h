// LevelScreen: a truck's level map. A scrolling grid of the truck's 50 level boxes, four a row,
// level 1 at the top left: locked boxes are grey and take no taps, open ones are coloured, won
// ones carry a star. It opens scrolled to the row of the highest open level; picking an open box
// sets RunningLevel and, 0.6 s later, has the top bar open the level start popup in its place.
// Leans on the popup pattern, the engine's scroll view and buttons, and the truck's reach level.
#pragma once

#include <vector>

#include "screenkit/PopupLayer.h"
#include "ui/button.h"

namespace stove {
class ScrollView;
class Sprite;
}  // namespace stove

inline constexpr uint8_t kLockedBoxOpacity = 254;

class LevelScreen : public PopupLayer {
public:
    // Clears the boosters chosen for the next level and brings the truck's items up to its
    // reach level, then builds the map of RunningTruck.
    static LevelScreen* create();

    void PopupCreate() override;
    void PopupEnter() override;

    void TouchEvent(stove::Button* sender, stove::TouchEventType type);

    stove::ScrollView* getGrid() const { return grid_; }
    // Box of level L (1 to 50).
    stove::Button* getBox(int level) const { return boxes_[level - 1]; }
    int boxCount() const { return int(boxes_.size()); }
    stove::Sprite* getCloseButton() const { return close_; }

protected:
    void onPopupTap() override;

private:
    void addBox(int level, int reach, float contentHeight);

    stove::Sprite* plate_ = nullptr;
    stove::ScrollView* grid_ = nullptr;
    stove::Sprite* close_ = nullptr;
    std::vector<stove::Button*> boxes_;
};
