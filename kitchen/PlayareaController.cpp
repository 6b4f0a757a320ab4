#include "kitchen/PlayareaController.h"

#include <utility>

#include "kitchen/StandInPlayareaController.h"

namespace {

// The one place that decides which level controller and booster bar a kitchen gets.
PlayareaParts defaultParts() {
    PlayareaParts parts;
    auto* controller = StandInPlayareaController::create();
    parts.controllerNode = controller;
    parts.controller = controller;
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
