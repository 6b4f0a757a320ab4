// What the bot sees: reads a truck's play area off the running scene the way a player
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

struct TableView;
// Reads a kitchen of the second or third truck through its table (what stands where) and the
// screen (what each station shows), with a tap point for every station that reaches it first.
// False for the first truck, which keeps the reader above, and off a play area.
bool readTableKitchen(TableView& view);

}  // namespace bot
