// BoosterTopPanel: the row of buttons at the top of the play area: pause on the left and the
// three in-level boosters (Candy, Magic Serve, Insta Serve) on the right, each with a badge of
// the player's stock. It opens the level's target screen and the pause popup, and it is the link
// through which they resume the level; it reaches the level itself through its own link.
#pragma once

#include <array>

#include "floor/LevelLinks.h"
#include "screenkit/ScreenLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class BoosterTopPanel : public ScreenLayer {
public:
    // The booster bar of `level`.
    static BoosterTopPanel* create(BoosterBarLink level);
    explicit BoosterTopPanel(BoosterBarLink level);

    // The kitchen layer the level is played in.
    stove::Node* kitchen() const;

    void PauseAll();
    void ResumeAll();
    void PAHintStart();
    // Locks the buttons for `seconds` (a delay run on the container).
    void Touch_Method(float seconds) override;

    stove::Sprite* getPauseButton() const { return pause_; }
    // 706 Candy, 703 Magic Serve, 704 Insta Serve.
    stove::Sprite* getBoosterButton(int boosterId) const;
    stove::Label* getBoosterLabel(int boosterId) const;

protected:
    void onTouchEnded(const stove::Touch& touch) override;

private:
    struct BoosterButton {
        int id = 0;
        stove::Sprite* button = nullptr;
        stove::Label* count = nullptr;
    };
    void refreshCounts();

    stove::Layer* container_ = nullptr;
    stove::Sprite* pause_ = nullptr;
    std::array<BoosterButton, 3> boosters_{};
    BoosterBarLink level_;
    bool pausePending_ = false;
};
