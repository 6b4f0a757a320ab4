// Pictures through SDL2_image. A picture's size in points comes from the asset manifest when it
// lists the file (so the layout is the same as headless, whatever resolution the file was drawn
// at), otherwise from the file's pixels.
//
// A picture listed in an atlas sidecar of the pack (services/atlas_frames.h) is drawn from its
// atlas page: the first picture asked for of a page starts decoding the page on a worker thread
// (unless a decoder handed in has it ahead), the page is uploaded when something of it is first
// drawn, and every frame of it keeps the page alive. A picture on no page, or whose page cannot be
// read, comes from its own file.
#pragma once

#include <SDL.h>

#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/texture.h"

namespace stove {

class AssetManifest;
class AtlasIndex;
class SdlDevice;

// A decoded picture (taken, and freed when a copy is made) in a pixel format SDL's renderers take
// as it is, so that its upload on the main thread is a plain copy: RGBA pictures come so, opaque
// ones come as RGB, which they do not; those become RGBA in memory order (ABGR8888), which GL
// drivers store as they are (in BGRA order, ARGB8888, a software driver swaps every pixel on
// upload). nullptr for nullptr or when no copy can be made.
SDL_Surface* forUpload(SDL_Surface* picture);

// Decodes picture files on worker threads, ahead of their upload: a host starts one on its first
// screen's pages before it opens the window, and hands it to the image loader, which takes the
// pictures from it when they are asked for.
class SdlPictureDecoder {
public:
    // Starts decoding `files` (names relative to the asset root) one after another, in order, on
    // a worker: the window opens meanwhile, and one decoder at a time slows that down the least.
    explicit SdlPictureDecoder(const std::vector<std::string>& files);
    // Starts decoding one more file on a thread of its own (nothing when it is decoding or
    // decoded already), or, while files are held, notes it for later.
    void add(const std::string& file);
    // From now on files added wait until release() instead of starting at once: a host holds the
    // pages its first frame does not draw until that frame is out, so that decoding them neither
    // holds the frame's uploads back nor weighs on the start's memory. A held file asked for
    // before then is decoded when it is taken.
    void holdAdded() { holding_ = true; }
    // Starts decoding every held file, in the order added; files added later start at once.
    void release();
    ~SdlPictureDecoder();
    SdlPictureDecoder(const SdlPictureDecoder&) = delete;
    SdlPictureDecoder& operator=(const SdlPictureDecoder&) = delete;

    // The decoded picture of `file`, once it is done (the caller frees it); nullptr when it was
    // not asked for, was taken already or cannot be read.
    SDL_Surface* take(const std::string& file);
    // Whether `file` was asked for and not taken yet.
    bool has(const std::string& file) const;
    // Forgets `file` (a page let go before it was ever drawn): its pixels are freed, at once when
    // decoded, otherwise once the worker is done with them; a held file is not decoded at all.
    void drop(const std::string& file);

private:
    // Starts decoding `file` once `after` (when valid) is done.
    void start(const std::string& file, std::shared_future<SDL_Surface*> after);

    // Frees the pictures of dropped files whose decoding is over; `wait` waits for the others.
    void freeDropped(bool wait);

    std::unordered_map<std::string, std::shared_future<SDL_Surface*>> jobs_;
    std::vector<std::shared_future<SDL_Surface*>> dropped_;
    bool holding_ = false;
    std::vector<std::string> held_;
};

// What an image loader reads before it serves a picture: the manifest's sizes and the atlas
// sidecars of the asset root. Plain files and data, so a host can read them on a worker thread
// while its window opens.
struct PictureIndex {
    std::unique_ptr<AssetManifest> manifest;
    std::unique_ptr<AtlasIndex> atlases;
};

// Reads the manifest in `manifestDir` (none when empty: sizes then come from the files) and the
// atlas sidecars of the asset root as it is now.
PictureIndex readPictureIndex(const std::string& manifestDir);

class SdlImageLoader : public ImageLoader {
public:
    // manifestDir may be empty: sizes then come from the files. The atlas sidecars are read from
    // the asset root as it is now. Without a decoder the loader makes its own.
    SdlImageLoader(std::shared_ptr<SdlDevice> device, const std::string& manifestDir,
                   std::shared_ptr<SdlPictureDecoder> decoder = nullptr);
    // The same with the index read already.
    SdlImageLoader(std::shared_ptr<SdlDevice> device, PictureIndex index,
                   std::shared_ptr<SdlPictureDecoder> decoder = nullptr);
    ~SdlImageLoader() override;
    std::shared_ptr<Texture> load(const std::string& fileName) override;

    const AtlasIndex& atlases() const { return *atlases_; }

private:
    // The picture of a file as a texture of its own (nullptr when missing or unreadable).
    std::shared_ptr<Texture> loadFile(const std::string& fileName, bool quietIfMissing);
    std::shared_ptr<Texture> page(size_t index);

    std::shared_ptr<SdlDevice> device_;
    std::unique_ptr<AssetManifest> manifest_;
    std::unique_ptr<AtlasIndex> atlases_;
    std::shared_ptr<SdlPictureDecoder> decoder_;
    // Uploaded pages while any frame of theirs lives.
    std::vector<std::weak_ptr<Texture>> pages_;
};

}  // namespace stove
