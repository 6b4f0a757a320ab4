// The level controller and booster bar that a real level puts on its kitchen.
#pragma once

#include "playarea/PlayareaController.h"

// The level controller and booster bar of a real level, for a new kitchen layer.
PlayareaParts createLevelParts(PlayareaKitchen& kitchen);
