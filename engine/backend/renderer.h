// The renderer interface. Each frame the director walks the running scene in drawing order and
// fills one DrawList: compact quad records for sprites, a flat vertex and index buffer for
// everything else, and a list of commands in the order they must be drawn (global z-order already
// applied). Consecutive geometry of one kind with the same texture and blend is merged into one
// command, so a backend can draw each command with one call. A quad record is written out as
// vertices only by a backend that draws them (a null renderer never pays for it).
// Positions are in logical points (origin bottom left, y up); the Viewport maps them to pixels.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "backend/texture.h"
#include "core/bits.h"
#include "core/math.h"
#include "core/record_buffer.h"

namespace stove {

struct Vertex {
    Vec2 position;  // logical points
    Vec2 uv;        // 0..1, v = 0 at the top of the picture
    Color4B color;  // tint and opacity, not premultiplied
};

// A colour held as one 32-bit word: written into a record as a word, not byte by byte, so the
// compiler need not assume the write touched anything else (a byte may alias any object).
struct PackedColor {
    uint32_t bits = 0xffffffffu;

    PackedColor() = default;
    PackedColor(Color4B c) : bits(stove::bitCast<uint32_t>(c)) {}
    PackedColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : PackedColor(Color4B(r, g, b, a)) {}
    static PackedColor fromBits(uint32_t bits) {
        PackedColor c;
        c.bits = bits;
        return c;
    }
    operator Color4B() const { return stove::bitCast<Color4B>(bits); }
};

// A picture on a parallelogram (a sprite): corners origin, origin + edgeX, origin + edgeX + edgeY
// and origin + edgeY, in that order (bottom-left, bottom-right, top-right, top-left for an upright
// sprite). The texture coordinates follow the edges: uvOrigin at the first corner, uvFar at the
// third, so the second is (uvFar.x, uvOrigin.y) and the fourth (uvOrigin.x, uvFar.y).
struct Quad {
    Vec2 origin;
    Vec2 edgeX;
    Vec2 edgeY;
    Vec2 uvOrigin;
    Vec2 uvFar;
    PackedColor color;

    // The four corners as vertices, in the order above.
    void corners(Vertex out[4]) const {
        const Vec2 right = origin + edgeX;
        out[0] = {origin, uvOrigin, color};
        out[1] = {right, {uvFar.x, uvOrigin.y}, color};
        out[2] = {right + edgeY, uvFar, color};
        out[3] = {origin + edgeY, {uvOrigin.x, uvFar.y}, color};
    }
};

// Blend factors as the particle files name them (the classic GL constants).
struct BlendFunc {
    static constexpr int kZero = 0;
    static constexpr int kOne = 1;
    static constexpr int kSrcColor = 0x0300;
    static constexpr int kOneMinusSrcColor = 0x0301;
    static constexpr int kSrcAlpha = 0x0302;
    static constexpr int kOneMinusSrcAlpha = 0x0303;
    static constexpr int kDstAlpha = 0x0304;
    static constexpr int kOneMinusDstAlpha = 0x0305;
    static constexpr int kDstColor = 0x0306;
    static constexpr int kOneMinusDstColor = 0x0307;

    int src = kSrcAlpha;
    int dst = kOneMinusSrcAlpha;

    static constexpr BlendFunc alpha() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // One compare of the pair (a draw compares blends for every sprite).
    constexpr bool operator==(const BlendFunc& o) const {
        return stove::bitCast<uint64_t>(*this) == stove::bitCast<uint64_t>(o);
    }
};

enum class DrawCommandType : uint8_t {
    // Either indexed triangles, indices [firstIndex, firstIndex + indexCount) into the vertex
    // buffer, or quad records [firstQuad, firstQuad + quadCount) of the quad buffer (each two
    // triangles, corners 0 1 2 and 0 2 3); one command never holds both.
    Triangles,
    // Starts a clipping group. The stencil's own triangles follow, then ClipContent, then the
    // clipped content, then ClipEnd. Groups nest.
    ClipBegin,
    ClipContent,
    ClipEnd,
    // Rectangular clip (scroll views): content until ScissorEnd is cut to `rect` (logical points,
    // axis aligned). Nests by intersection.
    ScissorBegin,
    ScissorEnd,
};

struct DrawCommand {
    DrawCommandType type = DrawCommandType::Triangles;
    // Triangles: texture (nullptr = untextured colour) and blend.
    const Texture* texture = nullptr;
    BlendFunc blend;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    // ClipBegin: an inverted clip shows the content everywhere except where the stencil is (a dark
    // overlay with a lit hole: draw the content into a light map and multiply). A stencil pixel
    // counts where its alpha is above alphaThreshold (0..1; 1 means every drawn pixel counts).
    bool inverted = false;
    float alphaThreshold = 1.0f;
    // ScissorBegin.
    Rect rect;
};

// A draw list with every quad record written out as vertices: plain indexed triangles, for
// tools and tests that read vertices.
struct TriangleList {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // As the draw list's, with every Triangles command indexed (quadCount 0) and consecutive
    // ones of one texture and blend joined.
    std::vector<DrawCommand> commands;
};

class DrawList {
public:
    // Keeps capacity, so a steady frame allocates nothing.
    void clear() {
        quads.clear();
        vertices.clear();
        indices.clear();
        commands.clear();
        sameAsLastFrame = false;
    }
    // Trades contents (buffers and all) with another list.
    void swap(DrawList& o) noexcept {
        quads.swap(o.quads);
        vertices.swap(o.vertices);
        indices.swap(o.indices);
        commands.swap(o.commands);
        std::swap(sameAsLastFrame, o.sameAsLastFrame);
    }
    // A new quad record for the caller to fill (every field: nothing is written first), drawn
    // with `drawTexture` (what the picture binds: an atlas page for a frame, see
    // Texture::drawTexture) and the blend.
    Quad& newQuad(const Texture* drawTexture, BlendFunc blend) {
        quadRun(drawTexture, blend).quadCount += 1;
        return quads.append();
    }
    // Rows of quad records written in place (a layer's sprites): the caller claims room with
    // quads.claim(), writes records from there and, where the texture (never nullptr here) or
    // blend changes, starts a run at the record it has reached; the run's command index comes
    // back, and the caller counts the run's records into it with endQuadRun() before the next
    // run starts and before it ends the buffer at the last record (quads.resizeTo()).
    size_t startQuadRun(const Quad* at, const Texture* drawTexture, BlendFunc blend) {
        // The records so far are the list's, so quadRun sees where the row stands.
        quads.resizeTo(at);
        return static_cast<size_t>(&quadRun(drawTexture, blend) - commands.data());
    }
    void endQuadRun(size_t command, size_t records) {
        commands[command].quadCount += static_cast<uint32_t>(records);
    }

    // Appends a textured parallelogram (uvs in the texture's own coordinates).
    void addQuad(const Texture* texture, BlendFunc blend, const Quad& quad) {
        // A copy first: `quad` may be one of this list's own records.
        Quad q = quad;
        // A frame of an atlas is drawn from its page, so that neighbours on one page share a
        // batch.
        if (texture) {
            q.uvOrigin = texture->toDrawUv(q.uvOrigin);
            q.uvFar = texture->toDrawUv(q.uvFar);
        }
        newQuad(texture ? texture->drawTexture() : nullptr, blend) = q;
    }
    // Appends a textured quad: corners in order bottom-left, bottom-right, top-right, top-left,
    // with their uvs.
    void addQuad(const Texture* texture, BlendFunc blend, const Vec2 pos[4], const Vec2 uv[4],
                 Color4B color);
    // Appends a triangle fan around pos[0] (radial progress).
    void addFan(const Texture* texture, BlendFunc blend, const Vec2* pos, const Vec2* uv, int count,
                Color4B color);
    // Appends a solid rectangle given by four corners.
    void addSolidQuad(const Vec2 pos[4], Color4B color, BlendFunc blend = BlendFunc::alpha());
    void addMarker(DrawCommandType type, bool inverted = false, float alphaThreshold = 1.0f);
    void addScissor(const Rect& rect);

    // Quads drawn, of records and of indexed triangles alike (two triangles count as one).
    size_t quadCount() const { return quads.size() + indices.size() / 6; }
    // Writes the whole list out as indexed triangles (allocates: not for the frame).
    TriangleList toTriangles() const;

    RecordBuffer<Quad> quads;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
    // Set by the director when this list is, record for record, the one it handed the renderer
    // the frame before (nothing drawn changed), so a renderer may draw what it made of that one.
    bool sameAsLastFrame = false;

private:
    DrawCommand& triangles(const Texture* texture, BlendFunc blend);
    // The command the next quad record joins: the last one when it holds quads of this texture
    // and blend, else a new one.
    DrawCommand& quadRun(const Texture* texture, BlendFunc blend) {
        if (!commands.empty()) {
            DrawCommand& last = commands.back();
            if (last.quadCount != 0 && last.texture == texture && last.blend == blend) return last;
        }
        return newQuadRun(texture, blend);
    }
    DrawCommand& newQuadRun(const Texture* texture, BlendFunc blend);
};

// How logical points map onto the window: pixel = offset + point * scale, with y flipped.
struct Viewport {
    int framePixelsWide = 0;
    int framePixelsHigh = 0;
    float scale = 1.0f;
    Vec2 offsetPixels;  // top-left corner of the logical area in the window
    Size logicalSize;

    // Logical point to window pixel (y down).
    Vec2 toPixels(Vec2 p) const {
        return {offsetPixels.x + p.x * scale, offsetPixels.y + (logicalSize.height - p.y) * scale};
    }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Called once a frame with everything to draw; the list is valid only during the call.
    virtual void render(const DrawList& list, const Viewport& viewport) = 0;
};

// Draws nothing; counts frames and keeps the last list's size for tests.
class NullRenderer : public Renderer {
public:
    void render(const DrawList& list, const Viewport& viewport) override {
        ++frames_;
        lastCommands_ = list.commands.size();
        lastVertices_ = list.vertices.size() + list.quads.size() * 4;
    }
    uint64_t frames() const { return frames_; }
    size_t lastCommandCount() const { return lastCommands_; }
    // Vertices as a backend would write them out (four a quad record).
    size_t lastVertexCount() const { return lastVertices_; }

private:
    uint64_t frames_ = 0;
    size_t lastCommands_ = 0;
    size_t lastVertices_ = 0;
};

}  // namespace stove
