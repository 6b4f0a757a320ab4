// TruckSelection: the hub between the title and the levels. One of the three trucks at a time,
// with next and previous arrows (a page turn takes 0.7 s, and taps during it are lost), a home
// button back to the title, and the top bar with the wallet that hosts every menu popup. Tapping
// the shown truck opens its level map. Coming back from a level reopens that truck's map.
// Leans on the screen layer, the top bar and the title screen.
#pragma once

#include <array>

#include "screenkit/ScreenLayer.h"

namespace stove {
class Scene;
class Sprite;
}  // namespace stove

class UITopPanel;

inline constexpr int kTruckPages = 3;
inline constexpr uint8_t kArrowDimmed = 150;

class TruckSelection : public ScreenLayer {
public:
    static stove::Scene* createScene();
    static TruckSelection* create();
    TruckSelection();

    UITopPanel* getTopPanel() const { return topPanel_; }
    // Truck n (1 to 3).
    stove::Sprite* getTruck(int n) const { return trucks_[n - 1]; }
    stove::Sprite* getNextArrow() const { return next_; }
    stove::Sprite* getPrevArrow() const { return prev_; }
    stove::Sprite* getHomeButton() const { return home_; }

protected:
    bool onTouchBegan(const stove::Touch& touch) override;

private:
    void turnPage(int step);
    static bool isActive(const stove::Node* arrow);

    UITopPanel* topPanel_ = nullptr;
    stove::Node* holder_ = nullptr;
    std::array<stove::Sprite*, kTruckPages> trucks_{};
    stove::Sprite* home_ = nullptr;
    stove::Sprite* next_ = nullptr;
    stove::Sprite* prev_ = nullptr;
};
