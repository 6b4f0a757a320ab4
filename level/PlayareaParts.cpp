#include "playarea/PlayareaController.h"

#include <utility>

#include "floor/BoosterTopPanel.h"
#include "floor/PATopPanel.h"

namespace {

// The one place that decides which level controller and booster bar a kitchen gets.
PlayareaParts defaultParts() {
    PlayareaParts parts;
    auto* controller = PATopPanel::create();
    parts.controllerNode = controller;
    parts.controller = controller;
    parts.boosterBar = BoosterTopPanel::create();
    return parts;
}

PlayareaControllerFactory& factory() {
    static PlayareaControllerFactory f;
    return f;
}

}  // namespace

void setPlayareaControllerFactory(PlayareaControllerFactory f) {
    factory() = std::move(f);
}

PlayareaParts createPlayareaParts() {
    if (factory()) return factory()();
    return defaultParts();
}
