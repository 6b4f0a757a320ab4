// LevelSuccess: the popup of a won level. It pays the level's coins and 5 diamonds, opens the
// next level, offers to double the coins through a rewarded video and leads back to the menus.
#pragma once

#include "floor/LevelResultPopup.h"

class LevelSuccess : public LevelResultPopup {
public:
    static LevelSuccess* create(const LevelRecord& record);
    explicit LevelSuccess(const LevelRecord& record) : LevelResultPopup(record) {}

    void PopupCreate() override;
    void PopupEnter() override;
    // Waits for the double-coins video (scheduled once it is asked for).
    void update(float dt) override;

    stove::Sprite* getDoubleCoinsButton() const { return doubleCoins_; }
    stove::Sprite* getNextButton() const { return next_; }
    stove::Label* getCoinLabel() const { return coinLabel_; }

protected:
    void onPopupTap() override;

private:
    stove::Sprite* doubleCoins_ = nullptr;
    stove::Sprite* rewards_ = nullptr;
    stove::Sprite* diamond_ = nullptr;
    stove::Sprite* coin_ = nullptr;
    stove::Sprite* combo_ = nullptr;
    stove::Sprite* next_ = nullptr;
    stove::Label* coinLabel_ = nullptr;
};
