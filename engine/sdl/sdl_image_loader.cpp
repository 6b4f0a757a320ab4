/*
 * Turns picture names into textures, each either a rectangle on a shared atlas page or a texture
 * of its own. A load looks the name up in the atlas index first: a hit gets a page whose pixels
 * are decoded on a worker and collected later through callbacks, and anything else is read and
 * uploaded on the spot. The page callbacks share ownership of the decoder, so it can outlive the
 * loader. The decoder's lists have no lock, so its methods must not run on two threads at once.
 */
#include "sdl/sdl_image_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/work.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_libraries.h"
#include "sdl/sdl_png.h"
#include "sdl/sdl_texture.h"
#include "services/asset_manifest.h"
#include "services/atlas_frames.h"
#include "services/file_system.h"

namespace stove {

namespace {

// An opaque picture's rows of red, green, blue bytes spread to red, green, blue, opaque alpha
// (RGBA in memory order). SDL's general conversion goes pixel by pixel through its format
// description; this is the one opaque pictures take, on the way to the first frame too.
SDL_Surface* spreadRgb(const SDL_Surface* rgb) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, rgb->w, rgb->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < rgb->h; ++y) {
        // Rows are reached by each surface's own pitch, because SDL may pad them: 5 pixels of RGB
        // take 15 bytes, but the next row can begin at byte 16.
        const Uint8* from = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
        Uint8* to = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < rgb->w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0xFF;
        }
    }
    return out;
}

}  // namespace

SDL_Surface* forUpload(SDL_Surface* picture) {
    if (!picture || picture->format->format == SDL_PIXELFORMAT_ARGB8888 ||
        picture->format->format == SDL_PIXELFORMAT_ABGR8888)
        return picture;
    // spreadRgb() reads the pixels directly, which SDL permits without a lock only when
    // SDL_MUSTLOCK is false, and it counts on three bytes a pixel in red, green, blue order. Other
    // formats take SDL's conversion.
    SDL_Surface* converted =
        picture->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_MUSTLOCK(picture)
            ? spreadRgb(picture)
            : SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(picture);
    return converted;
}

namespace {

// A picture file as forUpload() leaves it; nullptr when it cannot be read. Atlas pages are read
// without the picture library; anything else, or a page it cannot read, by the library.
SDL_Surface* decodeForUpload(const std::string& path) {
    if (SDL_Surface* page = decodePngPageFile(path)) return page;
    return forUpload(loadPicture(path.c_str()));
}

// The width and height a PNG file's header gives; false when it is missing or no PNG.
bool pngSize(const std::string& path, int& w, int& h) {
    unsigned char head[24];
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // PNG numbers are big-endian: bytes 0, 0, 4, 0 make 4 << 8 = 1024. Widening to uint32_t first
    // keeps a byte of 0x80 or more from overflowing a signed int when shifted by 24.
    auto be = [&](int at) {
        return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                                (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
    };
    w = be(16);
    h = be(20);
    return true;
}

}  // namespace

SdlPictureDecoder::SdlPictureDecoder(const std::vector<std::string>& files) {
    std::shared_future<SDL_Surface*> previous;
    for (const std::string& f : files) {
        start(f, previous);
        // A name without a path gets no job and leaves the chain as it was: of a, missing, c, the
        // last waits for a.
        if (auto it = jobs_.find(f); it != jobs_.end()) previous = it->second;
    }
}

void SdlPictureDecoder::add(const std::string& file) {
    if (!holding_) {
        start(file, {});
    } else if (!has(file)) {
        held_.push_back(file);
    }
}

void SdlPictureDecoder::release() {
    holding_ = false;
    std::vector<std::string> held;
    held.swap(held_);
    // No job is given to wait for, so unlike the constructor's files these are not chained and may
    // decode side by side.
    for (const std::string& f : held) start(f, {});
}

bool SdlPictureDecoder::has(const std::string& file) const {
    return jobs_.count(file) != 0 || std::find(held_.begin(), held_.end(), file) != held_.end();
}

void SdlPictureDecoder::start(const std::string& file, std::shared_future<SDL_Surface*> after) {
    std::string path = assetPath(file);
    if (path.empty() || jobs_.count(file)) return;
    // The job holds copies of the path and the future and nothing of the decoder itself. A shared
    // future can be read repeatedly, so the surface has one owner only by rule: whoever gets it
    // also removes the job.
    jobs_.emplace(file, startWork([path, after] {
                            if (after.valid()) after.wait();
                            return decodeForUpload(path);
                        }).share());
}

SdlPictureDecoder::~SdlPictureDecoder() {
    // get() waits for a job still running, so no decode outlives the decoder, and pictures nobody
    // took are freed.
    for (auto& [file, job] : jobs_)
        if (SDL_Surface* s = job.get()) SDL_FreeSurface(s);
    freeDropped(true);
}

void SdlPictureDecoder::drop(const std::string& file) {
    if (auto held = std::find(held_.begin(), held_.end(), file); held != held_.end()) {
        held_.erase(held);
        return;
    }
    auto it = jobs_.find(file);
    if (it == jobs_.end()) return;
    // The job leaves the map at once, so the same name can be added again while the old decode is
    // still running.
    dropped_.push_back(std::move(it->second));
    jobs_.erase(it);
    freeDropped(false);
}

void SdlPictureDecoder::freeDropped(bool wait) {
    std::erase_if(dropped_, [wait](const std::shared_future<SDL_Surface*>& job) {
        // Without waiting, an unfinished job stays listed for the next drop(), take() or the
        // destructor to try again.
        if (!wait && !workReady(job)) return false;
        if (SDL_Surface* s = job.get()) SDL_FreeSurface(s);
        return true;
    });
}

SDL_Surface* SdlPictureDecoder::take(const std::string& file) {
    freeDropped(false);
    if (auto held = std::find(held_.begin(), held_.end(), file); held != held_.end()) {
        // Wanted before its turn: decoded here and now.
        held_.erase(held);
        std::string path = assetPath(file);
        return path.empty() ? nullptr : decodeForUpload(path);
    }
    auto it = jobs_.find(file);
    if (it == jobs_.end()) return nullptr;
    // Blocks until the worker is done. Erasing the entry afterwards leaves the surface to the
    // caller alone; a second take() then gives nullptr.
    SDL_Surface* s = it->second.get();
    jobs_.erase(it);
    return s;
}

PictureIndex readPictureIndex(const std::string& manifestDir) {
    PictureIndex index{std::make_unique<AssetManifest>(), std::make_unique<AtlasIndex>()};
    if (!manifestDir.empty()) index.manifest->loadFolder(manifestDir);
    index.atlases->loadAssetRoot();
    return index;
}

SdlImageLoader::SdlImageLoader(std::shared_ptr<SdlDevice> device, const std::string& manifestDir,
                               std::shared_ptr<SdlPictureDecoder> decoder)
    : SdlImageLoader(std::move(device), readPictureIndex(manifestDir), std::move(decoder)) {}

// A missing part of the index or a missing decoder is replaced by an empty one, so the other
// methods use all three without checking for null.
SdlImageLoader::SdlImageLoader(std::shared_ptr<SdlDevice> device, PictureIndex index,
                               std::shared_ptr<SdlPictureDecoder> decoder)
    : device_(std::move(device)),
      manifest_(index.manifest ? std::move(index.manifest) : std::make_unique<AssetManifest>()),
      atlases_(index.atlases ? std::move(index.atlases) : std::make_unique<AtlasIndex>()),
      decoder_(decoder ? std::move(decoder)
                       : std::make_shared<SdlPictureDecoder>(std::vector<std::string>{})) {
    pages_.resize(atlases_->pages().size());
}

// Defined here because the header only forward-declares the manifest and atlas types, and
// unique_ptr needs them complete to delete them.
SdlImageLoader::~SdlImageLoader() = default;

std::shared_ptr<Texture> SdlImageLoader::loadFile(const std::string& fileName,
                                                  bool quietIfMissing) {
    std::string path = assetPath(fileName);
    if (path.empty()) return nullptr;
    SDL_Surface* s = decoder_->take(fileName);
    if (!s) {
        // A missing file is reported by the texture cache; only say more when a file is
        // unreadable.
        if (!assetExists(fileName)) {
            if (!quietIfMissing) log("texture: the atlas page %s is missing", fileName.c_str());
            return nullptr;
        }
        // Reached when the file was not decoded ahead or its decoding failed. SDL keeps errors per
        // thread, so reading it here also puts the reason where the log below can find it.
        s = loadPicture(path.c_str());
    }
    if (!s) {
        log("texture: \"%s\" is not a picture SDL_image can read: %s", fileName.c_str(),
            SDL_GetError());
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
        // Only a size with both sides positive replaces the pixel size: a 200x100 file listed as
        // 100x50 measures 100x50, one listed as 0x50 stays 200x100.
        if (e->size.width > 0 && e->size.height > 0) size = e->size;
    }
    return std::make_shared<SdlTexture>(device_, t, fileName, size, path);
}

std::shared_ptr<Texture> SdlImageLoader::page(size_t index) {
    // The slot is weak: frames in use share one page texture, and once the last is gone the page
    // is made afresh.
    if (std::shared_ptr<Texture> live = pages_[index].lock()) return live;
    const AtlasPage& p = atlases_->pages()[index];
    const int w = static_cast<int>(p.pixels.width), h = static_cast<int>(p.pixels.height);
    if (!decoder_->has(p.file)) {
        // Not decoding ahead: the page's header must match its sidecar, or its pictures come from
        // their own files.
        int fw = 0, fh = 0;
        if (!pngSize(assetPath(p.file), fw, fh)) {
            log("texture: the atlas page %s is missing or not a PNG", p.file.c_str());
            return nullptr;
        }
        if (fw != w || fh != h) {
            log("texture: the atlas page %s is %dx%d, its frames say %dx%d", p.file.c_str(), fw, fh,
                w, h);
            return nullptr;
        }
        decoder_->add(p.file);
    }
    // Decoding on its thread; uploaded when something of it is first drawn, so a frame waits
    // only for the pages it shows.
    std::shared_ptr<SdlPictureDecoder> decoder = decoder_;
    std::string file = p.file;
    auto made = std::make_shared<SdlTexture>(
        device_, [decoder, file] { return decoder->take(file); }, w, h, p.file, p.pixels,
        assetPath(p.file), [decoder, file] { decoder->drop(file); });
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
            // The frame's place as fractions of the page: 64x32 pixels at (128, 256) on a 1024x512
            // page give 0.125, 0.5, 0.0625, 0.0625. A manifest size changes only the size in
            // points, not this rectangle.
            Rect uv(f->pixels.origin.x / px.width, f->pixels.origin.y / px.height,
                    f->pixels.size.width / px.width, f->pixels.size.height / px.height);
            return std::make_shared<Texture>(fileName, size, std::move(onPage), uv);
        }
        // Its page cannot be drawn: the picture's own file, if the pack has it.
    }
    return loadFile(fileName, true);
}

}  // namespace stove
