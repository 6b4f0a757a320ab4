// Textures and the image loader the engine loads pictures through. A backend subclasses Texture
// to carry its own handle (the SDL renderer keeps an SDL_Texture); the engine only needs the name
// and the size in logical points. The headless loader, which reads picture sizes from the asset
// manifest, is a service: services/null_image_loader.h.
#pragma once

#include <memory>
#include <string>

#include "core/math.h"

namespace stove {

class Texture {
public:
    Texture(std::string name, Size size) : name_(std::move(name)), size_(size) {}
    // A frame of an atlas page: the picture `name` lies in `page` within `uvRect` (the page's
    // 0..1 texture coordinates, v = 0 at the top). Keeps the page alive.
    Texture(std::string name, Size size, std::shared_ptr<const Texture> page, Rect uvRect)
        : name_(std::move(name)), size_(size), page_(std::move(page)), uvRect_(uvRect) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The picture's own file name, whether or not it sits in an atlas.
    const std::string& getName() const { return name_; }
    // Size in logical points.
    Size getSize() const { return size_; }

    bool isFrame() const { return page_ != nullptr; }
    // What drawing binds: the atlas page of a frame, the texture itself otherwise.
    const Texture* drawTexture() const { return page_ ? page_.get() : this; }
    // A point of the picture's own texture coordinates in drawTexture()'s.
    Vec2 toDrawUv(Vec2 uv) const {
        if (!page_) return uv;
        return {uvRect_.origin.x + uv.x * uvRect_.size.width,
                uvRect_.origin.y + uv.y * uvRect_.size.height};
    }
    const Rect& frameUvRect() const { return uvRect_; }

private:
    std::string name_;
    Size size_;
    std::shared_ptr<const Texture> page_;
    Rect uvRect_;
};

class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Loads the picture of that file name (relative to the asset root); nullptr when it is missing
    // or cannot be read. Called once a name: the texture cache keeps the result.
    virtual std::shared_ptr<Texture> load(const std::string& fileName) = 0;
};

}  // namespace stove
