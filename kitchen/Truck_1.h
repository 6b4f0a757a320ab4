// Truck_1: the first truck's kitchen. Pav bhaji (vegetables fried in a pan, put on a plate with
// pav, optionally lemon and onion), hotdog (a sausage fried in a pan, put in a bun, optionally red
// and yellow sauce), juice (a machine filling glasses in batches) and pulav (one pot boiling rice
// for every plate). Everything the trucks share is TruckKitchen; this class lays out the stations,
// says what a tap on each does and how its dishes are recognised.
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

    void StartAction(ZimoSprite* station) override;
    void NewItemUnlockEffect() override;

protected:
    void createCounter() override;
    void createFamilies() override;
    const RecipeFamily* recipeFamily(int family) const override;

private:
    void createPavBhaji();
    void createHotdog();
    void createJuice();
    void createPulav();

    // Puts a component from `source` on the first open plate that `accepts` it and does not
    // hold it yet; the no-space sign on the source when there is none.
    void putOnPlate(ZimoSprite* source, StationGroup& plates, int family, int tag, Placement how,
                    const std::function<bool(ZimoSprite*)>& accepts);
    void startPulav();
    void pulavDone();

    StationGroup* pavPans_ = nullptr;
    StationGroup* pavPlates_ = nullptr;
    StationGroup* hotdogPans_ = nullptr;
    StationGroup* hotdogPlates_ = nullptr;
    StationGroup* pulavPlates_ = nullptr;
    StationGroup* glasses_ = nullptr;
    MachineCycle juice_;
};
