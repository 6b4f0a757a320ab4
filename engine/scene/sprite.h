// Sprite: one picture. Created from an image file name (relative to the asset root); creation
// fails (nullptr, logged once for the name) when the file is missing or cannot be read, so a
// missing picture is never shown blank. Its content size is the picture's size.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "backend/renderer.h"
#include "core/bits.h"
#include "scene/node.h"

namespace stove {

class Texture;

class Sprite : public Node {
public:
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture);
    // A sprite with no picture (draws nothing, size 0) to hold children.
    static Sprite* createEmpty();

    Sprite() {
        setSpriteQuad();
        setBlendFunc(BlendFunc{});
    }

    // Switches the picture; the content size follows. A name that cannot be loaded leaves the
    // sprite as it was and returns false.
    bool setTexture(const std::string& fileName);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // The file name of the current picture ("" without one).
    const std::string& getTextureName() const;

    void setFlippedX(bool f) {
        flipX_ = f;
        placeUvs();
    }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool f) {
        flipY_ = f;
        placeUvs();
    }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) {
        quadLook().blend = stove::bitCast<uint64_t>(b);
        touchDraw();
    }
    BlendFunc getBlendFunc() const { return blendFunc(); }

    // A sprite draws its one quad and nothing else, in every subclass.
    void draw(DrawContext& ctx) final { drawQuad(ctx.list, ctx.world, ctx.color); }
    // The same, called by the director straight (world: the sprite's world transform).
    [[gnu::always_inline]] void drawQuad(DrawList& list, const AffineTransform& world,
                                         Color4B color) const {
        if (!drawTexture()) return;
        writeQuad(list.newQuad(drawTexture(), blendFunc()), world, color);
    }
    // What a frame draws with (nullptr: nothing) and how it blends.
    const Texture* drawTexture() const { return quadLook().texture; }
    BlendFunc blendFunc() const { return stove::bitCast<BlendFunc>(quadLook().blend); }
    // Fills every field of the sprite's quad record: the corner at the origin and the two
    // transformed edges.
    [[gnu::always_inline]] void writeQuad(Quad& q, const AffineTransform& world,
                                          PackedColor color) const {
        writeQuad(q, Vec2(world.tx, world.ty),
                  edgesOf(world.a, world.b, world.c, world.d, getContentSize()), color);
    }
    // The same from the corner and the edges (a sprite whose parent only moves it: the edges as
    // its node keeps them).
    [[gnu::always_inline]] void writeQuad(Quad& q, Vec2 origin, const QuadEdges& edges,
                                          PackedColor color) const {
        q.origin = origin;
        // Each pair lies side by side in both records: copied whole.
        static_assert(offsetof(Quad, edgeY) == offsetof(Quad, edgeX) + sizeof(Vec2) &&
                      sizeof(QuadEdges) == 2 * sizeof(Vec2));
        std::memcpy(static_cast<void*>(&q.edgeX), &edges, sizeof edges);
        static_assert(offsetof(Quad, uvFar) == offsetof(Quad, uvOrigin) + sizeof(Vec2));
        std::memcpy(static_cast<void*>(&q.uvOrigin), quadLook().uvs, sizeof quadLook().uvs);
        q.color = color;
    }

private:
    // Works out what a frame draws with: the texture it binds and the texture coordinates at the
    // quad's first and third corners, after the flips.
    void placeUvs();

    // The picture (what a frame draws with is kept in the node's quad look).
    std::shared_ptr<Texture> texture_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace stove
