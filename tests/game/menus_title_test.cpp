// The title screen, played through taps: the arrivals, the first-time hand, play leading on
// exactly once, and taps that hit nothing.
#include <gtest/gtest.h>

#include <set>

#include "app/AppDelegate.h"
#include "harness/harness.h"
#include "menus/MainScreen.h"
#include "menus/TruckSelection.h"
#include "scene/sprite.h"
#include "state/Globals.h"

using namespace stove;

namespace {

// Each test gets a fresh fixture, so its harness starts anew and the globals are reset before a
// screen is launched. Tests look sprites up by texture file and read their positions at chosen
// times after launch.
class TitleTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    MainScreen* launch() {
        h.run(MainScreen::createScene());
        MainScreen* title = h.find<MainScreen>();
        // A null title is only recorded as a failure here, because a fatal assertion cannot be
        // used in a function that returns a value; the caller still receives the null.
        EXPECT_NE(title, nullptr);
        return title;
    }
    // Returns the first sprite showing this texture, or null when none does, so callers assert the
    // result before using it.
    Sprite* picture(const std::string& file) const {
        for (Sprite* s : h.findAllOf<Sprite>())
            if (s->getTextureName() == file) return s;
        return nullptr;
    }
    Node* hand() const { return h.findByName("HandIndication"); }
    // A node's position is relative to its parent, while taps are given in world coordinates. The
    // node must have a parent.
    static Vec2 worldPosition(Node* n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }

    harness::Harness h;
};

}  // namespace

TEST_F(TitleTest, EverythingSlidesInToItsPlace) {
    // Set before launch, since the title is expected at this offset from its first frame.
    WidthAdjust = 125;
    HeightAdjust = 20;
    MainScreen* title = launch();
    EXPECT_EQ(title->getPosition(), (Vec2{125, 20}));
    Sprite* play = title->getPlayButton();
    Sprite* art = picture("MS_Title.png");
    Sprite* cook = picture("MS_Character1.png");
    Sprite* glass = picture("MS_GlassShadow.png");
    ASSERT_TRUE(play && art && cook && glass);
    // Both start 900 units off their places: play on the right (1778 - 900 = 878), the cook on the
    // left (-837 + 900 = 63).
    EXPECT_EQ(play->getPosition(), (Vec2{1778, 221}));
    EXPECT_EQ(cook->getBoundingBox().origin, (Vec2{-837, -106}));

    h.advance(0.85f);
    EXPECT_EQ(play->getPosition(), (Vec2{1778, 221})) << "everything waits 0.9 s";
    // 1.95 s after launch, when the slides have ended.
    h.advance(1.1f);
    EXPECT_NEAR(play->getPositionX(), 878, 0.01f);
    EXPECT_NEAR(cook->getBoundingBox().origin.x, 63, 0.01f);
    EXPECT_GT(art->getPositionY(), 500.0f) << "the title hops as soon as it has dropped in";

    // Decorations hop in place, each within its first 1 to 3.6 s.
    float lowest = glass->getPositionY(), highest = lowest;
    // Sampled step by step, because a hop ends at the height where it began and a single later
    // reading could miss it.
    for (int i = 0; i < 120; ++i) {
        h.step();
        highest = std::max(highest, glass->getPositionY());
    }
    EXPECT_GT(highest, lowest + 20);
    EXPECT_NEAR(glass->getPositionX(), 105, 0.01f);

    // Then it breathes: back at 500 after its one-second hop, shrinking towards 0.95.
    EXPECT_NEAR(art->getPositionY(), 500, 0.01f);
    EXPECT_NEAR(art->getPositionX(), 752, 0.01f);
    EXPECT_LT(art->getScale(), 1.0f);
    EXPECT_GT(art->getScale(), 0.95f);
}

TEST_F(TitleTest, StackRipplesUpwardOnePlateAtATime) {
    launch();
    std::vector<Sprite*> items;
    for (int k = 1; k <= 7; ++k)
        items.push_back(picture("MS_Character_Item" + std::to_string(k) + ".png"));
    for (Sprite* s : items) ASSERT_NE(s, nullptr);
    // Resting heights must be read before time advances. Items are indexed from zero, so items[2]
    // is item 3, which starts at 0.12 s.
    float rest3 = items[2]->getPositionY(), rest7 = items[6]->getPositionY();

    // Item k rises from 0.04 k s on; item 1 squashes as item 2 starts.
    h.advance(0.2f);
    EXPECT_GT(items[2]->getPositionY(), rest3);
    EXPECT_EQ(items[6]->getPositionY(), rest7) << "item 7 starts at 0.28 s";
    EXPECT_LT(items[0]->getScaleX(), 1.0f);
    EXPECT_GT(items[0]->getScaleY(), 1.0f);
    h.advance(0.15f);
    EXPECT_GT(items[6]->getPositionY(), rest7);

    // Every plate is back at rest and rises again one cycle (2.98 s) later.
    h.advance(2.7f - 0.35f);
    EXPECT_NEAR(items[2]->getPositionY(), rest3, 0.01f);
    EXPECT_NEAR(items[6]->getPositionY(), rest7, 0.01f);
    // This brings the total to 3.18 s; item 3 starts its second rise at 2.98 + 0.12 = 3.10 s.
    h.advance(2.98f + 0.2f - 2.7f);
    EXPECT_GT(items[2]->getPositionY(), rest3);
}

TEST_F(TitleTest, FirstLaunchPointsAtPlayOnceAndNeverAgain) {
    launch();
    h.advance(1.85f);
    EXPECT_EQ(hand(), nullptr) << "the hand waits for play to arrive";
    // The flag is written only once the hand is shown, so leaving before that does not use up the
    // hint.
    EXPECT_FALSE(h.store().getBool("IsHandShow_MainScreen"));
    h.advance(0.1f);
    ASSERT_NE(hand(), nullptr);
    EXPECT_TRUE(harness::Harness::isShown(hand()));
    EXPECT_NEAR(hand()->getPositionX(), 878, 0.01f);
    EXPECT_EQ(hand()->getLocalZOrder(), 100);
    EXPECT_TRUE(h.store().getBool("IsHandShow_MainScreen"));

    h.reopenStore();  // the next launch
    launch();
    // Well past the 1.95 s at which the first launch already showed the hand.
    h.advance(3.0f);
    EXPECT_EQ(hand(), nullptr);
}

TEST_F(TitleTest, TwoQuickTapsOnPlayChangeTheSceneOnce) {
    MainScreen* title = launch();
    h.advance(2.5f);
    // Taken once, so both taps land on the same point whatever the button does after the first.
    Vec2 play = worldPosition(title->getPlayButton());
    h.audio().clear();
    h.tap(play);
    EXPECT_EQ(hand(), nullptr) << "play hides the hand";
    h.advance(0.3f);
    h.tap(play);
    EXPECT_EQ(h.playCount("Tap Button SFX.mp3"), 1);
    EXPECT_EQ(h.playCount("particle 1.mp3"), 1);

    // Collects each distinct scene seen while stepping; a second change would add a third entry.
    std::set<Scene*> scenes{h.scene()};
    for (int i = 0; i < 150; ++i) {
        h.step();
        scenes.insert(h.scene());
    }
    EXPECT_EQ(scenes.size(), 2u) << "the title and one truck selection";
    EXPECT_NE(h.find<TruckSelection>(), nullptr);
}

TEST_F(TitleTest, PlayCountsWhileStillSlidingIn) {
    MainScreen* title = launch();
    h.advance(1.2f);
    Sprite* play = title->getPlayButton();
    // Makes sure the tap below really meets a moving button, between the 0.9 s wait and its
    // arrival.
    ASSERT_GT(play->getPositionX(), 878.0f + 1) << "still on its way";
    h.tap(worldPosition(play));
    EXPECT_TRUE(title->isBusy());
    EXPECT_TRUE(h.played("particle 1.mp3"));
}

TEST_F(TitleTest, TapsElsewhereAndTheBackKeyDoNothing) {
    launch();
    h.advance(2.5f);
    h.audio().clear();
    h.clearLog();
    h.tap({200, 500});
    h.pressBack();
    EXPECT_TRUE(h.audio().played().empty());
    // The log line proves the tap was delivered, so the silence is not that of a lost touch.
    EXPECT_TRUE(h.logged("Vec2(200,500)"));
    // Leaves time for a delayed scene change to show itself.
    h.advance(1.5f);
    EXPECT_NE(h.find<MainScreen>(), nullptr);
}

// Stands outside the fixture because it needs a harness with its own frame size, and it goes
// through the application's launch instead of creating the scene directly.
TEST(TitleLaunchTest, LaunchOpensTheTitleCentredOnAWideScreen) {
    resetGlobals();
    harness::Harness h({.frameWidth = 2340, .frameHeight = 1080});
    ASSERT_TRUE(startApplication().applicationDidFinishLaunching());
    h.step();
    auto* title = h.find<MainScreen>();
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->getPositionX(), 125.33f, 0.01f);
    EXPECT_EQ(title->getPositionY(), 0.0f);
}
