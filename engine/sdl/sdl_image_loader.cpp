#include "sdl/sdl_image_loader.h"

#include <SDL_image.h>

#include "core/log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_texture.h"
#include "services/asset_manifest.h"
#include "services/atlas_frames.h"
#include "services/file_system.h"

namespace stove {

SdlPictureDecoder::SdlPictureDecoder(const std::vector<std::string>& files) {
    // Once here, before any thread: SDL_image's PNG support starts up unguarded.
    IMG_Init(IMG_INIT_PNG);
    for (const std::string& f : files) {
        std::string path = assetPath(f);
        if (path.empty() || jobs_.count(f)) continue;
        jobs_.emplace(f, std::async(std::launch::async, [path] { return IMG_Load(path.c_str()); }));
    }
}

SdlPictureDecoder::~SdlPictureDecoder() {
    for (auto& [file, job] : jobs_)
        if (SDL_Surface* s = job.get()) SDL_FreeSurface(s);
}

SDL_Surface* SdlPictureDecoder::take(const std::string& file) {
    auto it = jobs_.find(file);
    if (it == jobs_.end()) return nullptr;
    SDL_Surface* s = it->second.get();
    jobs_.erase(it);
    return s;
}

SdlImageLoader::SdlImageLoader(std::shared_ptr<SdlDevice> device, const std::string& manifestDir,
                               std::shared_ptr<SdlPictureDecoder> decoder)
    : device_(std::move(device)),
      manifest_(std::make_unique<AssetManifest>()),
      atlases_(std::make_unique<AtlasIndex>()),
      decoder_(std::move(decoder)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!manifestDir.empty()) manifest_->loadFolder(manifestDir);
    atlases_->loadAssetRoot();
    pages_.resize(atlases_->pages().size());
}

SdlImageLoader::~SdlImageLoader() = default;

std::shared_ptr<Texture> SdlImageLoader::loadFile(const std::string& fileName,
                                                  bool quietIfMissing) {
    std::string path = assetPath(fileName);
    if (path.empty()) return nullptr;
    SDL_Surface* s = decoder_ ? decoder_->take(fileName) : nullptr;
    if (!s) {
        // A missing file is reported by the texture cache; only say more when a file is
        // unreadable.
        if (!assetExists(fileName)) {
            if (!quietIfMissing) log("texture: the atlas page %s is missing", fileName.c_str());
            return nullptr;
        }
        s = IMG_Load(path.c_str());
    }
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

std::shared_ptr<Texture> SdlImageLoader::page(size_t index) {
    if (std::shared_ptr<Texture> live = pages_[index].lock()) return live;
    const AtlasPage& p = atlases_->pages()[index];
    std::shared_ptr<Texture> made = loadFile(p.file, false);
    if (!made) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(static_cast<SdlTexture*>(made.get())->handle(), nullptr, nullptr, &w, &h);
    if (w != static_cast<int>(p.pixels.width) || h != static_cast<int>(p.pixels.height)) {
        log("texture: the atlas page %s is %dx%d, its frames say %.0fx%.0f", p.file.c_str(), w, h,
            p.pixels.width, p.pixels.height);
        return nullptr;
    }
    pages_[index] = made;
    return made;
}

std::shared_ptr<Texture> SdlImageLoader::load(const std::string& fileName) {
    if (const AtlasFrame* f = atlases_->find(fileName)) {
        if (std::shared_ptr<Texture> onPage = page(f->page)) {
            const Size& px = atlases_->pages()[f->page].pixels;
            Size size = f->pixels.size;
            if (const AssetEntry* e = manifest_->find(fileName)) {
                if (e->size.width > 0 && e->size.height > 0) size = e->size;
            }
            Rect uv(f->pixels.origin.x / px.width, f->pixels.origin.y / px.height,
                    f->pixels.size.width / px.width, f->pixels.size.height / px.height);
            return std::make_shared<Texture>(fileName, size, std::move(onPage), uv);
        }
        // Its page cannot be drawn: the picture's own file, if the pack has it.
    }
    return loadFile(fileName, true);
}

}  // namespace stove
