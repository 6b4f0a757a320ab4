// The SDL calls one frame of the renderer made, in order, with copies of the vertices and
// indices they were handed, so that a benchmark can replay exactly that frame with plain SDL
// (and a test can check that the replay draws the same pixels). Recording costs nothing while
// no log is attached (SdlRenderer::setCallLog).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace stove {

struct SdlCall {
    enum class Kind {
        Geometry,      // texture, vertices [first, first + count), indices (or none)
        Copy,          // texture, whole to whole
        CopyEx,        // texture, src -> dst, angle, flip
        FillRect,      // dst
        Clip,          // rect (or none: hasRect false)
        Target,        // texture (null: the window)
        Clear,
        DrawColor,     // color
        DrawBlend,     // blend
        TextureBlend,  // texture, blend
        TextureMod,    // texture, color (colour and alpha mod)
    };
    Kind kind;
    SDL_Texture* texture = nullptr;
    size_t firstVertex = 0, vertexCount = 0;
    size_t firstIndex = 0, indexCount = 0;
    bool hasIndices = false;
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    SDL_Rect rect{0, 0, 0, 0};
    bool hasRect = false;
    double angle = 0.0;
    int flip = 0;
    SDL_Color color{0, 0, 0, 0};
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
};

class SdlCallLog {
public:
    void clear();
    // Copies the vertices unless the same block (same address and count) was copied by the
    // call before, which is how the renderer's batches share one vertex array.
    void geometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni);
    void add(const SdlCall& c) { calls_.push_back(c); }

    // Makes every call again, in order, on r.
    void replay(SDL_Renderer* r) const;

    const std::vector<SdlCall>& calls() const { return calls_; }
    // Calls that draw (geometry, copies, rectangle fills).
    int drawCalls() const;

private:
    std::vector<SdlCall> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    const SDL_Vertex* lastBlock_ = nullptr;
    size_t lastFirst_ = 0, lastCount_ = 0;
};

}  // namespace stove
