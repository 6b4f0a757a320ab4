// BoosterPurchase: the booster shop. Nine rows in a scroll view, one a booster in shop order,
// each with its stock and two buttons: two of the booster for 100 diamonds, or one for a
// rewarded video (paid once when the video's flag is seen, on the row that asked).
// Leans on the popup pattern, the booster stock, the host bridge and the flying icons.
#pragma once

#include <array>

#include "screenkit/PopupLayer.h"
#include "ui/button.h"

namespace stove {
class Label;
class ScrollView;
class Sprite;
}  // namespace stove

inline constexpr int kBoosterRows = 9;
inline constexpr int kBoosterPrice = 100;

class BoosterPurchase : public PopupLayer {
public:
    static BoosterPurchase* create();

    void PopupCreate() override;
    void PopupEnter() override;
    void update(float dt) override;

    void PurchaseBTNTouchEvent(stove::Button* sender, stove::TouchEventType type);
    void WatchAdBTNTouchEvent(stove::Button* sender, stove::TouchEventType type);

    stove::ScrollView* getList() const { return list_; }
    // Row r (1 to 9).
    stove::Button* getDiamondButton(int row) const { return buy_[row - 1]; }
    stove::Button* getVideoButton(int row) const { return watch_[row - 1]; }
    stove::Label* getStockLabel(int row) const { return stock_[row - 1]; }
    stove::Sprite* getCloseButton() const { return close_; }

protected:
    void onPopupTap() override;

private:
    void addRow(int row, float contentHeight);
    void showStock(int row);

    stove::Sprite* plate_ = nullptr;
    stove::ScrollView* list_ = nullptr;
    stove::Sprite* close_ = nullptr;
    std::array<stove::Button*, kBoosterRows> buy_{};
    std::array<stove::Button*, kBoosterRows> watch_{};
    std::array<stove::Label*, kBoosterRows> stock_{};
    std::array<stove::Node*, kBoosterRows> badge_{};
    // Row of the last video request, 1 to 9; 0 none.
    int videoRow_ = 0;
};
