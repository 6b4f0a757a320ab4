// The title screen: the first scene of the game. An animated counter with hopping dishes, a cook
// carrying a wobbling stack of plates, the title dropping in and one play button sliding in from
// the right; the first time ever, a hand points at play. Play leads on to the truck selection.
// Leans on ScreenLayer (listeners), the shared effects and the store's one-time flags.
#pragma once

#include <vector>

#include "screenkit/ScreenLayer.h"

namespace stove {
class Scene;
class Sprite;
}  // namespace stove

class MainScreen : public ScreenLayer {
public:
    static stove::Scene* createScene();
    static MainScreen* create();
    MainScreen();

    // Keeps the screen busy (taps ignored) for `seconds`, by a delay on the background.
    void Touch_Method(float seconds) override;
    // Taps are ignored while the background runs an action.
    bool isBusy() const;

    stove::Sprite* getPlayButton() const { return play_; }

protected:
    bool onTouchBegan(const stove::Touch& touch) override;

private:
    void addDecorations();
    void addTitle();
    void addCook();
    void addPlayButton();
    // The pointing hand over play, on the very first launch only.
    void showFirstTimeHint();
    void onPlay();

    // The background, or an empty stand-in when its picture is missing: its actions are the
    // screen's busy state.
    stove::Sprite* background_ = nullptr;
    stove::Sprite* play_ = nullptr;
    std::vector<stove::Sprite*> decorations_;
};
