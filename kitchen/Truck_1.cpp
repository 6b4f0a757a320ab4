/*
 * Builds the first truck's kitchen from table 1, which must exist because the constructor
 * dereferences the lookup.
 */
#include "kitchen/Truck_1.h"

Truck_1::Truck_1() : TruckKitchen(*truckTable(1)) {}

Truck_1* Truck_1::create(const PlayareaControllerFactory& makeParts) {
    return createKitchen<Truck_1>(makeParts);
}

stove::Scene* Truck_1::createScene(const PlayareaControllerFactory& makeParts) {
    return createKitchenScene<Truck_1>(makeParts);
}
