/*
 * Keeps one factory function for the whole program and calls it whenever a level is left, fading
 * to the scene it returns.
 */
#include "screenkit/MenuRoute.h"

#include <utility>

#include "core/log.h"
#include "runtime/director.h"

namespace {

std::function<stove::Scene*()>& menuScene() {
    static std::function<stove::Scene*()> factory;
    return factory;
}

}  // namespace

void setMenuSceneFactory(std::function<stove::Scene*()> factory) {
    menuScene() = std::move(factory);
}

void ReturnToMenus(float seconds) {
    // An empty factory and one that returns null both end in the logged early return.
    stove::Scene* scene = menuScene() ? menuScene()() : nullptr;
    if (scene == nullptr) {
        stove::log("menus: no scene to return to; staying in the play area");
        return;
    }
    stove::director().replaceScene(scene, seconds);
}
