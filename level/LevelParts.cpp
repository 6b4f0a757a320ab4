/*
 * Builds the level controller first, because the booster bar is created from the link that this
 * controller hands out.
 */
#include "level/LevelParts.h"

#include "floor/BoosterTopPanel.h"
#include "floor/PATopPanel.h"

PlayareaParts createLevelParts(PlayareaKitchen& kitchen) {
    PlayareaParts parts;
    auto* controller = PATopPanel::create(kitchen);
    parts.controllerNode = controller;
    parts.controller = controller;
    parts.boosterBar = BoosterTopPanel::create(controller->boosterBarLink());
    return parts;
}
