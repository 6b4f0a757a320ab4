// PauseScreen: the popup of a paused level, opened by the booster bar over the frozen level.
// Continue resumes the level through the booster bar; Exit leaves the level for the menus
// without a result. (Switching on Double Coin, Insta Cook and Burn Proof from here is not
// offered yet.)
#pragma once

#include "screenkit/PopupLayer.h"

namespace stove {
class Sprite;
}

class BoosterTopPanel;

class PauseScreen : public PopupLayer {
public:
    // Opened by the booster bar, which resumes the level on Continue.
    static PauseScreen* create(BoosterTopPanel& bar);
    explicit PauseScreen(BoosterTopPanel& bar);

    void PopupCreate() override;
    void PopupEnter() override;

    stove::Sprite* getContinueButton() const { return continue_; }
    stove::Sprite* getExitButton() const { return exit_; }

protected:
    void onPopupTap() override;

private:
    BoosterTopPanel& bar_;
    stove::Sprite* plate_ = nullptr;
    stove::Sprite* circle_ = nullptr;
    stove::Sprite* continue_ = nullptr;
    stove::Sprite* exit_ = nullptr;
};
