/*
 * Builds the third truck's kitchen from table 3, dereferenced at construction, so that table must
 * be present.
 */
#include "kitchen/Truck_3.h"

Truck_3::Truck_3() : TruckKitchen(*truckTable(3)) {}

Truck_3* Truck_3::create(const PlayareaControllerFactory& makeParts) {
    return createKitchen<Truck_3>(makeParts);
}

stove::Scene* Truck_3::createScene(const PlayareaControllerFactory& makeParts) {
    return createKitchenScene<Truck_3>(makeParts);
}
