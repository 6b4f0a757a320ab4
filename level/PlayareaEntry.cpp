/*
 * Prepares the shared level state, then builds the truck's scene on it, so SetupLevel must run
 * before CreatePlayarea.
 */
#include "level/PlayareaEntry.h"

#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "kitchen/TruckFactory.h"
#include "kitchen/TruckTable.h"
#include "level/LevelParts.h"
#include "state/Globals.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

// The globals come first because EveryInit and setupLevel receive no arguments.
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

void MarkHintsDone(int truck) {
    const TruckTable* table = truckTable(truck);
    if (table == nullptr || table->hints == nullptr) return;
    // The hint list has no length; an entry with recipe 0 ends it and is not stored.
    for (const HintDesc* hint = table->hints; hint->recipe != 0; ++hint)
        saveBool(StoreKey::IsHintDone(truck, hint->recipe), true);
}
