/*
 * Hands out one shared texture per file name. get() looks among the loaded textures, then among
 * the names that failed, and only then asks the loader, so a bad name costs one attempt until
 * clear() forgets it.
 */
#include "services/texture_cache.h"

#include "core/log.h"

namespace stove {

std::shared_ptr<Texture> TextureCache::get(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    if (auto it = textures_.find(fileName); it != textures_.end()) return it->second;
    if (failed_.count(fileName)) return nullptr;
    std::shared_ptr<Texture> t = loader().load(fileName);
    if (!t) {
        failed_.insert(fileName);
        log("texture: cannot load \"%s\"", fileName.c_str());
        return nullptr;
    }
    textures_[fileName] = t;
    return t;
}

size_t TextureCache::releaseUnused() {
    // A count of 1 is the map's own reference; a texture that a sprite holds too counts 2 or more
    // and stays.
    return std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}

ImageLoader& TextureCache::loader() {
    if (!loader_) loader_ = std::make_unique<NullImageLoader>();
    return *loader_;
}

void TextureCache::setLoader(std::unique_ptr<ImageLoader> l) {
    // What the old loader gave, failures included, must not answer for the new one.
    clear();
    loader_ = l ? std::move(l) : std::make_unique<NullImageLoader>();
}

TextureCache& textureCache() {
    static TextureCache c;
    return c;
}

}  // namespace stove
