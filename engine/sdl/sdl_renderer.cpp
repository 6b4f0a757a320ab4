#include "sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "core/log.h"
#include "sdl/sdl_call_log.h"
#include "sdl/sdl_device.h"
#include "sdl/sdl_texture.h"

namespace stove {

namespace {

SDL_BlendFactor factor(int gl) {
    switch (gl) {
        case BlendFunc::kZero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFunc::kOne:
            return SDL_BLENDFACTOR_ONE;
        case BlendFunc::kSrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFunc::kOneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFunc::kSrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFunc::kOneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFunc::kDstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFunc::kOneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFunc::kDstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFunc::kOneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

// The fixed modes every SDL renderer has, for the blends that match one exactly.
bool builtIn(const BlendFunc& b, SDL_BlendMode& mode) {
    using F = BlendFunc;
    if (b == F::alpha())
        mode = SDL_BLENDMODE_BLEND;
    else if (b == F::additive())
        mode = SDL_BLENDMODE_ADD;
    else if (b.src == F::kDstColor && b.dst == F::kZero)
        mode = SDL_BLENDMODE_MOD;
    else if (b.src == F::kZero && b.dst == F::kSrcColor)
        mode = SDL_BLENDMODE_MOD;
    else if (b.src == F::kDstColor && b.dst == F::kOneMinusSrcAlpha)
        mode = SDL_BLENDMODE_MUL;
    else
        return false;
    return true;
}

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return out.w > 0 && out.h > 0;
}

}  // namespace

SdlRenderer::SdlRenderer(std::shared_ptr<SdlDevice> device)
    : device_(std::move(device)), r_(device_->renderer()) {
    // Cuts a layer by a mask: keeps the layer where the mask is opaque, colour and alpha alike.
    multiplyAlpha_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Layers drawn into a clear target hold premultiplied colour.
    premultiplied_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : targets_)
        if (t) SDL_DestroyTexture(t);
}

bool SdlRenderer::hasCustomBlends() {
    // The software renderer knows only the fixed modes; ask once with a throwaway texture.
    if (customBlends_ < 0) {
        SDL_Texture* probe =
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        customBlends_ = probe && SDL_SetTextureBlendMode(probe, multiplyAlpha_) == 0 &&
                        SDL_SetTextureBlendMode(probe, premultiplied_) == 0;
        if (probe) SDL_DestroyTexture(probe);
    }
    return customBlends_ == 1;
}

void SdlRenderer::applyBlend(SDL_Texture* texture, const BlendFunc& b) {
    SDL_BlendMode mode;
    if (!builtIn(b, mode)) {
        mode = SDL_ComposeCustomBlendMode(factor(b.src), factor(b.dst), SDL_BLENDOPERATION_ADD,
                                          factor(b.src), factor(b.dst), SDL_BLENDOPERATION_ADD);
        // Nearest fixed mode where custom ones are not available.
        if (!hasCustomBlends())
            mode = b.dst == BlendFunc::kOne ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    }
    if (texture) {
        sdlTextureBlend(texture, mode);
    } else {
        sdlDrawBlend(mode);
    }
}

SDL_Texture* SdlRenderer::target(size_t depth, int which) {
    if (targetW_ != outW_ || targetH_ != outH_) {
        for (SDL_Texture*& t : targets_) {
            if (t) SDL_DestroyTexture(t);
            t = nullptr;
        }
        targetW_ = outW_;
        targetH_ = outH_;
    }
    size_t i = depth * 2 + static_cast<size_t>(which);
    if (targets_.size() <= i) targets_.resize(i + 1, nullptr);
    if (!targets_[i]) {
        targets_[i] = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                        std::max(1, outW_), std::max(1, outH_));
        if (!targets_[i]) log("render: no offscreen target for clipping: %s", SDL_GetError());
    }
    return targets_[i];
}

void SdlRenderer::convert(const DrawList& list, const Viewport& vp) {
    // The list's own vertices first, then each quad record's four corners (with the record's box
    // in pixels, for the merge).
    const size_t own = list.vertices.size();
    vertices_.resize(own + list.quads.size() * 4);
    quadBoxes_.resize(list.quads.size());
    auto put = [&vp](SDL_Vertex& out, const Vertex& v) {
        const Vec2 p = vp.toPixels(v.position);
        out = {{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    };
    for (size_t i = 0; i < own; ++i) put(vertices_[i], list.vertices[i]);
    for (size_t q = 0; q < list.quads.size(); ++q) {
        Vertex corner[4];
        list.quads[q].corners(corner);
        SDL_Vertex* out = &vertices_[own + q * 4];
        for (int k = 0; k < 4; ++k) put(out[k], corner[k]);
        float x0 = out[0].position.x, x1 = x0, y0 = out[0].position.y, y1 = y0;
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, out[k].position.x);
            x1 = std::max(x1, out[k].position.x);
            y0 = std::min(y0, out[k].position.y);
            y1 = std::max(y1, out[k].position.y);
        }
        quadBoxes_[q] = {x0, y0, x1, y1};
    }
    merge(list);
}

namespace {

// Boxes that only touch count as overlapping: a pixel on the shared edge may be either's.
bool overlaps(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_FRect unite(const SDL_FRect& a, const SDL_FRect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SDL_FRect SdlRenderer::bounds(const uint32_t* indices, uint32_t count) const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SDL_FPoint& p = vertices_[indices[i]].position;
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::merge(const DrawList& list) {
    // Between two markers, a command joins the latest earlier batch of its texture and blend
    // when nothing drawn since that batch overlaps it: its triangles then land on the same
    // pixels in the same order relative to everything they touch, so the picture is the same
    // and the texture changes fewer times.
    constexpr size_t kLookBack = 32;
    merged_.clear();
    spans_.clear();
    pieces_.clear();
    indices_.clear();
    indices_.reserve(list.indices.size() + list.quads.size() * 6);
    size_t runStart = 0;  // first batch of the current run in merged_
    const SDL_FRect frame{0, 0, static_cast<float>(outW_), static_cast<float>(outH_)};
    const uint32_t* listIndices = list.indices.data();
    // The quad records' corners follow the list's own vertices.
    const auto own = static_cast<uint32_t>(list.vertices.size());
    const auto vertexCount = static_cast<uint32_t>(vertices_.size());
    auto flush = [&] {
        // Each batch's pieces in order, batch after batch, its indices counted from the first
        // vertex the batch reaches: SDL looks at every vertex it is handed on every call (their
        // texture coordinates' range), so each call gets only that stretch.
        for (size_t b = runStart; b < merged_.size(); ++b) {
            uint32_t lo = UINT32_MAX, hi = 0, n = 0;
            for (const Piece& p : pieces_) {
                if (p.batch != b) continue;
                if (p.quads) {
                    lo = std::min(lo, own + p.first * 4);
                    hi = std::max(hi, own + (p.first + p.count) * 4 - 1);
                    n += p.count * 6;
                } else {
                    for (uint32_t i = p.first; i < p.first + p.count; ++i) {
                        lo = std::min(lo, listIndices[i]);
                        hi = std::max(hi, listIndices[i]);
                    }
                    n += p.count;
                }
            }
            DrawCommand& batch = merged_[b];
            batch.firstIndex = static_cast<uint32_t>(indices_.size());
            batch.indexCount = n;
            indices_.resize(indices_.size() + n);
            int* out = indices_.data() + batch.firstIndex;
            for (const Piece& p : pieces_) {
                if (p.batch != b) continue;
                if (p.quads) {
                    auto base = static_cast<int>(own + p.first * 4 - lo);
                    for (uint32_t q = 0; q < p.count; ++q, base += 4, out += 6) {
                        out[0] = base;
                        out[1] = base + 1;
                        out[2] = base + 2;
                        out[3] = base;
                        out[4] = base + 2;
                        out[5] = base + 3;
                    }
                } else {
                    for (uint32_t i = p.first; i < p.first + p.count; ++i)
                        *out++ = static_cast<int>(listIndices[i] - lo);
                }
            }
            if (lo < vertexCount) {
                spans_[b] = {lo, std::min(vertexCount - lo, hi - lo + 1)};
            } else {
                spans_[b] = {0, 0};
            }
        }
        pieces_.clear();
        boxes_.clear();
    };
    // A clipping group's stencil (between ClipBegin and ClipContent) is kept whole: a renderer
    // without custom blends clips to the box of all of it.
    bool stencil = false;
    const auto indexCount = static_cast<uint32_t>(list.indices.size());
    const auto quadCount = static_cast<uint32_t>(list.quads.size());
    for (const DrawCommand& c : list.commands) {
        if (c.type != DrawCommandType::Triangles) {
            flush();
            merged_.push_back(c);
            merged_.back().firstIndex = static_cast<uint32_t>(indices_.size());
            spans_.push_back({0, 0});
            runStart = merged_.size();
            stencil = c.type == DrawCommandType::ClipBegin;
            continue;
        }
        // Quad records or indexed triangles (never both in one command).
        const bool quads = c.quadCount != 0;
        const uint32_t total = quads ? quadCount : indexCount;
        const uint32_t first = std::min<uint32_t>(quads ? c.firstQuad : c.firstIndex, total);
        const uint32_t count = std::min<uint32_t>(quads ? c.quadCount : c.indexCount, total - first);
        if (count == 0) continue;
        // The batch a piece of c with that box joins (merged_.size() for a new one); `blocked`
        // says whether something drawn since overlaps it.
        auto batchFor = [&](const SDL_FRect& box, bool& blocked) {
            const size_t stop = merged_.size() - std::min(merged_.size() - runStart, kLookBack);
            blocked = false;
            for (size_t b = merged_.size(); b-- > stop;) {
                const DrawCommand& m = merged_[b];
                if (m.texture == c.texture && m.blend == c.blend) return b;
                if (overlaps(boxes_[b - runStart], box)) {
                    blocked = true;
                    break;
                }
            }
            return merged_.size();
        };
        // The box of pieces [at, at + n) of c.
        auto box = [&](uint32_t at, uint32_t n) {
            if (!quads) return bounds(listIndices + at, n);
            Extent e = quadBoxes_[at];
            for (uint32_t q = at + 1; q < at + n; ++q) {
                e.x0 = std::min(e.x0, quadBoxes_[q].x0);
                e.y0 = std::min(e.y0, quadBoxes_[q].y0);
                e.x1 = std::max(e.x1, quadBoxes_[q].x1);
                e.y1 = std::max(e.y1, quadBoxes_[q].y1);
            }
            return SDL_FRect{e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
        };
        // Quads one by one (so that one far off the frame or clear of the others is not held
        // back by its neighbours), anything else whole.
        const uint32_t piece = stencil ? count : quads ? 1 : count % 6 == 0 ? 6 : count;
        if (piece < count) {
            // All of it inside the frame and clear of what was drawn since its batch: each
            // quad would go where the whole goes, so it goes at once.
            const SDL_FRect whole = box(first, count);
            bool blocked = false;
            if (whole.x >= 0 && whole.y >= 0 && whole.x + whole.w <= frame.w &&
                whole.y + whole.h <= frame.h) {
                const size_t target = batchFor(whole, blocked);
                if (!blocked) {
                    place(c, target, runStart, whole, quads, first, count);
                    continue;
                }
            }
        }
        for (uint32_t at = first; at < first + count; at += piece) {
            const uint32_t n = piece;
            const SDL_FRect b = box(at, n);
            // Wholly off the frame: it would colour no pixel (and its picture need not be
            // uploaded).
            if (!stencil && !overlaps(b, frame)) continue;
            bool blocked = false;
            place(c, batchFor(b, blocked), runStart, b, quads, at, n);
        }
    }
    flush();
}

void SdlRenderer::place(const DrawCommand& c, size_t target, size_t runStart, const SDL_FRect& box,
                        bool quads, uint32_t at, uint32_t n) {
    if (target == merged_.size()) {
        merged_.push_back(c);
        spans_.push_back({0, 0});
        boxes_.push_back(box);
    } else {
        boxes_[target - runStart] = unite(boxes_[target - runStart], box);
    }
    if (!pieces_.empty() && pieces_.back().batch == target && pieces_.back().quads == quads &&
        pieces_.back().first + pieces_.back().count == at) {
        pieces_.back().count += n;
    } else {
        pieces_.push_back({target, quads, at, n});
    }
}

void SdlRenderer::retarget() {
    SDL_Texture* t = nullptr;
    for (auto g = groups_.rbegin(); g != groups_.rend(); ++g) {
        if (g->fallback) continue;
        t = g->content ? g->layer : g->mask;
        break;
    }
    if (SDL_GetRenderTarget(r_) != t) {
        sdlTarget(t);
        ++switches_;
    }
    // Switching targets resets the clip rectangle.
    sdlClip(scissors_.empty() ? nullptr : &scissors_.back());
}

void SdlRenderer::pushScissor(const SDL_Rect& rect) {
    SDL_Rect r = rect;
    if (!scissors_.empty()) intersect(scissors_.back(), rect, r);
    scissors_.push_back(r);
    sdlClip(&scissors_.back());
}

void SdlRenderer::popScissor() {
    if (!scissors_.empty()) scissors_.pop_back();
    sdlClip(scissors_.empty() ? nullptr : &scissors_.back());
}

void SdlRenderer::drawTriangles(const DrawCommand& c, const Span& span) {
    if (c.indexCount == 0) return;
    if (!scissors_.empty() && (scissors_.back().w <= 0 || scissors_.back().h <= 0)) return;
    SDL_Texture* t = nullptr;
    if (c.texture) {
        // A texture from another backend cannot be drawn here; skip rather than draw a white box.
        // (The type is asked exactly: no class derives from SdlTexture, and this is asked for
        // every batch of every frame.)
        if (typeid(*c.texture) != typeid(SdlTexture)) return;
        auto* st = static_cast<const SdlTexture*>(c.texture);
        if (!st->handle()) return;
        t = st->handle();
    }
    applyBlend(t, c.blend);
    if (device_->isSoftware()) return drawSoftware(t, c, span);
    sdlGeometry(t, vertices_.data() + span.first, static_cast<int>(span.count),
                indices_.data() + c.firstIndex, static_cast<int>(c.indexCount));
    ++calls_;
}

bool SdlRenderer::asRect(const SDL_Vertex* vertices, const int* q, SDL_FRect& dst, SDL_FRect& uv,
                         bool& turned, SDL_Color& color) {
    // Two triangles (a, b, c) (a, c, d) of one quad.
    if (q[3] != q[0] || q[4] != q[2]) return false;
    const SDL_Vertex* v[4] = {&vertices[q[0]], &vertices[q[1]], &vertices[q[2]], &vertices[q[5]]};
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (const SDL_Vertex* p : v) {
        x0 = std::min(x0, p->position.x);
        x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y);
        y1 = std::max(y1, p->position.y);
    }
    // Axis aligned: the four corners of the box, one colour, the picture upright (u following x
    // and v following y, either way round) or turned a quarter (u following y, v following x).
    // Texture coordinates along the box's edges: along x at [0] the left, [1] the right edge;
    // along y at [0] the top, [1] the bottom edge.
    constexpr float e = 0.01f;
    struct Edges {
        float at[2] = {0, 0};
        bool has[2] = {false, false};
        bool follows = true;
        void see(int i, float value) {
            if (has[i] && std::abs(at[i] - value) > 1e-4f) follows = false;
            at[i] = value;
            has[i] = true;
        }
    };
    Edges uByX, vByY, uByY, vByX;
    int corners = 0;
    for (const SDL_Vertex* p : v) {
        int ix = std::abs(p->position.x - x0) < e ? 0 : std::abs(p->position.x - x1) < e ? 1 : -1;
        int iy = std::abs(p->position.y - y0) < e ? 0 : std::abs(p->position.y - y1) < e ? 1 : -1;
        if (ix < 0 || iy < 0) return false;
        uByX.see(ix, p->tex_coord.x);
        vByY.see(iy, p->tex_coord.y);
        uByY.see(iy, p->tex_coord.x);
        vByX.see(ix, p->tex_coord.y);
        corners |= 1 << (ix * 2 + iy);
        if (std::memcmp(&p->color, &v[0]->color, sizeof(SDL_Color)) != 0) return false;
    }
    if (corners != 0xF) return false;
    if (uByX.follows && vByY.follows) {
        turned = false;
        uv = {uByX.at[0], vByY.at[0], uByX.at[1], vByY.at[1]};
    } else if (uByY.follows && vByX.follows) {
        turned = true;
        uv = {uByY.at[0], vByX.at[0], uByY.at[1], vByX.at[1]};
    } else {
        return false;
    }
    dst = {x0, y0, x1 - x0, y1 - y0};
    color = v[0]->color;
    return dst.w > 0 && dst.h > 0;
}

void SdlRenderer::drawSoftware(SDL_Texture* t, const DrawCommand& c, const Span& span) {
    // The software renderer's triangle filler leaves seams and gaps on large quads that reach
    // past the frame's edge, and it copies two triangles that make a box as an upright picture
    // even when their texture coordinates turn it a quarter (a sprite rotated by 90 degrees).
    // Pictures and boxes that are plain rectangles (nearly everything) are copied as
    // rectangles instead, which it clips exactly, turned ones as a copy rotated by 90 degrees.
    // The rest stay triangles.
    const SDL_Vertex* vertices = vertices_.data() + span.first;
    const int* idx = indices_.data() + c.firstIndex;
    int n = static_cast<int>(c.indexCount), run = 0;
    int tw = 1, th = 1;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    auto flushRun = [&](int end) {
        if (end > run) {
            sdlGeometryStretch(t, vertices, static_cast<int>(span.count), idx + run, end - run);
            ++calls_;
        }
    };
    for (int i = 0; i + 6 <= n; i += 6) {
        SDL_FRect dst, uv;
        bool turned = false;
        SDL_Color col;
        if (!asRect(vertices, idx + i, dst, uv, turned, col)) continue;
        flushRun(i);
        run = i + 6;
        if (t) {
            SDL_Rect src{static_cast<int>(std::lround(std::min(uv.x, uv.w) * tw)),
                         static_cast<int>(std::lround(std::min(uv.y, uv.h) * th)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(std::max(uv.x, uv.w) * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(std::max(uv.y, uv.h) * th)) - src.y);
            int flip = 0;
            double angle = 0.0;
            if (!turned) {
                flip =
                    (uv.x > uv.w ? SDL_FLIP_HORIZONTAL : 0) | (uv.y > uv.h ? SDL_FLIP_VERTICAL : 0);
            } else {
                // Turned a quarter clockwise, the picture's left edge is the box's top and its
                // top edge the box's right: drawn upright in a box of the other shape about the
                // same centre, then rotated. u runs down the box, v leftwards, unless flipped.
                flip =
                    (uv.x > uv.w ? SDL_FLIP_HORIZONTAL : 0) | (uv.y < uv.h ? SDL_FLIP_VERTICAL : 0);
                angle = 90.0;
                dst = {dst.x + (dst.w - dst.h) / 2, dst.y + (dst.h - dst.w) / 2, dst.h, dst.w};
            }
            sdlTextureMod(t, col);
            sdlCopyEx(t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
            sdlTextureMod(t, {255, 255, 255, 255});
        } else {
            sdlDrawColor(col.r, col.g, col.b, col.a);
            sdlFillRect(&dst);
        }
        ++calls_;
    }
    flushRun(n);
}

void SdlRenderer::drawStencil(const DrawCommand& c, const Span& span, Group& g) {
    size_t end = std::min<size_t>(indices_.size(), size_t(c.firstIndex) + c.indexCount);
    const SDL_Vertex* vertices = vertices_.data() + span.first;
    if (g.fallback) {
        for (size_t i = c.firstIndex; i < end; ++i) {
            const SDL_FPoint& p = vertices[indices_[i]].position;
            if (!g.hasBounds) {
                g.bounds = {p.x, p.y, 0, 0};
                g.hasBounds = true;
            }
            float x1 = std::max(g.bounds.x + g.bounds.w, p.x),
                  y1 = std::max(g.bounds.y + g.bounds.h, p.y);
            g.bounds.x = std::min(g.bounds.x, p.x);
            g.bounds.y = std::min(g.bounds.y, p.y);
            g.bounds.w = x1 - g.bounds.x;
            g.bounds.h = y1 - g.bounds.y;
        }
        return;
    }
    // The stencil's shape only: its own opacity and tint do not matter (a hole is often cut by a
    // fully transparent sprite). With a threshold the picture's thresholded mask is drawn,
    // without one the whole of its geometry.
    SDL_Texture* t = nullptr;
    if (g.threshold < 1.0f && c.texture) {
        if (auto* st = dynamic_cast<const SdlTexture*>(c.texture)) {
            t = st->mask(g.threshold);
            if (!t) t = st->handle();
        }
    }
    std::vector<SDL_Vertex> shape;
    shape.reserve(end - c.firstIndex);
    for (size_t i = c.firstIndex; i < end; ++i) {
        SDL_Vertex v = vertices[indices_[i]];
        v.color = {255, 255, 255, 255};
        shape.push_back(v);
    }
    if (t) {
        sdlTextureBlend(t, SDL_BLENDMODE_BLEND);
    } else {
        sdlDrawBlend(SDL_BLENDMODE_BLEND);
    }
    sdlGeometry(t, shape.data(), static_cast<int>(shape.size()), nullptr, 0);
    ++calls_;
}

void SdlRenderer::beginClip(const DrawCommand& c) {
    Group g;
    g.inverted = c.inverted;
    g.threshold = c.alphaThreshold;
    size_t depth = groups_.size();
    if (g.inverted || hasCustomBlends()) {
        g.mask = target(depth, 0);
        g.layer = target(depth, 1);
    }
    g.fallback = !g.mask || !g.layer;
    groups_.push_back(g);
    if (!g.fallback) {
        retarget();
        sdlDrawColor(0, 0, 0, 0);
        sdlClear();
    }
}

void SdlRenderer::clipContent() {
    if (groups_.empty()) return;
    Group& g = groups_.back();
    if (g.content) return;
    g.content = true;
    if (g.fallback) {
        // Inverted with no targets: the content shows unclipped. Normal: the stencil's box.
        if (!g.inverted) {
            SDL_Rect box{0, 0, 0, 0};
            if (g.hasBounds) {
                box.x = static_cast<int>(std::floor(g.bounds.x));
                box.y = static_cast<int>(std::floor(g.bounds.y));
                box.w = static_cast<int>(std::ceil(g.bounds.x + g.bounds.w)) - box.x;
                box.h = static_cast<int>(std::ceil(g.bounds.y + g.bounds.h)) - box.y;
            }
            pushScissor(box);
        }
        return;
    }
    retarget();
    // The light map starts white (nothing darkened); a normal layer starts clear.
    if (g.inverted) {
        sdlDrawColor(255, 255, 255, 255);
    } else {
        sdlDrawColor(0, 0, 0, 0);
    }
    sdlClear();
}

void SdlRenderer::endClip() {
    if (groups_.empty()) return;
    if (!groups_.back().content) clipContent();
    Group g = groups_.back();
    if (g.fallback) {
        groups_.pop_back();
        if (!g.inverted) popScissor();
        return;
    }
    // Cut the layer by the stencil (inverted: light the holes), then lay it over what is below.
    sdlTarget(g.layer);
    sdlClip(scissors_.empty() ? nullptr : &scissors_.back());
    sdlTextureBlend(g.mask, g.inverted ? SDL_BLENDMODE_BLEND : multiplyAlpha_);
    sdlCopy(g.mask);
    groups_.pop_back();
    retarget();
    sdlTextureBlend(g.layer, g.inverted ? SDL_BLENDMODE_MOD : premultiplied_);
    sdlCopy(g.layer);
    calls_ += 2;
}

void SdlRenderer::render(const DrawList& list, const Viewport& viewport) {
    calls_ = 0;
    switches_ = 0;
    if (log_) log_->clear();
    const int lastW = outW_, lastH = outH_;
    device_->outputSize(outW_, outH_);
    device_->setPixelScale(viewport.scale);
    // The frame before's list again, drawn to the same pixels: its vertices and batches stand.
    const bool again = list.sameAsLastFrame && drawn_ && lastW == outW_ && lastH == outH_ &&
                       std::memcmp(&viewport, &viewport_, sizeof viewport) == 0;
    if (!again) convert(list, viewport);
    viewport_ = viewport;
    drawn_ = true;
    repeated_ = again;
    groups_.clear();
    scissors_.clear();

    sdlTarget(nullptr);
    sdlClip(nullptr);
    sdlDrawColor(0, 0, 0, 255);
    sdlClear();

    for (size_t i = 0; i < merged_.size(); ++i) {
        const DrawCommand& c = merged_[i];
        switch (c.type) {
            case DrawCommandType::Triangles:
                if (!groups_.empty() && !groups_.back().content) {
                    drawStencil(c, spans_[i], groups_.back());
                } else {
                    drawTriangles(c, spans_[i]);
                }
                break;
            case DrawCommandType::ClipBegin:
                beginClip(c);
                break;
            case DrawCommandType::ClipContent:
                clipContent();
                break;
            case DrawCommandType::ClipEnd:
                endClip();
                break;
            case DrawCommandType::ScissorBegin: {
                Vec2 a = viewport.toPixels(c.rect.origin);
                Vec2 b = viewport.toPixels(Vec2(c.rect.origin.x + c.rect.size.width,
                                                c.rect.origin.y + c.rect.size.height));
                int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
                int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
                int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
                int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
                pushScissor({x0, y0, x1 - x0, y1 - y0});
                break;
            }
            case DrawCommandType::ScissorEnd:
                popScissor();
                break;
        }
    }
    // A list that left groups open still ends on the window.
    while (!groups_.empty()) endClip();
    scissors_.clear();
    sdlTarget(nullptr);
    sdlClip(nullptr);
}

void SdlRenderer::sdlGeometryStretch(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx,
                                     int ni) {
    if (idx && ni > 0) {
        // SDL looks at every vertex it is handed on every call (its texture coordinates' range):
        // each call gets only the stretch of vertices its indices reach, indices counted from it.
        int lo = idx[0], hi = idx[0];
        for (int i = 1; i < ni; ++i) {
            lo = std::min(lo, idx[i]);
            hi = std::max(hi, idx[i]);
        }
        if (lo >= 0 && (lo > 0 || hi + 1 < nv)) {
            callIndices_.resize(static_cast<size_t>(ni));
            for (int i = 0; i < ni; ++i) callIndices_[static_cast<size_t>(i)] = idx[i] - lo;
            v += lo;
            nv = std::min(nv - lo, hi - lo + 1);
            idx = callIndices_.data();
        }
    }
    sdlGeometry(t, v, nv, idx, ni);
}

// Every SDL call a frame makes goes through these, so that an attached log sees them all.
void SdlRenderer::sdlGeometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    SDL_RenderGeometry(r_, t, v, nv, idx, ni);
    if (log_) log_->geometry(t, v, nv, idx, ni);
}

void SdlRenderer::sdlClip(const SDL_Rect* rect) {
    SDL_RenderSetClipRect(r_, rect);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::Clip};
    c.hasRect = rect != nullptr;
    if (rect) c.rect = *rect;
    log_->add(c);
}

void SdlRenderer::sdlTarget(SDL_Texture* t) {
    SDL_SetRenderTarget(r_, t);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::Target};
    c.texture = t;
    log_->add(c);
}

void SdlRenderer::sdlClear() {
    SDL_RenderClear(r_);
    if (log_) log_->add(SdlCall{SdlCall::Kind::Clear});
}

void SdlRenderer::sdlDrawColor(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_SetRenderDrawColor(r_, r, g, b, a);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::DrawColor};
    c.color = {r, g, b, a};
    log_->add(c);
}

void SdlRenderer::sdlDrawBlend(SDL_BlendMode mode) {
    SDL_SetRenderDrawBlendMode(r_, mode);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::DrawBlend};
    c.blend = mode;
    log_->add(c);
}

void SdlRenderer::sdlTextureBlend(SDL_Texture* t, SDL_BlendMode mode) {
    SDL_SetTextureBlendMode(t, mode);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::TextureBlend};
    c.texture = t;
    c.blend = mode;
    log_->add(c);
}

void SdlRenderer::sdlTextureMod(SDL_Texture* t, SDL_Color color) {
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::TextureMod};
    c.texture = t;
    c.color = color;
    log_->add(c);
}

void SdlRenderer::sdlCopy(SDL_Texture* t) {
    SDL_RenderCopy(r_, t, nullptr, nullptr);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::Copy};
    c.texture = t;
    log_->add(c);
}

void SdlRenderer::sdlCopyEx(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                            const SDL_FPoint* center, SDL_RendererFlip flip) {
    SDL_RenderCopyExF(r_, t, src, dst, angle, center, flip);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::CopyEx};
    c.texture = t;
    c.src = *src;
    c.dst = *dst;
    c.angle = angle;
    c.flip = flip;
    log_->add(c);
}

void SdlRenderer::sdlFillRect(const SDL_FRect* dst) {
    SDL_RenderFillRectF(r_, dst);
    if (!log_) return;
    SdlCall c{SdlCall::Kind::FillRect};
    c.dst = *dst;
    log_->add(c);
}

}  // namespace stove
