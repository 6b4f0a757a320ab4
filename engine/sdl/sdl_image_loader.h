// Pictures through SDL2_image. A picture's size in points comes from the asset manifest when it
// lists the file (so the layout is the same as headless, whatever resolution the file was drawn
// at), otherwise from the file's pixels.
#pragma once

#include <memory>
#include <string>

#include "backend/texture.h"

namespace stove {

class AssetManifest;
class SdlDevice;

class SdlImageLoader : public ImageLoader {
public:
    // manifestDir may be empty: sizes then come from the files.
    SdlImageLoader(std::shared_ptr<SdlDevice> device, const std::string& manifestDir);
    ~SdlImageLoader() override;
    std::shared_ptr<Texture> load(const std::string& fileName) override;

private:
    std::shared_ptr<SdlDevice> device_;
    std::unique_ptr<AssetManifest> manifest_;
};

}  // namespace stove
