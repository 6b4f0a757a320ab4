// --level T:L: prepares level L of truck T exactly as the level start screen does before it
// opens the play area (no booster on, the truck's items configured, the level's customers,
// orders and goals drawn), then runs the truck's play area.
#pragma once

namespace stove {
class Scene;
}

namespace desktop {

void prepareLevel(int truck, int level);
// The truck's play area; nullptr when this build has none for that truck.
stove::Scene* createPlayArea(int truck);

}  // namespace desktop
