// The SDL window and renderer, shared by the SDL backends. Textures keep the device alive, so
// the renderer is destroyed only after the last texture made with it, whatever order the engine's
// caches are torn down in. The device also carries the current pixels-per-point of the frame,
// which the font backend uses to rasterise text sharply at any window size.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace stove {

class SdlDevice {
public:
    struct Options {
        std::string title = "stove";
        int width = 1136;
        int height = 640;
        bool resizable = true;
        // No window on screen (the offscreen driver makes every window invisible anyway).
        bool hidden = false;
        // Force the software renderer (it is also the fallback when no accelerated one starts).
        bool software = false;
        bool vsync = true;
    };

    // Bits of the rendering surface's channels and buffers; asked for before the window opens.
    struct SurfaceBits {
        int red = 8, green = 8, blue = 8, alpha = 8;
        int depth = 24, stencil = 8;
        // 0: no multisampling.
        int samples = 0;
    };
    static void requestSurface(const SurfaceBits& bits);

    // Opens a window with a renderer that supports render targets; nullptr with the reason in
    // *error when SDL's video cannot start.
    static std::shared_ptr<SdlDevice> open(const Options& options, std::string* error);
    ~SdlDevice();
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    bool isSoftware() const { return software_; }
    // Size of the drawable in pixels (larger than the window's size on high-density screens).
    void outputSize(int& w, int& h) const;

    float pixelScale() const { return pixelScale_; }
    void setPixelScale(float s) { pixelScale_ = s > 0.0f ? s : 1.0f; }

    // Reads back what has been drawn this frame (call before presenting) and writes a PNG.
    bool saveScreenshot(const std::string& path, std::string* error) const;
    // The two halves of it, so the frame can be presented in between: the frame's pixels
    // (nullptr with the reason in *error), then the opaque PNG of them (frees the surface).
    SDL_Surface* readFrame(std::string* error) const;
    static bool writePng(SDL_Surface* frame, const std::string& path, std::string* error);
    // The opaque PNG of a frame in memory, for a writer that checks its own writes (frees the
    // surface); false with the reason in *error.
    static bool encodePng(SDL_Surface* frame, std::vector<unsigned char>& png, std::string* error);

private:
    SdlDevice() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    bool software_ = false;
    float pixelScale_ = 1.0f;
};

}  // namespace stove
