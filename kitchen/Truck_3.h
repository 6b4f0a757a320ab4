// Truck_3: the third truck's kitchen. Chhole puri (puri fried in a pan and chhole cooked in a
// chhole maker, each a dish alone or together on a plate, with salad on top), kachori (fried, put
// on an empty plate, then dahi, chutney and pomegranate in any order, each once) and juice (a
// mixer filling glasses in batches). The truck is its table (kitchen/Truck3Table.cpp), built and
// played by TruckKitchen; this class gives the kitchen its name and its station identities.
#pragma once

#include "kitchen/TruckKitchen.h"

class Truck_3 : public TruckKitchen {
public:
    // Station identities of this truck.
    enum Station {
        RawPuriSource = 0,
        RawChholeSource = 1,
        ChholePuriPlate = 2,  // 2, 3, 4
        PuriPan = 5,          // 5, 6, 7
        ChholeMaker = 8,      // 8, 9, 10
        SaladSource = 11,
        RawKachoriSource = 12,
        KachoriPlate = 13,  // 13, 14, 15
        KachoriFryer = 16,  // 16, 17, 18
        ChutneySource = 19,
        DahiSource = 20,
        PomegranateSource = 21,
        JuiceMixer = 22,
        JuiceGlass = 23,  // 23, 24, 25
    };

    // A scene with a new truck 3 kitchen, for the level in RunningLevel.
    static stove::Scene* createScene(const PlayareaControllerFactory& makeParts);
    static Truck_3* create(const PlayareaControllerFactory& makeParts);

    Truck_3();
};
