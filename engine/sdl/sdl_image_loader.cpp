#include "sdl/sdl_image_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include "core/log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_texture.h"
#include "services/asset_manifest.h"
#include "services/file_system.h"

namespace stove {

SdlImageLoader::SdlImageLoader(std::shared_ptr<SdlDevice> device, const std::string& manifestDir)
    : device_(std::move(device)), manifest_(std::make_unique<AssetManifest>()) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!manifestDir.empty()) manifest_->loadFolder(manifestDir);
}

SdlImageLoader::~SdlImageLoader() = default;

std::shared_ptr<Texture> SdlImageLoader::load(const std::string& fileName) {
    std::string path = assetPath(fileName);
    // A missing file is reported by the texture cache; only say more when a file is unreadable.
    if (path.empty() || !assetExists(fileName)) return nullptr;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        log("texture: \"%s\" is not a picture SDL_image can read: %s", fileName.c_str(),
            IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(device_->renderer(), s);
    Size size(static_cast<float>(s->w), static_cast<float>(s->h));
    SDL_FreeSurface(s);
    if (!t) {
        log("texture: cannot upload \"%s\": %s", fileName.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (const AssetEntry* e = manifest_->find(fileName)) {
        if (e->size.width > 0 && e->size.height > 0) size = e->size;
    }
    return std::make_shared<SdlTexture>(device_, t, fileName, size, path);
}

}  // namespace stove
