/*
 * Builds the second truck's kitchen from table 2; both factories pass makeParts on to the shared
 * kitchen templates.
 */
#include "kitchen/Truck_2.h"

Truck_2::Truck_2() : TruckKitchen(*truckTable(2)) {}

Truck_2* Truck_2::create(const PlayareaControllerFactory& makeParts) {
    return createKitchen<Truck_2>(makeParts);
}

stove::Scene* Truck_2::createScene(const PlayareaControllerFactory& makeParts) {
    return createKitchenScene<Truck_2>(makeParts);
}
