#include "scene/sprite.h"

#include "backend/texture.h"
#include "services/texture_cache.h"

namespace stove {

Sprite* Sprite::create(const std::string& fileName) {
    std::shared_ptr<Texture> t = textureCache().get(fileName);
    if (!t) return nullptr;
    return createWithTexture(std::move(t));
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    auto* s = new Sprite();
    s->setTexture(std::move(texture));
    return s;
}

Sprite* Sprite::createEmpty() {
    return new Sprite();
}

bool Sprite::setTexture(const std::string& fileName) {
    std::shared_ptr<Texture> t = textureCache().get(fileName);
    if (!t) return false;
    setTexture(std::move(t));
    return true;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    setContentSize(texture_ ? texture_->getSize() : Size());
}

const std::string& Sprite::getTextureName() const {
    static const std::string kNone;
    return texture_ ? texture_->getName() : kNone;
}

void Sprite::draw(DrawContext& ctx) {
    if (!texture_) return;
    Size s = getContentSize();
    const AffineTransform& w = ctx.world;
    // The corners from the origin and the two transformed edges.
    const Vec2 o(w.tx, w.ty);
    const Vec2 ex(w.a * s.width, w.b * s.width), ey(w.c * s.height, w.d * s.height);
    const Vec2 pos[4] = {o, o + ex, o + ex + ey, o + ey};
    float u0 = flipX_ ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float vBottom = flipY_ ? 0.0f : 1.0f, vTop = 1.0f - vBottom;
    Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    ctx.list.addQuad(texture_.get(), blend_, pos, uv, ctx.color);
}

}  // namespace stove
