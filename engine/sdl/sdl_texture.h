// A picture or a rendered line of text on the GPU. Keeps its device alive. For clipping stencils
// with an alpha threshold it can make a mask copy of itself: white where the picture's alpha is
// above the threshold, clear elsewhere (made once per threshold, from the image file).
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backend/texture.h"

namespace stove {

class SdlDevice;

class SdlTexture : public Texture {
public:
    // Takes ownership of `texture`. `path` is the image file (empty for text), used for masks.
    SdlTexture(std::shared_ptr<SdlDevice> device, SDL_Texture* texture, std::string name,
               Size logicalSize, std::string path);
    ~SdlTexture() override;

    // A picture uploaded when it is first drawn: `pixels` gives its decoded picture then (nullptr
    // when it cannot be had), which must be `pixelWidth` x `pixelHeight`. `unused` is called
    // instead when the texture goes without ever having been drawn.
    SdlTexture(std::shared_ptr<SdlDevice> device, std::function<SDL_Surface*()> pixels,
               int pixelWidth, int pixelHeight, std::string name, Size logicalSize,
               std::string path, std::function<void()> unused = {});

    bool isUploaded() const { return texture_ != nullptr; }
    // nullptr when there is nothing to draw. Uploads a picture not yet uploaded.
    SDL_Texture* handle() const {
        if (!texture_ && pending_) upload();
        return texture_;
    }
    // nullptr when no mask can be made (text, or a file that cannot be read again).
    SDL_Texture* mask(float alphaThreshold) const;

private:
    void upload() const;

    std::shared_ptr<SdlDevice> device_;
    mutable SDL_Texture* texture_;
    mutable std::function<SDL_Surface*()> pending_;
    std::function<void()> unused_;
    int pendingW_ = 0, pendingH_ = 0;
    std::string path_;
    mutable std::map<int, SDL_Texture*> masks_;
};

}  // namespace stove
