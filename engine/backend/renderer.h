// The renderer interface. Each frame the director walks the running scene in drawing order and
// fills one DrawList: a flat vertex and index buffer plus a list of commands in the order they
// must be drawn (global z-order already applied). Consecutive triangles with the same texture and
// blend are merged into one command, so a backend can draw each command with one call.
// Vertices are in logical points (origin bottom left, y up); the Viewport maps them to pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math.h"

namespace stove {

class Texture;

struct Vertex {
    Vec2 position;  // logical points
    Vec2 uv;        // 0..1, v = 0 at the top of the picture
    Color4B color;  // tint and opacity, not premultiplied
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
    constexpr bool operator==(const BlendFunc& o) const = default;
};

enum class DrawCommandType : uint8_t {
    // Indexed triangles: indices [firstIndex, firstIndex + indexCount) into the vertex buffer.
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
    // ClipBegin: an inverted clip shows the content everywhere except where the stencil is (a dark
    // overlay with a lit hole: draw the content into a light map and multiply). A stencil pixel
    // counts where its alpha is above alphaThreshold (0..1; 1 means every drawn pixel counts).
    bool inverted = false;
    float alphaThreshold = 1.0f;
    // ScissorBegin.
    Rect rect;
};

class DrawList {
public:
    // Keeps capacity, so a steady frame allocates nothing.
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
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

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

private:
    DrawCommand& triangles(const Texture* texture, BlendFunc blend);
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
        lastVertices_ = list.vertices.size();
    }
    uint64_t frames() const { return frames_; }
    size_t lastCommandCount() const { return lastCommands_; }
    size_t lastVertexCount() const { return lastVertices_; }

private:
    uint64_t frames_ = 0;
    size_t lastCommands_ = 0;
    size_t lastVertices_ = 0;
};

}  // namespace stove
