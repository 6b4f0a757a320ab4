// The second truck's first-time hints, for its table (`.hints = kTruck2Hints`): burger, then
// pizza, each cooked once with the spotlight on the next station to use. Station identities of
// the second truck: 0 bun source, 1 raw tikki source, 5 griller (slot 0), 11 raw pizza base
// source, 16 oven (slot 0).
#pragma once

#include "kitchen/TruckTable.h"

inline constexpr HintDesc kTruck2Hints[] = {
    {.recipe = 702,
     .steps = {{HintStepKind::Tap, 0},
               {HintStepKind::Tap, 1},
               {HintStepKind::Watch, 5},
               {HintStepKind::Tap, 5}}},
    {.recipe = 706,
     .steps = {{HintStepKind::Tap, 11}, {HintStepKind::Watch, 16}, {HintStepKind::Tap, 16}}},
    {},
};
