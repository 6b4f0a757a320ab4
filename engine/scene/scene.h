// Scene (the root the director runs), Layer (a full-screen node whose corner sits at its
// position) and LayerColor (a layer filled with one colour).
#pragma once

#include "scene/node.h"

namespace stove {

// Sized to the visible area, corner at (0, 0).
class Scene : public Node {
public:
    static Scene* create();
    Scene();
};

// Sized to the visible area, ignores its anchor for positioning.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
};

class LayerColor : public Layer {
public:
    // Width and height 0 take the visible size.
    static LayerColor* create(Color4B color, float width = 0.0f, float height = 0.0f);
    LayerColor(Color4B color, float width, float height);
    void draw(DrawContext& ctx) override;
};

}  // namespace stove
