// TargetScreen: the board that drops onto the paused play area when a level starts and lists
// what the level asks for (its main goal and its "do not" rule). After 4.5 s it is gone again
// and tells the booster bar to resume the level and start the kitchen's first-time hints. It
// swallows every touch while it is up.
#pragma once

#include "screenkit/ScreenLayer.h"

namespace stove {
class Sprite;
}

class BoosterTopPanel;

class TargetScreen : public ScreenLayer {
public:
    // Shown by the booster bar, which resumes the level when the screen leaves.
    static TargetScreen* create(BoosterTopPanel& bar);
    explicit TargetScreen(BoosterTopPanel& bar);

    stove::Sprite* getBoard() const { return board_; }

private:
    BoosterTopPanel& bar_;
    void addGoalRows();

    stove::Sprite* backdrop_ = nullptr;
    stove::Sprite* board_ = nullptr;
};
