/*
 * Builds nodes that default to the host's visible size, read once at construction, and draws the
 * coloured layer as a solid quad. The fill colour lives in the node's own colour and opacity.
 */
#include "scene/scene.h"

#include "backend/renderer.h"
#include "scene/node_host.h"

namespace stove {

Scene* Scene::create() {
    return new Scene();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(nodeHost().getVisibleSize());
}

Layer* Layer::create() {
    return new Layer();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(nodeHost().getVisibleSize());
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return new LayerColor(color, width, height);
}

LayerColor::LayerColor(Color4B color, float width, float height) {
    Size visible = nodeHost().getVisibleSize();
    // Replaces the size the Layer constructor set; each dimension falls back separately, and
    // negative values do so too.
    setContentSize(
        Size(width > 0.0f ? width : visible.width, height > 0.0f ? height : visible.height));
    setColor(color.rgb());
    setOpacity(color.a);
}

void LayerColor::draw(DrawContext& ctx) {
    Size s = getContentSize();
    Vec2 corners[4] = {ctx.world.apply(Vec2(0, 0)), ctx.world.apply(Vec2(s.width, 0)),
                       ctx.world.apply(Vec2(s.width, s.height)),
                       ctx.world.apply(Vec2(0, s.height))};
    // Uses the colour handed down by the draw pass, not the constructor's argument.
    ctx.list.addSolidQuad(corners, ctx.color);
}

}  // namespace stove
