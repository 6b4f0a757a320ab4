// Small builders the menu popups share: a picture that is never null (an empty stand-in keeps a
// screen whole when a picture is missing), a label in the game's font, a numbered text, and the
// popup tags by which the top bar opens its popups.
// Leans on the engine's sprites and labels and the shared label factory.
#pragma once

#include <string>

#include "core/math.h"
#include "screenkit/TextFormat.h"

namespace stove {
class Label;
class Node;
class ScrollView;
class Sprite;
}  // namespace stove

// Tags of the popups the top bar hosts (one open at a time), local z-order 1000.
namespace MenuTag {
inline constexpr int Setting = 236;
inline constexpr int Coin = 237;
inline constexpr int Diamond = 238;
inline constexpr int Energy = 239;
inline constexpr int LevelMap = 240;
inline constexpr int Booster = 241;
inline constexpr int Start = 242;
// Kept free: the top bar removes a child with this tag but never opens one.
inline constexpr int Reserved = 243;
}  // namespace MenuTag

inline constexpr const char* kMenuFont = "ARLRDBD.TTF";
inline constexpr const char* kHandName = "HandIndication";

// The picture at `at` in `parent`; an empty node of no size when the picture cannot be loaded.
stove::Sprite* menuPicture(stove::Node* parent, const std::string& file, stove::Vec2 at,
                           int zOrder = 0);

struct TextStyle {
    float size = 30;
    stove::Size box{100, 30};
    stove::Color4B color{255, 255, 255, 255};
    // Outline width 0: none.
    stove::Color4B outline{0, 0, 0, 255};
    float outlineWidth = 0;
    bool bold = false;
};
// A label of the game's font at `at` in `parent`, centred and shrinking into its box.
stove::Label* menuText(stove::Node* parent, const std::string& text, stove::Vec2 at,
                       const TextStyle& style);

// The bouncing vertical list of the big menu panels (the level map, the booster shop): a
// 586 x 305 view centred on the panel at (572, 326), content `contentHeight` tall, added to
// `popup` itself (not its container) so the popup's entry and lock leave it alone.
stove::ScrollView* menuPanelList(stove::Node* popup, float contentHeight);

// The centre of `node`'s box in its own space (where children sit centred on it).
stove::Vec2 middleOf(const stove::Node* node);
