#include "app/TitleScene.h"

#include "scene/scene.h"

// An empty scene stands in until the title screen is written; then this becomes
// `return MainScreen::createScene();`.
stove::Scene* createTitleScene() {
    return stove::Scene::create();
}
