// The station sprite: its values, and a factory that never hands out a blank picture.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "screenkit/ZimoSprite.h"

// Checks the values a station sprite holds and the cases in which its factory refuses to make one.
// One sprite goes from its starting values through setAll and then resetAll, which takes no index
// or identity, so those two must survive it. The harness comes first in both tests, before any
// sprite is created.
TEST(ZimoSprite, StartsEmptyAndResetKeepsItsPlace) {
    harness::Harness h;
    ZimoSprite* plate = ZimoSprite::create("T1_PavBhaji_Plate1.png");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getContentSize(), (stove::Size{130, 86}));
    EXPECT_EQ(plate->getReceipe(), -1);
    EXPECT_EQ(plate->getActionStep(), 0);
    EXPECT_FALSE(plate->getIsBusy());
    EXPECT_FALSE(plate->getIsBurn());
    EXPECT_FALSE(plate->getIsReady());

    // Index and identity first, then busy, burn, ready, then action step and recipe.
    plate->setAll(2, 4, true, false, true, 3, 705);
    EXPECT_EQ(plate->getIndex(), 2);
    EXPECT_EQ(plate->getIdentity(), 4);
    EXPECT_TRUE(plate->getIsBusy());
    EXPECT_FALSE(plate->getIsBurn());
    EXPECT_TRUE(plate->getIsReady());
    EXPECT_EQ(plate->getActionStep(), 3);
    EXPECT_EQ(plate->getReceipe(), 705);

    // Busy, burn, ready, action step, recipe: setAll's order without the leading two, so 2 and 4
    // stay.
    plate->resetAll(false, false, false, 0, -1);
    EXPECT_EQ(plate->getIndex(), 2);
    EXPECT_EQ(plate->getIdentity(), 4);
    EXPECT_FALSE(plate->getIsBusy());
    EXPECT_FALSE(plate->getIsReady());
    EXPECT_EQ(plate->getActionStep(), 0);
    EXPECT_EQ(plate->getReceipe(), -1);

    ZimoSprite* empty = ZimoSprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getReceipe(), -1);
}

TEST(ZimoSprite, NoSpriteForAnEmptyOrMissingPicture) {
    harness::Harness h;
    EXPECT_EQ(ZimoSprite::create(""), nullptr);
    // The cast gives the null a definite const char* type for choosing among create's overloads.
    EXPECT_EQ(ZimoSprite::create(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(ZimoSprite::create("T1_NoSuchPicture.png"), nullptr);
    // Runs a frame after the three refusals, so that trouble left behind by them can still show up
    // inside this test.
    h.step();
}
