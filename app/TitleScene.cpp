/*
 * Ties the opening scene to MainScreen, sparing callers the menu header.
 */
#include "app/TitleScene.h"

#include "menus/MainScreen.h"

stove::Scene* createTitleScene() {
    return MainScreen::createScene();
}
