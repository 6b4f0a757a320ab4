#include "sdl/sdl_device.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

#include "sdl/sdl_libraries.h"

namespace stove {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps allocations for the whole process and unloads its libraries at exit, after
// which the leak checker can neither name their frames nor see the driver's own pointers to them.
// Under the sanitizers every library loaded by the time the window and renderer exist stays
// loaded, so the driver's memory stays reachable from it; our own allocations are checked as ever.
void keepDriverLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void keepDriverLibrariesLoaded() {}
#endif
}  // namespace

void SdlDevice::requestSurface(const SurfaceBits& b) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, b.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, b.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, b.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, b.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, b.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, b.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, b.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, b.samples);
}

std::shared_ptr<SdlDevice> SdlDevice::open(const Options& o, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why + ": " + SDL_GetError();
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("cannot start SDL video");

    // Pictures are drawn scaled and rotated: filter them smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::shared_ptr<SdlDevice> d(new SdlDevice);
    d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!d->window_) return fail("cannot open a window");

    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE;
    if (!o.software) {
        d->renderer_ = SDL_CreateRenderer(
            d->window_, -1,
            rflags | SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    }
    if (!d->renderer_)
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, rflags | SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) return fail("cannot create a renderer");
    keepDriverLibrariesLoaded();

    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0) {
        d->rendererName_ = info.name ? info.name : "";
        d->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    return d;
}

SdlDevice::~SdlDevice() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlDevice::outputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

SDL_Surface* SdlDevice::readFrame(std::string* error) const {
    int w = 0, h = 0;
    outputSize(w, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                  s->pitch) == 0)
        return s;
    if (error) *error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return nullptr;
}

namespace {

// The frame as an opaque RGB picture (its alpha is whatever blending left behind; a screenshot is
// opaque), handed to `save`; the frame is freed.
template <class Save>
bool saveOpaque(SDL_Surface* frame, std::string* error, Save save) {
    if (!frame) return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    bool ok = rgb && save(rgb);
    if (!ok && error) *error = SDL_GetError();
    if (rgb) SDL_FreeSurface(rgb);
    SDL_FreeSurface(frame);
    return ok;
}

}  // namespace

bool SdlDevice::writePng(SDL_Surface* frame, const std::string& path, std::string* error) {
    return saveOpaque(frame, error, [&](SDL_Surface* rgb) { return savePng(rgb, path.c_str()) == 0; });
}

bool SdlDevice::encodePng(SDL_Surface* frame, std::vector<unsigned char>& png,
                          std::string* error) {
    return saveOpaque(frame, error,
                      [&](SDL_Surface* rgb) { return stove::encodePng(rgb, png) == 0 && !png.empty(); });
}

bool SdlDevice::saveScreenshot(const std::string& path, std::string* error) const {
    SDL_Surface* frame = readFrame(error);
    return frame && writePng(frame, path, error);
}

}  // namespace stove
