// Textures and the image loader the engine loads pictures through. A backend subclasses Texture
// to carry its own handle (the SDL renderer keeps an SDL_Texture); the engine only needs the name
// and the size in logical points. The null loader knows every picture's size from the asset
// manifest, so headless sprites have their real sizes.
#pragma once

#include <memory>
#include <string>

#include "core/math.h"

namespace stove {

class AssetManifest;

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

// Knows picture sizes from the manifest; draws nothing.
class NullImageLoader : public ImageLoader {
public:
    // An empty folder name gives a loader that knows no picture.
    explicit NullImageLoader(const std::string& manifestDir = "");
    ~NullImageLoader() override;
    std::shared_ptr<Texture> load(const std::string& fileName) override;
    const AssetManifest& manifest() const { return *manifest_; }
    // Tests add pictures of their own with manifest().parse(...).
    AssetManifest& manifest() { return *manifest_; }

private:
    std::unique_ptr<AssetManifest> manifest_;
};

}  // namespace stove
