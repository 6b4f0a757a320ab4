#include "kitchen/TruckFactory.h"

#include "kitchen/TruckTable.h"
#include "kitchen/Truck_1.h"

bool hasTruckKitchen(int truck) {
    return truckTable(truck) != nullptr;
}

stove::Scene* createTruckScene(int truck, const PlayareaControllerFactory& makeParts) {
    const TruckTable* table = truckTable(truck);
    if (table == nullptr) return nullptr;
    // The first truck keeps a class of its own, by which the level and the bot know its kitchen.
    if (truck == 1) return Truck_1::createScene(makeParts);
    return createKitchenScene<TruckKitchen>(makeParts, *table);
}
