/*
 * Turns pictures into SDL textures, either handed in ready or uploaded on first draw, and derives
 * alpha masks from their files. A deferred picture sits as a callback in pending_ until handle()
 * runs upload(), which uses it up; after that texture_ alone tells whether there is something to
 * draw. Masks do not depend on the upload: they are built from the image file and kept in masks_
 * until the destructor frees them.
 */
#include "sdl/sdl_texture.h"

#include <cmath>

#include "core/log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_libraries.h"

namespace stove {

SdlTexture::SdlTexture(std::shared_ptr<SdlDevice> device, SDL_Texture* texture, std::string name,
                       Size logicalSize, std::string path)
    : Texture(std::move(name), logicalSize),
      device_(std::move(device)),
      texture_(texture),
      path_(std::move(path)) {}

SdlTexture::SdlTexture(std::shared_ptr<SdlDevice> device, std::function<SDL_Surface*()> pixels,
                       int pixelWidth, int pixelHeight, std::string name, Size logicalSize,
                       std::string path, std::function<void()> unused)
    : Texture(std::move(name), logicalSize),
      device_(std::move(device)),
      texture_(nullptr),
      pending_(std::move(pixels)),
      unused_(std::move(unused)),
      pendingW_(pixelWidth),
      pendingH_(pixelHeight),
      path_(std::move(path)) {}

void SdlTexture::upload() const {
    SDL_Surface* s = pending_();
    // Cleared before the outcome is known, so a picture that fails is not decoded again at each
    // draw, and the destructor no longer calls unused_.
    pending_ = nullptr;
    if (!s) {
        log("texture: \"%s\" cannot be read", getName().c_str());
        return;
    }
    if (s->w != pendingW_ || s->h != pendingH_) {
        log("texture: \"%s\" is %dx%d, not the %dx%d expected", getName().c_str(), s->w, s->h,
            pendingW_, pendingH_);
    } else {
        texture_ = SDL_CreateTextureFromSurface(device_->renderer(), s);
        if (texture_) {
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        } else {
            log("texture: cannot upload \"%s\": %s", getName().c_str(), SDL_GetError());
        }
    }
    SDL_FreeSurface(s);
}

SdlTexture::~SdlTexture() {
    if (pending_ && unused_) unused_();
    for (auto& [t, m] : masks_)
        if (m) SDL_DestroyTexture(m);
    if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* SdlTexture::mask(float alphaThreshold) const {
    // The threshold becomes an 8-bit alpha that doubles as the cache key: 0.5 gives 127.5, rounded
    // to 128, so alpha 129 turns white and 128 stays clear. At 1.0 the cut is 255 and no pixel
    // passes.
    int cut = static_cast<int>(std::lround(std::fmin(std::fmax(alphaThreshold, 0.0f), 1.0f) * 255));
    auto it = masks_.find(cut);
    if (it != masks_.end()) return it->second;
    SDL_Texture* made = nullptr;
    if (!path_.empty()) {
        SDL_Surface* loaded = loadPicture(path_.c_str());
        SDL_Surface* s =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (s && SDL_LockSurface(s) == 0) {
            for (int y = 0; y < s->h; ++y) {
                auto* row =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    int a = static_cast<int>(row[x] >> 24);
                    // Clear pixels keep white as their colour, so filtering across an edge varies
                    // only the alpha.
                    row[x] = a > cut ? 0xFFFFFFFFu : 0x00FFFFFFu;
                }
            }
            SDL_UnlockSurface(s);
            made = SDL_CreateTextureFromSurface(device_->renderer(), s);
        }
        if (s) SDL_FreeSurface(s);
    }
    // A failure is stored as nullptr too, so the file is not read again for this threshold.
    masks_[cut] = made;
    return made;
}

}  // namespace stove
