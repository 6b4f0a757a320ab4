// StartScreen: the popup between the level map and a level. The level's number, three star
// slots (topped once the level is won), the goals, and the three boosters the player may take
// along (Double Coin, Insta Cook, Burn Proof), each with its stock and a tick. Play costs one
// energy; a rewarded video gives a free play; either way the ticked boosters are spent only as
// the level is entered, and closing the popup spends nothing. A truck whose kitchen is not open
// yet says so and spends nothing.
// Leans on the popup pattern, the level entry (level/PlayareaEntry.h), boosters, the wallet,
// the host bridge and the alert with its shops.
#pragma once

#include <array>

#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

inline constexpr const char* kComingSoonMessage = "This truck opens soon. Cook in truck 1!";

class StartScreen : public PopupLayer {
public:
    // Clears the boosters switched on for the next level and sets up (RunningTruck,
    // RunningLevel), then builds the popup.
    static StartScreen* create();
    StartScreen();

    void PopupCreate() override;
    void PopupEnter() override;
    void update(float dt) override;

    // Spends the ticked boosters that are not on yet, switches them on and replaces the scene by
    // the running truck's play area.
    void EnterPlayarea();

    stove::Sprite* getPlayButton() const { return play_; }
    stove::Sprite* getFreePlayButton() const { return freePlay_; }
    stove::Sprite* getUpgradeButton() const { return upgrade_; }
    stove::Sprite* getCloseButton() const { return close_; }
    // Slot i: 0 Double Coin, 1 Insta Cook, 2 Burn Proof.
    stove::Sprite* getSlot(int i) const { return slots_[i]; }
    stove::Sprite* getTick(int i) const { return ticks_[i]; }
    stove::Sprite* getBadge(int i) const { return badges_[i]; }
    stove::Label* getStockLabel(int i) const { return stockLabels_[i]; }
    stove::Sprite* getStarTop(int i) const { return starTops_[i]; }
    // Goal icons (the third parked off screen in a two-goal level) and the separators shown.
    stove::Sprite* getGoalIcon(int i) const { return goalIcons_[i]; }
    stove::Label* getGoalValue(int i) const { return goalValues_[i]; }
    int separatorCount() const { return separators_; }

protected:
    void onPopupTap() override;

private:
    void buildGoals();
    void buildBoosters();
    void showFirstHint();
    void onPlay();
    void onFreePlay();
    void onSlot(int i);
    // The upgrade shelf of the running truck, over this popup.
    void OpenUpgrade();
    // False (and the player told so) when the running truck has no kitchen yet.
    bool truckReady();

    stove::Sprite* upgrade_ = nullptr;
    stove::Sprite* plate_ = nullptr;
    std::array<stove::Sprite*, 3> starSlots_{};
    std::array<stove::Sprite*, 3> starTops_{};
    stove::Sprite* goalBox_ = nullptr;
    std::array<stove::Sprite*, 3> goalIcons_{};
    std::array<stove::Label*, 3> goalValues_{};
    int separators_ = 0;
    stove::Label* caption_ = nullptr;
    stove::Sprite* frame_ = nullptr;
    std::array<stove::Sprite*, 3> slots_{};
    std::array<stove::Sprite*, 3> ticks_{};
    std::array<stove::Sprite*, 3> badges_{};
    std::array<stove::Label*, 3> stockLabels_{};
    std::array<int, 3> stocks_{};
    stove::Sprite* play_ = nullptr;
    stove::Sprite* freePlay_ = nullptr;
    stove::Sprite* close_ = nullptr;
};
