// Textures by file name, loaded once through the installed ImageLoader. A name that cannot be
// loaded yields nullptr and is logged once ("texture: cannot load \"name\"").
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "backend/texture.h"
// For NullImageLoader, the loader installed when none is given.
#include "services/null_image_loader.h"

namespace stove {

class TextureCache {
public:
    std::shared_ptr<Texture> get(const std::string& fileName);
    // Drops every cached texture (and the memory of failed names).
    void clear();

    ImageLoader& loader();
    // nullptr installs a NullImageLoader that knows no picture. Clears the cache.
    void setLoader(std::unique_ptr<ImageLoader> loader);

private:
    std::unique_ptr<ImageLoader> loader_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_set<std::string> failed_;
};

TextureCache& textureCache();

}  // namespace stove
