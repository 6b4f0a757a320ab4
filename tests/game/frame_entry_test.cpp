// The frame entry a host drives the game through: the reports the host posted from its own
// threads are carried out first, then the frame's tick, with the touches and keys queued since
// the last frame.
#include <gtest/gtest.h>

#include <vector>

#include "app/Game.h"
#include "harness/harness.h"
#include "runtime/director.h"
#include "scene/scene.h"

TEST(FrameEntry, PostedReportsComeBeforeTheTickAndInputArrivesWithIt) {
    // A window twice the design size: the host hands in pixels, the scene sees design points.
    harness::Options window;
    window.frameWidth = 2272;
    window.frameHeight = 1280;
    harness::Harness h(window);
    h.run(stove::Scene::create());
    stove::Director& d = stove::director();

    // A pause posted from another thread holds the very frame it is carried out in.
    const double before = d.getTotalTime();
    Native::post(Native::Call::Pause);
    EXPECT_FALSE(d.isPaused()) << "nothing is carried out until a frame runs";
    game::frame(0.5f);
    EXPECT_TRUE(d.isPaused());
    EXPECT_EQ(d.getTotalTime(), before);
    Native::post(Native::Call::Resume);
    game::frame(0.5f);
    EXPECT_FALSE(d.isPaused());
    EXPECT_DOUBLE_EQ(d.getTotalTime(), before + 0.5);

    // A touch in window pixels and the back key reach the scene in the next frame, in design
    // points.
    std::vector<stove::Vec2> touches;
    stove::TouchListener* finger = h.scene()->addTouchListener();
    finger->onTouchBegan = [&](const stove::Touch& t) {
        touches.push_back(t.location);
        return true;
    };
    finger->onTouchEnded = [&](const stove::Touch& t) { touches.push_back(t.location); };
    int backs = 0;
    stove::KeyListener* keys = h.scene()->addKeyListener();
    keys->onKeyReleased = [&](stove::KeyCode key) { backs += key == stove::KeyCode::Back; };
    const stove::Vec2 at = d.logicalToPixels({568, 320});
    EXPECT_NEAR(at.x, 1136, 0.01);
    game::touch(1, stove::TouchPhase::Began, at.x, at.y);
    game::touch(1, stove::TouchPhase::Ended, at.x, at.y);
    game::key(stove::KeyCode::Back);
    EXPECT_TRUE(touches.empty() && backs == 0) << "queued, not yet dispatched";
    game::frame(1.0f / 60);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[1].x, 568, 0.01);
    EXPECT_NEAR(touches[1].y, 320, 0.01);
    EXPECT_EQ(backs, 1);
}
