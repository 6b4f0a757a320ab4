/*
 * Gives a sprite its picture and keeps the node's quad look, which drawing reads, in step with it.
 * Texture and flip changes all go through placeUvs.
 */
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
    placeUvs();
}

void Sprite::placeUvs() {
    touchDraw();
    // Set before the early return, so that removing the picture also clears the pointer drawing
    // uses.
    quadLook().texture = texture_ ? texture_->drawTexture() : nullptr;
    if (!texture_) return;
    // The two stored corners are opposites, so a flip swaps their coordinates: flipped in x only,
    // they are (1, 1) and (0, 0).
    const float u0 = flipX_ ? 1.0f : 0.0f, vBottom = flipY_ ? 0.0f : 1.0f;
    quadLook().uvs[0] = texture_->toDrawUv(Vec2(u0, vBottom));
    quadLook().uvs[1] = texture_->toDrawUv(Vec2(1.0f - u0, 1.0f - vBottom));
}

const std::string& Sprite::getTextureName() const {
    // A static string, because the function returns a reference.
    static const std::string kNone;
    return texture_ ? texture_->getName() : kNone;
}

}  // namespace stove
