#include "kitchen/TruckFactory.h"

#include "kitchen/Truck_1.h"

bool hasTruckKitchen(int truck) {
    return truck == 1;
}

stove::Scene* createTruckScene(int truck, const PlayareaControllerFactory& makeParts) {
    switch (truck) {
        case 1:
            return Truck_1::createScene(makeParts);
        default:
            return nullptr;
    }
}
