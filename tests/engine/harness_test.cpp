/*
 * Checks the harness itself: platform requests, log lines and audio calls are recorded for the
 * test to inspect, the wall clock and the random seed are under its control, and node lookups
 * cover the running scene.
 */
#include "core/log.h"
#include "core/random.h"
#include "engine_fixture.h"
#include "scene/label.h"
#include "services/audio.h"
#include "services/platform.h"

using namespace stove;

TEST_F(EngineTest, HarnessRecordsWhatTheGameAskedOfThePlatform) {
    platform().messageBox("Oops", "No energy");
    platform().openUrl("https://example.com/privacy");
    EXPECT_EQ(h.platformRecord().messageBoxes.size(), 1u);
    EXPECT_EQ(h.platformRecord().messageBoxes[0].message, "No energy");
    EXPECT_EQ(h.platformRecord().openedUrls,
              std::vector<std::string>{"https://example.com/privacy"});

    std::time_t start = wallClock().now();
    h.advanceWallClock(600);
    EXPECT_EQ(wallClock().now(), start + 600);
    h.advance(5.0f);
    EXPECT_EQ(wallClock().now(), start + 600) << "game time does not move the wall clock";

    log("Vec2(%.0f,%.0f)", 568.0, 320.0);
    EXPECT_TRUE(h.logged("Vec2(568,320)"));

    h.seed(99);
    int a = stove::random().uniformInt(1, 1000000);
    h.seed(99);
    EXPECT_EQ(stove::random().uniformInt(1, 1000000), a);

    // Volume is held to the range 0 to 1: the 5.0 asked for here is recorded as 1, and the -1.0
    // below as 0.
    int loop = audio().play("Fry.mp3", true, 5.0f);
    audio().setVolume(loop, -1.0f);
    audio().stop(loop);
    // Play, volume change and stop leave one entry each in call order, which the indexes below
    // depend on.
    ASSERT_EQ(h.audio().calls().size(), 3u);
    EXPECT_FLOAT_EQ(h.audio().calls()[0].volume, 1.0f) << "above 1 plays at full volume";
    EXPECT_FLOAT_EQ(h.audio().calls()[1].volume, 0.0f);
    EXPECT_FALSE(h.audio().isPlaying(loop));
    EXPECT_EQ(h.playCount("Fry.mp3"), 1);
}

TEST_F(EngineTest, HarnessFindsNodesOfTheRunningScene) {
    Node* panel = Node::create();
    panel->setName("panel");
    scene->addChild(panel, 0, 236);
    Label* coins = Label::createWithTTF("120", "ARLRDBD.TTF", 30);
    coins->setTag(5);
    panel->addChild(coins);
    // Hiding the panel makes the label inside it count as not shown, yet the lookups still return
    // both.
    panel->setVisible(false);
    EXPECT_EQ(h.findByTag(236), panel);
    EXPECT_EQ(h.findByName("panel"), panel);
    EXPECT_EQ(h.findByTag<Label>(5), coins);
    EXPECT_EQ(h.find<Label>(), coins);
    EXPECT_EQ(h.findLabel("120"), coins);
    EXPECT_FALSE(harness::Harness::isShown(coins));
    EXPECT_EQ(h.findByTag(999), nullptr);
    // Nodes outside the running scene are not found.
    Node* loose = Node::create();
    // The same tag as the panel, so a count of 1 shows that this node was passed over.
    loose->setTag(236);
    EXPECT_EQ(h.findAllByTag(236).size(), 1u);
    (void)loose;
}
