// What the bot sees: reads the first truck's play area off the running scene the way a player
// looks at it (the dishes drawn in the open order bubbles, which pictures each station shows, the
// tutorial's pointing hand) and fills the planner's view.
#pragma once

#include "bot/planner.h"

namespace stove {
class Node;
}

namespace bot {

// False when the running scene holds no first-truck play area.
bool readKitchen(stove::Node* scene, KitchenView& view);

}  // namespace bot
