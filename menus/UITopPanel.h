// UITopPanel: the bar along the top of the truck selection. The wallet row (coins, diamonds,
// energy, each a panel that opens its shop), the settings and booster buttons, and the host of
// every menu popup: PopupOpen(tag) removes whichever menu popup is open and adds the new one as
// the bar's own child, so one popup is open at a time and it lies above everything. Ten times a
// second the bar grants refilled energy and redraws any wallet number that changed, with a pulse.
// Leans on the screen layer, the wallet and every menu popup.
#pragma once

#include <array>

#include "screenkit/ScreenLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class PopupLayer;

class UITopPanel : public ScreenLayer {
public:
    static UITopPanel* create();
    UITopPanel();

    // Opens the menu popup of `tag` (236 settings ... 242 level start) after removing any open
    // one; a tag without a popup only removes. Returns the new popup, or nullptr.
    PopupLayer* PopupOpen(int tag);

    // The panels in the order coins, diamonds, energy.
    stove::Sprite* getPanel(int i) const { return panels_[i]; }
    stove::Label* getNumber(int i) const { return numbers_[i]; }
    stove::Sprite* getPlus(int i) const { return pluses_[i]; }
    stove::Sprite* getSettingsButton() const { return settings_; }
    stove::Sprite* getBoosterButton() const { return booster_; }
    bool isBusy() const;

protected:
    void onTouchEnded(const stove::Touch& touch) override;

private:
    void refresh();
    bool isPanelTouched(size_t i) const;
    void lockButtons();

    stove::Node* walletRow_ = nullptr;
    stove::Node* buttons_ = nullptr;
    std::array<stove::Sprite*, 3> panels_{};
    std::array<stove::Label*, 3> numbers_{};
    std::array<stove::Sprite*, 3> icons_{};
    std::array<stove::Sprite*, 3> pluses_{};
    stove::Sprite* settings_ = nullptr;
    stove::Sprite* booster_ = nullptr;
};
