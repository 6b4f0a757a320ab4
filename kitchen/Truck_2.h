// Truck_2: the second truck's kitchen. Coffee (a machine pouring into cups in batches), soup (one
// pot cooking for every soup plate; a served plate waits hidden for the next pot), burger (a
// tikki grilled and put in a bun waiting on its plate, then cheese and tomato or vegetables) and
// pizza (a base baked in an oven, put on an empty plate, then cheese and olive or capsicum). The
// truck is its table (kitchen/Truck2Table.cpp), built and played by TruckKitchen; this class
// gives the kitchen its name and its station identities.
#pragma once

#include "kitchen/TruckKitchen.h"

class Truck_2 : public TruckKitchen {
public:
    // Station identities of this truck.
    enum Station {
        BunSource = 0,
        RawTikkiSource = 1,
        BurgerPlate = 2,  // 2, 3, 4
        Griller = 5,      // 5, 6, 7
        TomatoSource = 8,
        VegetableSource = 9,
        BurgerCheese = 10,
        RawPizzaBase = 11,
        PizzaCheese = 12,
        PizzaPlate = 13,  // 13, 14, 15
        Oven = 16,        // 16, 17, 18
        OliveSource = 19,
        CapsicumSource = 20,
        SoupPot = 21,
        SoupPlate = 22,  // 22, 23, 24
        CoffeeMachine = 25,
        CoffeeCup = 26,  // 26, 27, 28
    };

    // A scene with a new truck 2 kitchen, for the level in RunningLevel.
    static stove::Scene* createScene(const PlayareaControllerFactory& makeParts);
    static Truck_2* create(const PlayareaControllerFactory& makeParts);

    Truck_2();
};
