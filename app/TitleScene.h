// The scene the game opens with. Launch runs whatever this returns as the first scene.
#pragma once

namespace stove {
class Scene;
}

stove::Scene* createTitleScene();
