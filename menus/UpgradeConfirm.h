// UpgradeConfirm: the confirmation of one item's upgrade, over the upgrade shelf. It shows the
// item's name, what its next level brings (one or two benefit rows) and the price; Upgrade pays
// the coins (or raises the coin alert that leads to the coin shop), then 1.2 s later the item
// rises a level, its next price is set and the shelf place is refreshed.
// Leans on the popup pattern, the item levels and prices, the truck catalogue and the alert.
#pragma once

#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class UpgradePopup;

class UpgradeConfirm : public PopupLayer {
public:
    // `shelf`, when given, is the shelf the confirmation lies on: its place is refreshed after
    // the upgrade.
    static UpgradeConfirm* create(UpgradePopup* shelf = nullptr);
    explicit UpgradeConfirm(UpgradePopup* shelf);

    // Builds the confirmation of item `index` of the running truck and plays its entry (the
    // popup's plain PopupCreate builds nothing of its own).
    using PopupLayer::PopupCreate;
    void PopupCreate(int index);
    void PopupEnter() override;

    int getItem() const { return index_; }
    stove::Label* getPriceLabel() const { return price_; }
    stove::Sprite* getUpgradeButton() const { return upgrade_; }
    stove::Sprite* getCloseButton() const { return close_; }
    // The benefit rows' texts, top to bottom.
    int getBenefitRows() const { return rows_; }
    stove::Label* getBenefitText(int row) const { return rowTexts_[row]; }

protected:
    void onPopupTap() override;

private:
    void addBenefitRow(int code, int row, int rows);
    void upgradeStep();

    UpgradePopup* shelf_ = nullptr;
    int index_ = 0;
    stove::Sprite* plate_ = nullptr;
    stove::Sprite* box_ = nullptr;
    stove::Label* price_ = nullptr;
    stove::Sprite* coin_ = nullptr;
    stove::Sprite* upgrade_ = nullptr;
    stove::Sprite* close_ = nullptr;
    int rows_ = 0;
    stove::Label* rowTexts_[2] = {nullptr, nullptr};
};
