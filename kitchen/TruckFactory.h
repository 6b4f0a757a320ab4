// The kitchens of the registry's trucks (content/TruckRegistry.h): each truck is paired with its
// table (kitchen/TruckTable.h), and its kitchen is built from that table.
#pragma once

#include "playarea/PlayareaController.h"

namespace stove {
class Scene;
}

struct TruckDesc;
struct TruckTable;

// Whether truck `truck` has a kitchen in this build.
bool hasTruckKitchen(int truck);
// A scene holding a new kitchen layer of truck `truck` (a truck of the registry), its level
// controller and booster bar made by `makeParts`; nullptr for a truck without a kitchen.
stove::Scene* createTruckScene(int truck, const PlayareaControllerFactory& makeParts);

// Adds a truck after the last one: its description joins the registry and its table the
// kitchens, and it plays like any other (built by TruckKitchen from the table). Refused, with a
// log line and nothing added, when the description or the table is wrong or they disagree on the
// truck's number. Both must outlive the truck's time in the game.
bool addTruck(const TruckDesc& truck, const TruckTable& table);
// Takes the last truck added by addTruck away again.
bool removeTruck(int truck);
