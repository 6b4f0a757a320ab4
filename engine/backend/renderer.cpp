/*
 * Appends shapes to a draw list in call order and can write the whole list out as plain triangles.
 * Geometry with the texture and blend of the last command extends it; anything else opens a new
 * command, so the order of calls is the drawing order. Indexed shapes go into vertices and
 * indices, sprite records into quads, and a command names its share by a start and a count. Those
 * ranges stay contiguous because only the last command ever grows. toTriangles builds a separate
 * result and leaves the list unchanged.
 */
#include "backend/renderer.h"

#include <algorithm>
#include <cstddef>

#include "backend/texture.h"

namespace stove {

// Returns the command that the caller's next indices belong to. The caller must append them itself
// and raise indexCount by as many. The reference points into commands, so it holds only until the
// next command is pushed.
DrawCommand& DrawList::triangles(const Texture* texture, BlendFunc blend) {
    if (!commands.empty()) {
        DrawCommand& last = commands.back();
        // Runs of quad records have the type Triangles too. Without the quadCount test, indices
        // would be added to such a run and one command would hold both kinds.
        if (last.type == DrawCommandType::Triangles && last.quadCount == 0 &&
            last.texture == texture && last.blend == blend)
            return last;
    }
    DrawCommand c;
    c.type = DrawCommandType::Triangles;
    c.texture = texture;
    c.blend = blend;
    // The start is the present end of the buffer, so the command has to be fetched before its
    // indices are appended.
    c.firstIndex = static_cast<uint32_t>(indices.size());
    commands.push_back(c);
    return commands.back();
}

// Leaves quadCount at 0: newQuad raises it and appends the record straight after. Until then the
// command looks like an empty indexed one.
DrawCommand& DrawList::newQuadRun(const Texture* texture, BlendFunc blend) {
    DrawCommand c;
    c.type = DrawCommandType::Triangles;
    c.texture = texture;
    c.blend = blend;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.firstQuad = static_cast<uint32_t>(quads.size());
    commands.push_back(c);
    return commands.back();
}

void DrawList::addQuad(const Texture* texture, BlendFunc blend, const Vec2 pos[4], const Vec2 uv[4],
                       Color4B color) {
    // A frame of an atlas is drawn from its page, so that neighbours on one page share a batch.
    Vec2 at[4] = {uv[0], uv[1], uv[2], uv[3]};
    // The uvs are mapped before texture is replaced, since only the frame knows its place in the
    // page. With a uvRect starting at u = 0.5 and 0.25 wide, u = 1 becomes 0.75.
    if (texture && texture->isFrame()) {
        for (Vec2& p : at) p = texture->toDrawUv(p);
        texture = texture->drawTexture();
    }
    DrawCommand& c = triangles(texture, blend);
    const auto base = static_cast<uint32_t>(vertices.size());
    // One capacity check a buffer, not one a vertex.
    const Vertex quad[4] = {{pos[0], at[0], color},
                            {pos[1], at[1], color},
                            {pos[2], at[2], color},
                            {pos[3], at[3], color}};
    vertices.insert(vertices.end(), quad, quad + 4);
    // Indices count from the start of the shared vertex buffer. With 8 vertices already there, the
    // quad gets 8 9 10 and 8 10 11.
    const uint32_t ix[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), ix, ix + 6);
    c.indexCount += 6;
}

void DrawList::addFan(const Texture* texture, BlendFunc blend, const Vec2* pos, const Vec2* uv,
                      int count, Color4B color) {
    // Fewer than three points make no triangle. Leaving before triangles() also avoids pushing an
    // empty command.
    if (count < 3) return;
    // Keeps the frame at hand, because texture is about to become its page while each uv still
    // needs the frame's mapping.
    const Texture* frame = texture && texture->isFrame() ? texture : nullptr;
    if (frame) texture = frame->drawTexture();
    DrawCommand& c = triangles(texture, blend);
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < count; ++i)
        vertices.push_back({pos[i], frame ? frame->toDrawUv(uv[i]) : uv[i], color});
    // A fan of count points gives count - 2 triangles: five points give 0 1 2, 0 2 3 and 0 3 4,
    // each offset by base.
    for (int i = 1; i + 1 < count; ++i) {
        indices.push_back(base);
        indices.push_back(base + static_cast<uint32_t>(i));
        indices.push_back(base + static_cast<uint32_t>(i + 1));
        c.indexCount += 3;
    }
}

void DrawList::addSolidQuad(const Vec2 pos[4], Color4B color, BlendFunc blend) {
    // The bottom corners have v = 1 because v runs down from the top of the picture.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    addQuad(nullptr, blend, pos, uv, color);
}

// A clip marker carries no geometry, but as the last command it stops later shapes from joining a
// batch in front of it, which would move them across the clip boundary.
void DrawList::addMarker(DrawCommandType type, bool inverted, float alphaThreshold) {
    DrawCommand c;
    c.type = type;
    c.inverted = inverted;
    c.alphaThreshold = alphaThreshold;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.firstQuad = static_cast<uint32_t>(quads.size());
    commands.push_back(c);
}

// The rectangle is stored as given; it is not cut here to a scissor that is already open.
void DrawList::addScissor(const Rect& rect) {
    DrawCommand c;
    c.type = DrawCommandType::ScissorBegin;
    c.rect = rect;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.firstQuad = static_cast<uint32_t>(quads.size());
    commands.push_back(c);
}

TriangleList DrawList::toTriangles() const {
    TriangleList out;
    // The existing vertices keep their positions, so old indices can be copied unchanged; the
    // corners of the records go behind them.
    out.vertices = vertices;
    out.vertices.reserve(vertices.size() + quads.size() * 4);
    out.indices.reserve(indices.size() + quads.size() * 6);
    out.commands.reserve(commands.size());
    for (const DrawCommand& c : commands) {
        // Triangles following triangles of the same texture and blend join them, as one batch.
        const bool joins = c.type == DrawCommandType::Triangles && !out.commands.empty() &&
                           out.commands.back().type == DrawCommandType::Triangles &&
                           out.commands.back().texture == c.texture &&
                           out.commands.back().blend == c.blend;
        // When joining, t keeps the start of the batch already written, so the count taken below
        // spans old and new indices: 6 indices joined by two records become 18.
        DrawCommand t = joins ? out.commands.back() : c;
        // Records written out earlier have added indices, so the start from the source list no
        // longer fits.
        if (!joins) t.firstIndex = static_cast<uint32_t>(out.indices.size());
        t.firstQuad = 0;
        t.quadCount = 0;
        if (c.quadCount != 0) {
            for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount && q < quads.size(); ++q) {
                const auto base = static_cast<uint32_t>(out.vertices.size());
                Vertex corner[4];
                quads[q].corners(corner);
                out.vertices.insert(out.vertices.end(), corner, corner + 4);
                const uint32_t ix[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                out.indices.insert(out.indices.end(), ix, ix + 6);
            }
        } else if (c.type == DrawCommandType::Triangles) {
            // Both ends are clamped to the buffer, so a command whose range runs past it copies
            // only what exists.
            const size_t first = std::min<size_t>(c.firstIndex, indices.size());
            const size_t end = std::min<size_t>(first + c.indexCount, indices.size());
            out.indices.insert(out.indices.end(), indices.begin() + static_cast<ptrdiff_t>(first),
                               indices.begin() + static_cast<ptrdiff_t>(end));
        }
        // For markers this comes to 0, as nothing was appended since firstIndex was set.
        t.indexCount = static_cast<uint32_t>(out.indices.size()) - t.firstIndex;
        if (joins) {
            out.commands.back() = t;
        } else {
            out.commands.push_back(t);
        }
    }
    return out;
}

}  // namespace stove
