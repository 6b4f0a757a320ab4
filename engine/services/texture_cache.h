// Textures by file name, loaded once through the installed ImageLoader. A name that cannot be
// loaded yields nullptr and is logged once ("texture: cannot load \"name\"").
//
// The cache keeps what it loaded until releaseUnused(), which the director calls once a screen
// has been torn down: a texture nothing else holds any more is let go then, and with the last
// frame of an atlas page the page itself (its pixels on the GPU). Asked for again, it is loaded
// again the way it was the first time.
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
    // Drops the cached textures that only the cache holds (no sprite, particle system or other
    // owner); returns how many. Names that failed stay failed.
    size_t releaseUnused();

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
