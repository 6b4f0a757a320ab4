// TargetScreen: the board that drops onto the paused play area when a level starts and lists
// what the level asks for (its main goal and its "do not" rule). After 4.5 s it is gone again
// and tells the level (through its link, the booster bar) to resume and start the kitchen's
// first-time hints. It swallows every touch while it is up.
#pragma once

#include "floor/LevelLinks.h"
#include "screenkit/ScreenLayer.h"

namespace stove {
class Sprite;
}

class TargetScreen : public ScreenLayer {
public:
    // Shown over the paused `level` (by the booster bar), which resumes when the screen leaves.
    static TargetScreen* create(TargetScreenLink level);
    explicit TargetScreen(TargetScreenLink level);

    stove::Sprite* getBoard() const { return board_; }

private:
    TargetScreenLink level_;
    void addGoalRows();

    stove::Sprite* backdrop_ = nullptr;
    stove::Sprite* board_ = nullptr;
};
