#include "level_jump.h"

#include "app/Globals.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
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

stove::Scene* createPlayArea(int truck) { return nullptr; }

}  // namespace desktop
