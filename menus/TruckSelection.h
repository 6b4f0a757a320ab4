// TruckSelection: the hub between the title and the levels. One truck of the registry at a time,
// with next and previous arrows (a page turn takes 0.7 s, and taps during it are lost), a home
// button back to the title, and the top bar with the wallet that hosts every menu popup. Tapping
// the shown truck opens its level map. Coming back from a level reopens that truck's map.
// Leans on the screen layer, the top bar and the title screen.
#pragma once

#include <vector>

#include "screenkit/ScreenLayer.h"

namespace stove {
class Scene;
class Sprite;
}  // namespace stove

class UITopPanel;

inline constexpr uint8_t kArrowDimmed = 150;

class TruckSelection : public ScreenLayer {
public:
    static stove::Scene* createScene();
    static TruckSelection* create();
    TruckSelection();

    UITopPanel* getTopPanel() const { return topPanel_; }
    // Truck n's page (n from 1 to the number of trucks).
    stove::Sprite* getTruck(int n) const { return trucks_[static_cast<size_t>(n - 1)]; }
    stove::Sprite* getNextArrow() const { return next_; }
    stove::Sprite* getPrevArrow() const { return prev_; }
    stove::Sprite* getHomeButton() const { return home_; }

protected:
    bool onTouchBegan(const stove::Touch& touch) override;

private:
    void turnPage(int step);
    int pageCount() const { return static_cast<int>(trucks_.size()); }
    static bool isActive(const stove::Node* arrow);

    UITopPanel* topPanel_ = nullptr;
    stove::Node* holder_ = nullptr;
    // One page a truck of the registry, in its order.
    std::vector<stove::Sprite*> trucks_;
    stove::Sprite* home_ = nullptr;
    stove::Sprite* next_ = nullptr;
    stove::Sprite* prev_ = nullptr;
};
