// UpgradePopup: the upgrade shelf of the running truck, full screen over the level start popup.
// Every utensil and ingredient of the truck stands on one of three shelves with its price; a tap
// on an owned item opens its confirmation (UpgradeConfirm), a locked item tells the level that
// opens it, and a fully upgraded item says so. The banner advertisement stays hidden while the
// shelf is open.
// Leans on the popup pattern, the item levels and prices, the truck catalogue and the alert.
#pragma once

#include <vector>

#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class UpgradePopup : public PopupLayer {
public:
    static UpgradePopup* create();
    UpgradePopup();

    void PopupCreate() override;
    // No entry sound, no pop-in and no lock: the shelf takes taps at once.
    void PopupEnter() override {}
    // Refreshes the place last tapped after its item has been upgraded.
    void RefreshCoinPrize(int index);
    void update(float dt) override;

    // One place on the shelves.
    struct Place {
        int item = 0;
        stove::Sprite* sprite = nullptr;
        stove::Sprite* price = nullptr;
        stove::Label* priceLabel = nullptr;
        stove::Sprite* coin = nullptr;
    };
    const std::vector<Place>& getPlaces() const { return places_; }
    stove::Sprite* getCloseButton() const { return close_; }
    stove::Label* getCoinLabel() const { return coinLabel_; }
    int getSelectedPlace() const { return selected_; }

protected:
    void onPopupTap() override;

private:
    void addPlace(int k, int item);
    void showFullyUpgraded(const Place& place);
    void tapPlace(int k);

    stove::Sprite* background_ = nullptr;
    stove::Sprite* side_ = nullptr;
    stove::Label* coinLabel_ = nullptr;
    stove::Sprite* close_ = nullptr;
    std::vector<Place> places_;
    int selected_ = 0;
};
