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
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& getName() const { return name_; }
    // Size in logical points.
    Size getSize() const { return size_; }

private:
    std::string name_;
    Size size_;
};

class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Loads the picture of that file name (relative to the asset root); nullptr when it is missing
    // or cannot be read. Called once a name: the texture cache keeps the result.
    virtual std::shared_ptr<Texture> load(const std::string& fileName) = 0;
};

}  // namespace stove
