// The headless image loader: draws nothing and knows every picture's size from the asset
// manifest, so sprites in tests and tools have their real sizes. The texture cache falls back on
// it when no loader is installed.
#pragma once

#include <memory>
#include <string>

#include "backend/texture.h"

namespace stove {

class AssetManifest;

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
