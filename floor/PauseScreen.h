// PauseScreen: the popup of a paused level, opened by the booster bar over the frozen level.
// Besides Continue and Exit it offers the three boosters that act on cooking and pay (Double
// Coin, Insta Cook, Burn Proof) for the rest of the level: a tap ticks or unticks a slot, and
// only Continue spends and switches on what is ticked. A booster already on shows its tick and
// cannot be chosen again; a slot without stock raises the alert that leads to the booster shop,
// and the counters then follow what is bought there. Exit leaves the level for the truck
// selection without a result (the energy spent stays spent).
// Leans on the popup pattern, the boosters in the store and the level's link.
#pragma once

#include <array>

#include "floor/LevelLinks.h"
#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class PauseScreen : public PopupLayer {
public:
    // Left to right: Double Coin, Insta Cook, Burn Proof.
    static constexpr int kSlots = 3;
    static constexpr std::array<int, kSlots> kSlotBoosters = {702, 701, 705};

    // Opened over the paused `level` (by the booster bar), which resumes on Continue.
    static PauseScreen* create(PauseScreenLink level);
    explicit PauseScreen(PauseScreenLink level);

    void PopupCreate() override;
    void PopupEnter() override;
    // Reads the three stocks again and shows them on the counters.
    void ValueChange(float dt);

    stove::Sprite* getContinueButton() const { return continue_; }
    stove::Sprite* getExitButton() const { return exit_; }
    stove::Sprite* getSlot(int i) const { return slots_[i].round; }
    stove::Sprite* getTick(int i) const { return slots_[i].tick; }
    stove::Sprite* getCounter(int i) const { return slots_[i].counter; }
    stove::Label* getCounterLabel(int i) const { return slots_[i].count; }

protected:
    void onPopupTap() override;

private:
    struct Slot {
        stove::Sprite* round = nullptr;
        stove::Sprite* tick = nullptr;
        stove::Sprite* counter = nullptr;
        stove::Label* count = nullptr;
        // The stock as last read.
        int stock = 0;
    };
    void buildSlot(int i, stove::Vec2 at);
    // The first slot under the touch, handled as a tap on it.
    void tapSlots();
    // Spends and switches on every ticked booster that is not on yet.
    void spendTicked();

    PauseScreenLink level_;
    stove::Sprite* plate_ = nullptr;
    stove::Sprite* circle_ = nullptr;
    stove::Sprite* box_ = nullptr;
    stove::Sprite* bubble_ = nullptr;
    stove::Sprite* continue_ = nullptr;
    stove::Sprite* exit_ = nullptr;
    std::array<Slot, kSlots> slots_{};
    bool followingStock_ = false;
};
