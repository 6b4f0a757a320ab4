// The one way into a level: sets up a (truck, level) and builds its play area, the truck's kitchen
// layer with the real level controller and booster bar on top. The title, the menus, the desktop
// host, the bot and the benchmarks all start levels here.
//
// Leans on content/ for the level's set-up, kitchen/ for the truck's kitchen and floor/ for the
// level controller; it is the only place that knows both sides of the play area's seam.
#pragma once

namespace stove {
class Scene;
}

// Sets up level `level` of truck `truck` as the level start screen leaves it: RunningTruck and
// RunningLevel, the truck's item range and item levels, the per-level state, and the level's
// customers, orders and goals (drawn from the shared random engine). Boosters are left as they
// are.
void SetupLevel(int truck, int level);
// The play area of truck `truck` for the level already set up: its kitchen layer with the real
// level controller and booster bar. nullptr for a truck without a kitchen.
stove::Scene* CreatePlayarea(int truck);
// Whether truck `truck` has a kitchen to play in (CreatePlayarea gives a scene for it).
bool hasPlayarea(int truck);
// SetupLevel, then CreatePlayarea.
stove::Scene* EnterLevel(int truck, int level);
// Marks every first-time kitchen hint of truck `truck` as shown (the stored "IsHintDone" flags),
// as for a player who has been through them: the levels that open a dish then start at once.
void MarkHintsDone(int truck);
