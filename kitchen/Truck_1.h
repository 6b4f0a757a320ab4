// Truck_1: the first truck's kitchen. Pav bhaji (vegetables fried in a pan, put on a plate with
// pav, optionally lemon and onion), hotdog (a sausage fried in a pan, put in a bun, optionally red
// and yellow sauce), juice (a machine filling glasses in batches) and pulav (one pot boiling rice
// for every plate). The truck is its table (kitchen/Truck1Table.cpp), built and played by
// TruckKitchen; this class gives the kitchen its name and its station identities.
#pragma once

#include "kitchen/TruckKitchen.h"

class Truck_1 : public TruckKitchen {
public:
    // Station identities of this truck.
    enum Station {
        PavSource = 0,
        VegetableSource = 1,
        PavBhajiPlate = 2,  // 2, 3, 4
        PavBhajiPan = 5,    // 5, 6, 7
        LemonSource = 8,
        OnionSource = 9,
        BunSource = 10,
        SausageSource = 11,
        HotdogPlate = 12,  // 12, 13, 14
        HotdogPan = 15,    // 15, 16, 17
        RedSauce = 18,
        YellowSauce = 19,
        PulavPot = 20,
        RawRiceSource = 21,
        PulavPlate = 22,  // 22, 23, 24
        JuiceMachine = 25,
        JuiceGlass = 26,  // 26, 27, 28
    };

    // A scene with a new truck 1 kitchen, for the level in RunningLevel.
    static stove::Scene* createScene(const PlayareaControllerFactory& makeParts);
    static Truck_1* create(const PlayareaControllerFactory& makeParts);

    Truck_1();
};
