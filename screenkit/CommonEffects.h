// Feedback shared by every screen, popup and the play areas: labels, the tap squash, the pop-in
// of popup elements and the popup's delayed removal, the video badge wobble, particle bursts, the
// hopping of a row of icons, the tutorial hand, and the coin, diamond and energy icons that fly
// between a node and the top bar while the wallet is credited or debited.
// Leans on the engine's scene graph and actions, the wallet (state/) and the screen-fit offsets.
#pragma once

#include <functional>

#include <string>

#include "core/math.h"

namespace stove {
class Label;
class Node;
}  // namespace stove

// A TrueType label centred in a box of `dimensions`, shrinking to fit it, added to `parent`.
stove::Label* createLabel(stove::Node* parent, const std::string& text, const std::string& font,
                          stove::Vec2 position, float fontSize, stove::Size dimensions,
                          stove::Color4B color, int zOrder);
// A system-font label, anchor (0.5, 0.7), added to `parent` at z-order 1.
stove::Label* createLabelSystem(stove::Node* parent, const std::string& text,
                                const std::string& font, float x, float y, float fontSize,
                                stove::Color3B color, int tag);

// The cream, outlined title word of a popup, centred on its title plate and raised by `lift`.
stove::Label* createPopupTitle(stove::Node* plate, const std::string& text, float fontSize,
                               float lift);

// Squash and stretch of a tapped button (0.3 s); does nothing while the node is animating.
void TapEffect(stove::Node* node);
// The scale at which the sprite is `height` units tall.
float getItemScale(stove::Node* sprite, int height);
// Pops a popup element in from nothing after `delay` seconds, with a small wobble.
void PopupOpenEffect(stove::Node* node, float delay);
// Removes `popup` from its parent `delay` + 0.25 s from now (driven by the backdrop, or by the
// popup itself when it has none). The panel is not animated.
void PopupCloseEffect(stove::Node* popup, stove::Node* backdrop, stove::Node* panel, float delay);
// The video badge's wobble every 1.5 s, forever.
void AdIconEffect(stove::Node* node);
// Celebration confetti from both bottom corners of the screen with a cheer, or the small
// completion burst at `position` of `parent`.
void setParticle(stove::Node* parent, stove::Vec2 position, bool celebrate);
// Hops the children of `parent` one after another, `step` seconds apart. Children named
// "NotJump" and children that are animating are left out.
void JumpAllChildEffect(stove::Node* parent, float step, float height);

// The pointing hand of the tutorials, with its pulsing circle, shown after `delay` seconds.
void HandIndication(stove::Node* parent, stove::Vec2 position, int zOrder, float delay,
                    const std::string& name);
void HideHandIndication(stove::Node* parent, const std::string& name);

// Four icons fly from `source` to the top bar's counter; the wallet is credited 0.7 s later by
// an action of `source` (and at once should `source` leave the scene before then).
void AddCoinEffect(stove::Node* source, stove::Node* layer, int amount);
void AddDiamondEffect(stove::Node* source, stove::Node* layer, int amount);
void AddEnergyEffect(stove::Node* source, stove::Node* layer, int amount);
// The same for a reward whose proof is stored (a video's flag): `withCredit` runs in the one
// commit that credits the wallet, so the proof is used up exactly when the reward is paid.
void AddCoinEffect(stove::Node* source, stove::Node* layer, int amount,
                   std::function<void()> withCredit);
void AddDiamondEffect(stove::Node* source, stove::Node* layer, int amount,
                      std::function<void()> withCredit);
void AddEnergyEffect(stove::Node* source, stove::Node* layer, int amount,
                     std::function<void()> withCredit);
// Only the flight of four energy icons from `source` to the counter: for energy already credited.
void ShowEnergyGained(stove::Node* source, stove::Node* layer);
// The wallet is debited at once; four icons fly from the top bar's counter to `target`.
void DeductCoinEffect(stove::Node* target, stove::Node* layer, int amount);
void DeductDiamondEffect(stove::Node* target, stove::Node* layer, int amount);
void DeductEnergyEffect(stove::Node* target, stove::Node* layer, int amount);
