// Draws the engine's DrawList with SDL_Renderer: one SDL_RenderGeometry call per batch. Sprites'
// quad records are written out here, as four vertices and two triangles each, beside the list's
// own triangles. The list already merges consecutive geometry that shares a texture and a blend;
// the renderer also joins a command to an earlier one of its texture and blend when nothing drawn
// in between overlaps it (same picture, fewer texture changes), records and triangles alike.
// Clipping groups render into offscreen targets of the frame's size:
//   inverted (a dark overlay with lit holes): the content is drawn over white into a light map,
//     the stencil is drawn white into it, and the map is multiplied over the scene. This needs
//     only render targets and the modulate blend, so it works on every SDL renderer, the
//     software one included.
//   normal: the content and a mask of the stencil are drawn into two targets and the mask cuts
//     the content before it is composited. Renderers without custom blend modes (software) clip
//     to the stencil's bounding rectangle instead.
// Scroll views' rectangles become SDL clip rectangles.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "backend/renderer.h"

namespace stove {

class SdlDevice;
class SdlCallLog;

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(std::shared_ptr<SdlDevice> device);
    ~SdlRenderer() override;

    void render(const DrawList& list, const Viewport& viewport) override;

    // Figures of the last frame, for tests and the benchmark.
    int lastGeometryCalls() const { return calls_; }
    int lastTargetSwitches() const { return switches_; }
    // Whether the last frame drew the vertices and batches made for the one before (its list
    // was the same), without working them out again.
    bool lastFrameRepeated() const { return repeated_; }
    // Records each frame's SDL calls into log (cleared at the start of every frame) until set
    // back to null.
    void setCallLog(SdlCallLog* log) { log_ = log; }

private:
    struct Group {
        bool inverted = false;
        float threshold = 1.0f;
        bool content = false;   // past ClipContent
        bool fallback = false;  // software renderer, normal clip: bounding rectangle
        SDL_FRect bounds{0, 0, 0, 0};
        bool hasBounds = false;
        SDL_Texture* mask = nullptr;
        SDL_Texture* layer = nullptr;
    };

    // The stretch of vertices_ a batch's indices reach; its indices count from `first`.
    struct Span {
        uint32_t first, count;
    };

    // Writes the list's vertices and quad records out in window pixels into vertices_ (the
    // records' boxes into quadBoxes_), then merges.
    void convert(const DrawList& list, const Viewport& viewport);
    // Joins commands of one texture and blend across commands that do not overlap them, into
    // merged_ (with spans_) and their indices in indices_.
    void merge(const DrawList& list);
    // Puts quad records (quads) or the list's indices [at, at + n) (with that box) into batch
    // `target` of merged_ (a new one when it is merged_.size()); runStart is the current run's
    // first batch.
    void place(const DrawCommand& c, size_t target, size_t runStart, const SDL_FRect& box,
               bool quads, uint32_t at, uint32_t n);
    // The box in window pixels of the triangles of `count` indices into vertices_.
    SDL_FRect bounds(const uint32_t* indices, uint32_t count) const;
    void drawTriangles(const DrawCommand& c, const Span& span);
    // The software renderer's path: axis-aligned quads as rectangle copies.
    void drawSoftware(SDL_Texture* texture, const DrawCommand& c, const Span& span);
    // Whether six indices into vertices make one axis-aligned, one-colour quad; its box in
    // pixels, and its texture coordinates as (left u, top v, right u, bottom v), or where its
    // picture is turned a quarter (`turned`) as (top u, left v, bottom u, right v).
    static bool asRect(const SDL_Vertex* vertices, const int* six, SDL_FRect& dst, SDL_FRect& uv,
                       bool& turned, SDL_Color& color);
    void drawStencil(const DrawCommand& c, const Span& span, Group& g);
    void beginClip(const DrawCommand& c);
    void clipContent();
    void endClip();
    void pushScissor(const SDL_Rect& r);
    void popScissor();
    // Points drawing at the innermost open target (or the window) and re-applies the scissor.
    void retarget();
    SDL_Texture* target(size_t depth, int which);
    void applyBlend(SDL_Texture* texture, const BlendFunc& b);
    bool hasCustomBlends();
    void sdlGeometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni);
    // The same, handing SDL only the stretch of v the indices reach (SDL looks at every vertex
    // it is handed), indices counted from it.
    void sdlGeometryStretch(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni);
    void sdlClip(const SDL_Rect* rect);
    void sdlTarget(SDL_Texture* t);
    void sdlClear();
    void sdlDrawColor(Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    void sdlDrawBlend(SDL_BlendMode mode);
    void sdlTextureBlend(SDL_Texture* t, SDL_BlendMode mode);
    void sdlTextureMod(SDL_Texture* t, SDL_Color color);
    void sdlCopy(SDL_Texture* t);
    void sdlCopyEx(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                   const SDL_FPoint* center, SDL_RendererFlip flip);
    void sdlFillRect(const SDL_FRect* dst);

    std::shared_ptr<SdlDevice> device_;
    SDL_Renderer* r_;
    std::vector<SDL_Vertex> vertices_;
    // A box by its corners (left, top, right, bottom).
    struct Extent {
        float x0, y0, x1, y1;
    };
    std::vector<Extent> quadBoxes_;
    std::vector<int> indices_;
    // One call's indices counted from the first vertex it is handed (software path).
    std::vector<int> callIndices_;
    // A stretch of one command in a batch: quad records or the list's indices.
    struct Piece {
        size_t batch;
        bool quads;
        uint32_t first, count;
    };
    std::vector<DrawCommand> merged_;
    std::vector<Span> spans_;
    std::vector<Piece> pieces_;
    std::vector<SDL_FRect> boxes_;
    std::vector<Group> groups_;
    std::vector<SDL_Rect> scissors_;
    // Offscreen targets by nesting depth: [depth * 2] mask, [depth * 2 + 1] layer.
    std::vector<SDL_Texture*> targets_;
    int targetW_ = 0, targetH_ = 0;
    int outW_ = 0, outH_ = 0;
    int calls_ = 0;
    int switches_ = 0;
    SDL_BlendMode multiplyAlpha_;
    SDL_BlendMode premultiplied_;
    int customBlends_ = -1;  // -1 unknown, 0 no, 1 yes
    SdlCallLog* log_ = nullptr;
    // The viewport the kept vertices were made for, and whether there are any.
    Viewport viewport_;
    bool drawn_ = false;
    bool repeated_ = false;
};

}  // namespace stove
