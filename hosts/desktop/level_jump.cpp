#include "level_jump.h"

#include "state/Globals.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "kitchen/Truck_1.h"
#include "state/Boosters.h"

namespace desktop {

void prepareLevel(int truck, int level) {
    RunningTruck = truck;
    RunningLevel = level;
    ResetAll();
    setItemStartAndEnd(RunningTruck);
    setupConfig(RunningTruck);
    EveryInit();
    setupLevel();
}

stove::Scene* createPlayArea(int truck) {
    if (truck == 1) return Truck_1::createScene();
    return nullptr;
}

}  // namespace desktop
