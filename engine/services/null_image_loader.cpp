/*
 * Turns a file name into a texture built from that name and the size its manifest entry gives.
 */
#include "services/null_image_loader.h"

#include "core/log.h"
#include "services/asset_manifest.h"

namespace stove {

NullImageLoader::NullImageLoader(const std::string& manifestDir)
    : manifest_(std::make_unique<AssetManifest>()) {
    if (!manifestDir.empty() && !manifest_->loadFolder(manifestDir))
        log("images: cannot read the asset manifest in \"%s\"", manifestDir.c_str());
}

NullImageLoader::~NullImageLoader() = default;

std::shared_ptr<Texture> NullImageLoader::load(const std::string& fileName) {
    const AssetEntry* e = manifest_->find(fileName);
    // An entry of another kind, or with no positive width and height, is answered like a missing
    // one.
    if (!e || e->kind != "image" || e->size.width <= 0.0f || e->size.height <= 0.0f) return nullptr;
    return std::make_shared<Texture>(fileName, e->size);
}

}  // namespace stove
