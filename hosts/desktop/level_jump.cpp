/*
 * Passes a level jump on to the game's own functions: the reset runs before the level set-up
 * within one call.
 */
#include "level_jump.h"

#include "state/Globals.h"
#include "content/ItemLevels.h"
#include "content/LevelSetup.h"
#include "level/PlayareaEntry.h"
#include "state/Boosters.h"

namespace desktop {

void prepareLevel(int truck, int level) {
    ResetAll();
    SetupLevel(truck, level);
}

stove::Scene* createPlayArea(int truck) {
    return CreatePlayarea(truck);
}

}  // namespace desktop
