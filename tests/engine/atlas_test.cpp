// Atlas sidecars and the draw list's use of atlas frames.
#include <gtest/gtest.h>

#include <memory>

#include "backend/renderer.h"
#include "backend/texture.h"
#include "services/atlas_frames.h"

using namespace stove;

TEST(AtlasIndex, ReadsFramesAndSkipsBadLines) {
    AtlasIndex index;
    index.parse(
        "# frames\n"
        "page 256 128\n"
        "frame 2 2 100 50 Pan One.png\n"
        "frame 104 2 100 60 Lid.png\n"
        "frame 200 100 100 50 Outside.png\n"  // past the page's right edge
        "frame 1 2 three 4 Broken.png\n"
        "frame 2 2 10 10\n",  // no name
        "Atlas_kitchen_t1_0.png");
    index.parse("page 64 64\nframe 0 0 8 8 Lid.png\nframe 8 0 8 8 Tap.png\n", "Atlas_common_0.png");
    ASSERT_EQ(index.pages().size(), 2u);
    EXPECT_EQ(index.pages()[0].group, "kitchen_t1");
    EXPECT_EQ(index.pagesOf("common"), std::vector<std::string>{"Atlas_common_0.png"});
    const AtlasFrame* pan = index.find("Pan One.png");
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->page, 0u);
    EXPECT_FLOAT_EQ(pan->pixels.origin.x, 2);
    EXPECT_FLOAT_EQ(pan->pixels.size.height, 50);
    EXPECT_EQ(index.find("Outside.png"), nullptr);
    EXPECT_EQ(index.find("Broken.png"), nullptr);
    // Listed twice: the first page keeps it.
    ASSERT_NE(index.find("Lid.png"), nullptr);
    EXPECT_EQ(index.find("Lid.png")->page, 0u);
    EXPECT_EQ(index.find("Tap.png")->page, 1u);
    EXPECT_EQ(index.frameCount(), 3u);
}

TEST(AtlasIndex, APageWithoutItsSizeIsLeftOut) {
    AtlasIndex index;
    index.parse("frame 0 0 8 8 A.png\n", "Atlas_title_0.png");
    index.parse("page -4 8\nframe 0 0 8 8 B.png\n", "Atlas_title_1.png");
    EXPECT_TRUE(index.pages().empty());
    EXPECT_EQ(index.find("A.png"), nullptr);
    EXPECT_EQ(index.find("B.png"), nullptr);
}

TEST(DrawListAtlas, FramesOfOnePageBatchIntoOneCommandWithPageUvs) {
    auto page = std::make_shared<Texture>("Atlas_floor_0.png", Size(200, 100));
    auto a = std::make_shared<Texture>("A.png", Size(50, 50), page, Rect(0.0f, 0.0f, 0.25f, 0.5f));
    auto b = std::make_shared<Texture>("B.png", Size(50, 50), page, Rect(0.5f, 0.5f, 0.25f, 0.5f));
    auto alone = std::make_shared<Texture>("C.png", Size(50, 50));
    DrawList list;
    const Vec2 pos[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.addQuad(a.get(), BlendFunc::alpha(), pos, uv, Color4B(255, 255, 255, 255));
    list.addQuad(b.get(), BlendFunc::alpha(), pos, uv, Color4B(255, 255, 255, 255));
    list.addQuad(b.get(), BlendFunc::additive(), pos, uv, Color4B(255, 255, 255, 255));
    list.addQuad(alone.get(), BlendFunc::additive(), pos, uv, Color4B(255, 255, 255, 255));
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].texture, page.get());
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.commands[1].texture, page.get());
    EXPECT_EQ(list.commands[2].texture, alone.get());
    // B's corners map into its quarter of the page.
    EXPECT_FLOAT_EQ(list.vertices[4].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[4].uv.y, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices[6].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(list.vertices[6].uv.y, 0.5f);
    // A texture of its own keeps its uvs.
    EXPECT_FLOAT_EQ(list.vertices[12].uv.x, 0.0f);
}

// Sprites' quad records batch the same way, by page and blend, apart from plain triangles of the
// same page (a backend writes the two kinds out differently), and read back as the same corners.
TEST(DrawListAtlas, QuadRecordsBatchByPageAndWriteOutAsTheirCorners) {
    auto page = std::make_shared<Texture>("Atlas_floor_0.png", Size(200, 100));
    auto a = std::make_shared<Texture>("A.png", Size(50, 50), page, Rect(0.0f, 0.0f, 0.25f, 0.5f));
    auto b = std::make_shared<Texture>("B.png", Size(50, 50), page, Rect(0.5f, 0.5f, 0.25f, 0.5f));
    const Color4B white(255, 255, 255, 255);
    const Quad upright{{10, 20}, {50, 0}, {0, 50}, {0, 1}, {1, 0}, white};
    DrawList list;
    list.addQuad(a.get(), BlendFunc::alpha(), upright);
    list.addQuad(b.get(), BlendFunc::alpha(), upright);
    const Vec2 pos[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.addQuad(b.get(), BlendFunc::alpha(), pos, uv, white);
    list.addQuad(b.get(), BlendFunc::alpha(), upright);
    list.addQuad(b.get(), BlendFunc::additive(), upright);
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].quadCount, 2u);
    EXPECT_EQ(list.commands[1].indexCount, 6u);
    EXPECT_EQ(list.commands[1].quadCount, 0u);
    EXPECT_EQ(list.commands[2].firstQuad, 2u);
    EXPECT_EQ(list.commands[3].blend, BlendFunc::additive());
    for (const DrawCommand& c : list.commands) EXPECT_EQ(c.texture, page.get());
    EXPECT_EQ(list.quadCount(), 5u);
    // B's record maps into its quarter of the page.
    EXPECT_FLOAT_EQ(list.quads[1].uvOrigin.x, 0.5f);
    EXPECT_FLOAT_EQ(list.quads[1].uvOrigin.y, 1.0f);
    EXPECT_FLOAT_EQ(list.quads[1].uvFar.x, 0.75f);
    EXPECT_FLOAT_EQ(list.quads[1].uvFar.y, 0.5f);

    // Written out, the page's alpha quads are one batch again, records and triangles in order.
    const TriangleList flat = list.toTriangles();
    ASSERT_EQ(flat.commands.size(), 2u);
    ASSERT_EQ(flat.vertices.size(), 20u);
    EXPECT_EQ(flat.commands[0].indexCount, 24u);
    EXPECT_EQ(flat.commands[1].indexCount, 6u);
    EXPECT_EQ(flat.commands[1].blend, BlendFunc::additive());
    EXPECT_EQ(flat.vertices[flat.indices[12]].position, pos[0]);
    // The second record's corners, in order, with the uvs following its edges.
    const uint32_t* ix = &flat.indices[flat.commands[0].firstIndex + 6];
    const Vec2 corners[4] = {{10, 20}, {60, 20}, {60, 70}, {10, 70}};
    const Vec2 uvs[4] = {{0.5f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.5f}, {0.5f, 0.5f}};
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
        const Vertex& v = flat.vertices[ix[k]];
        EXPECT_EQ(v.position, corners[order[k]]) << k;
        EXPECT_FLOAT_EQ(v.uv.x, uvs[order[k]].x) << k;
        EXPECT_FLOAT_EQ(v.uv.y, uvs[order[k]].y) << k;
    }
}
