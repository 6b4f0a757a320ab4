#include "level/PlayareaEntry.h"

#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "kitchen/TruckFactory.h"
#include "level/LevelParts.h"
#include "state/Globals.h"

void SetupLevel(int truck, int level) {
    RunningTruck = truck;
    RunningLevel = level;
    setItemStartAndEnd(truck);
    setupConfig(truck);
    EveryInit();
    setupLevel();
}

stove::Scene* CreatePlayarea(int truck) {
    return createTruckScene(truck, createLevelParts);
}

bool hasPlayarea(int truck) {
    return hasTruckKitchen(truck);
}

stove::Scene* EnterLevel(int truck, int level) {
    SetupLevel(truck, level);
    return CreatePlayarea(truck);
}
