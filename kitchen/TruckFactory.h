// The kitchens by truck number: every truck with a table (kitchen/TruckTable.h) has a kitchen,
// built from that table.
#pragma once

#include "playarea/PlayareaController.h"

namespace stove {
class Scene;
}

// Whether truck `truck` has a kitchen in this build.
bool hasTruckKitchen(int truck);
// A scene holding a new kitchen layer of truck `truck` (1 to 3), its level controller and booster
// bar made by `makeParts`; nullptr for a truck without a kitchen.
stove::Scene* createTruckScene(int truck, const PlayareaControllerFactory& makeParts);
