// AlertMessage: the one message box of the game, a text and an OK button. When the message is
// about something the player lacks, OK opens the shop that sells it in the alert's place (in the
// alert's parent, so closing the shop returns to the screen that raised the alert, in the menus
// or in a level's popup alike).
//
//     AlertMessage::show(this, kNoBoosterMessage, false, false, false, true,
//                        [this] { showCounters(); });  // after the booster shop has closed
//
// Leans on the popup pattern and the four shops.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class AlertMessage : public PopupLayer {
public:
    static AlertMessage* create();

    // The message and which shop OK opens: the first flag set, in the order coin, diamond,
    // energy, booster; none set closes the alert only.
    void setAlertMsg(const std::string& text, bool coinShop, bool diamondShop, bool energyShop,
                     bool boosterShop);
    // `whenDone` runs once when the player is back on the alert's host: as the alert goes when it
    // opens no shop, or as the shop it opened leaves (closed, or torn down with the scene).
    void setWhenDone(std::function<void()> whenDone) { whenDone_ = std::move(whenDone); }
    // Creates an alert on `host` at z-order 1000 with the message, follow-up and `whenDone`.
    static AlertMessage* show(stove::Node* host, const std::string& text, bool coinShop,
                              bool diamondShop, bool energyShop, bool boosterShop,
                              std::function<void()> whenDone = {});

    void PopupCreate() override;
    void PopupEnter() override;

    stove::Label* getMessage() const { return message_; }
    stove::Sprite* getOkButton() const { return ok_; }

protected:
    void onPopupTap() override;

private:
    void followUp();
    void finish(PopupLayer* shop, int tag);

    stove::Label* message_ = nullptr;
    stove::Sprite* ok_ = nullptr;
    bool coinShop_ = false;
    bool diamondShop_ = false;
    bool energyShop_ = false;
    bool boosterShop_ = false;
    std::function<void()> whenDone_;
};

// The messages the menus raise.
inline constexpr const char* kNoEnergyMessage = "You do not have enough energy to play.";
inline constexpr const char* kNoBoosterMessage = "You do not have booster.";
inline constexpr const char* kNoDiamondMessage = "You Don't Have Enough Diamond's To Purchase!";
inline constexpr const char* kNoDiamondForBoosterMessage =
    "You don't have enough diamond to purchase this booster!";
