// Where a play area leads back to when the player leaves a level (won, lost or quit): the menus'
// scene. The level's popups sit below the menus and cannot build that scene themselves, so the
// game installs the way back when it launches.
#pragma once

#include <functional>

namespace stove {
class Scene;
}

// Installs the scene a left level goes to; an empty function removes it.
void setMenuSceneFactory(std::function<stove::Scene*()> factory);
// Replaces the running scene by the menus with a fade of `seconds`; logged and ignored while no
// way back is installed.
void ReturnToMenus(float seconds);
