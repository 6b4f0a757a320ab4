// What the level-won and level-lost popups share: the panel with its title plate, the level
// number, the blinking cook in a circle, the reward box, and the way back to the menus.
// Leans on the popup pattern of screenkit/.
#pragma once

#include <string>

#include "screenkit/PopupLayer.h"
#include "state/Boosters.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class LevelResultPopup : public PopupLayer {
public:
    // The level's result this popup shows.
    const LevelRecord& getRecord() const { return record_; }

protected:
    explicit LevelResultPopup(const LevelRecord& record) : record_(record) {}

    // Builds the shared elements with the title text.
    void buildCommon(const std::string& title);
    // Stops every sound, locks the popup and 0.3 s later shows an interstitial and leaves the
    // play area for the menus.
    void leaveLevel();
    // A label in the game's font, centred in its box.
    stove::Label* text(stove::Node* parent, const std::string& s, stove::Vec2 at, float size,
                       stove::Size box, stove::Color4B color);

    stove::Sprite* plate_ = nullptr;
    stove::Label* levelLabel_ = nullptr;
    stove::Sprite* circle_ = nullptr;
    stove::Sprite* box_ = nullptr;
    const LevelRecord record_;
};

// A picture at a point of the parent; an empty sprite when the picture is missing, so a broken
// asset leaves a gap instead of ending the level's result.
stove::Sprite* placedSprite(stove::Node* parent, const std::string& image, stove::Vec2 at);
// The cook in the circle of a level popup, placed by its corner, blinking forever.
void addBlinkingCook(stove::Node* circle, stove::Vec2 corner, float scale);
