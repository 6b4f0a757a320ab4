/*
 * Geometry calls put their vertices and indices into two growing arrays and keep only offsets into
 * them, since pointers would dangle when an array reallocates; replay turns the offsets back into
 * pointers. Textures are held as bare pointers, so they must still exist when the log is replayed.
 */
#include "sdl/sdl_call_log.h"

namespace stove {

void SdlCallLog::clear() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
    // Forgetting the address makes the next block be copied even if it sits where the last one
    // did; its old offset means nothing once the vertices are gone.
    lastBlock_ = nullptr;
}

void SdlCallLog::geometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    SdlCall c{SdlCall::Kind::Geometry};
    c.texture = t;
    const auto count = static_cast<size_t>(nv > 0 ? nv : 0);
    // Only address and count are compared, so a block must not be rewritten in place between
    // consecutive calls that share it. Two batches over one 400-vertex array store 400 vertices
    // once, and both get the same firstVertex.
    if (v != lastBlock_ || count != lastCount_) {
        lastBlock_ = v;
        lastCount_ = count;
        lastFirst_ = vertices_.size();
        vertices_.insert(vertices_.end(), v, v + count);
    }
    c.firstVertex = lastFirst_;
    c.vertexCount = count;
    c.hasIndices = idx != nullptr;
    if (idx) {
        c.firstIndex = indices_.size();
        c.indexCount = static_cast<size_t>(ni > 0 ? ni : 0);
        // Indices are stored unchanged: they count from the start of their block, which replay
        // passes as the vertex base.
        indices_.insert(indices_.end(), idx, idx + c.indexCount);
    }
    calls_.push_back(c);
}

void SdlCallLog::replay(SDL_Renderer* r) const {
    for (const SdlCall& c : calls_) {
        switch (c.kind) {
            case SdlCall::Kind::Geometry:
                // Null indices make SDL take the vertices in sequence, three to a triangle.
                SDL_RenderGeometry(r, c.texture, vertices_.data() + c.firstVertex,
                                   static_cast<int>(c.vertexCount),
                                   c.hasIndices ? indices_.data() + c.firstIndex : nullptr,
                                   static_cast<int>(c.indexCount));
                break;
            case SdlCall::Kind::Copy:
                SDL_RenderCopy(r, c.texture, nullptr, nullptr);
                break;
            case SdlCall::Kind::CopyEx:
                SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
                break;
            case SdlCall::Kind::FillRect:
                SDL_RenderFillRectF(r, &c.dst);
                break;
            case SdlCall::Kind::Clip:
                SDL_RenderSetClipRect(r, c.hasRect ? &c.rect : nullptr);
                break;
            case SdlCall::Kind::Target:
                SDL_SetRenderTarget(r, c.texture);
                break;
            case SdlCall::Kind::Clear:
                SDL_RenderClear(r);
                break;
            case SdlCall::Kind::DrawColor:
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                break;
            case SdlCall::Kind::DrawBlend:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                break;
            case SdlCall::Kind::TextureBlend:
                SDL_SetTextureBlendMode(c.texture, c.blend);
                break;
            case SdlCall::Kind::TextureMod:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                break;
        }
    }
}

int SdlCallLog::drawCalls() const {
    int n = 0;
    // Each comparison adds 0 or 1: Target, Clear, Geometry, Copy gives 2.
    for (const SdlCall& c : calls_)
        n += c.kind == SdlCall::Kind::Geometry || c.kind == SdlCall::Kind::Copy ||
             c.kind == SdlCall::Kind::CopyEx || c.kind == SdlCall::Kind::FillRect;
    return n;
}

}  // namespace stove
