// EnergyShop: the countdown to the next free energy with its bar, one energy for a rewarded
// video, and a full refill for 100 diamonds. Its per-frame update runs while it is open: it pays
// a finished video and redraws the countdown (at full energy both buttons are dimmed and the
// countdown gives way to "Your Energy is Full").
// Leans on the popup pattern, the wallet's countdown, the host bridge and the flying icons.
#pragma once

#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace stove

inline constexpr int kFullEnergyPrice = 100;

class EnergyShop : public PopupLayer {
public:
    static EnergyShop* create();

    void PopupCreate() override;
    void PopupEnter() override;
    void update(float dt) override;

    stove::Sprite* getVideoButton() const { return video_; }
    stove::Sprite* getDiamondButton() const { return diamond_; }
    stove::Sprite* getCloseButton() const { return close_; }
    stove::Label* getStatus() const { return status_; }
    stove::Label* getCountdown() const { return countdown_; }
    stove::ProgressTimer* getBar() const { return bar_; }

protected:
    void onPopupTap() override;

private:
    void setButtonsActive(bool active);
    bool isActive(const stove::Node* button) const;

    stove::Sprite* plate_ = nullptr;
    stove::Label* status_ = nullptr;
    stove::Label* countdown_ = nullptr;
    stove::Sprite* back_ = nullptr;
    stove::ProgressTimer* bar_ = nullptr;
    stove::Label* note_ = nullptr;
    stove::Sprite* video_ = nullptr;
    stove::Sprite* diamond_ = nullptr;
    stove::Sprite* close_ = nullptr;
    // A video's energy is on its way (its flag is cleared when it lands).
    bool videoLanding_ = false;
};
