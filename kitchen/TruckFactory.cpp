#include "kitchen/TruckFactory.h"

#include "kitchen/TruckTable.h"
#include "kitchen/Truck_1.h"
#include "kitchen/Truck_2.h"
#include "kitchen/Truck_3.h"

bool hasTruckKitchen(int truck) {
    return truckTable(truck) != nullptr;
}

stove::Scene* createTruckScene(int truck, const PlayareaControllerFactory& makeParts) {
    const TruckTable* table = truckTable(truck);
    if (table == nullptr) return nullptr;
    // Each truck has a class of its own, by which tests and tools know its kitchen.
    switch (truck) {
        case 1:
            return Truck_1::createScene(makeParts);
        case 2:
            return Truck_2::createScene(makeParts);
        case 3:
            return Truck_3::createScene(makeParts);
        default:
            return createKitchenScene<TruckKitchen>(makeParts, *table);
    }
}
