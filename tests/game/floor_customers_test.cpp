// Customer figures: the order in which they are called in, their walk to and from the counter,
// and the face that follows the mood at each blink.
#include <gtest/gtest.h>

#include "state/Globals.h"
#include "floor/Customer.h"
#include "floor/CustomerLayer.h"
#include "floor/FloorTags.h"
#include "harness/harness.h"
#include "screenkit/ZimoSprite.h"
#include "scene/scene.h"

namespace {

class CustomersTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        stove::Scene* scene = stove::Scene::create();
        layer = CustomerLayer::create();
        scene->addChild(layer);
        h.run(scene);
    }

    int orderAt(int k) const { return layer->getCharacterOrder()[static_cast<size_t>(k)]; }

    harness::Harness h;
    CustomerLayer* layer = nullptr;
};

}  // namespace

TEST_F(CustomersTest, NextCustomerSearchesFromTheCursorToTheEndOnly) {
    for (int place = 0; place < 4; ++place) {
        int figure = layer->getNextCustomer();
        ASSERT_EQ(figure, orderAt(place));
        layer->CreateCustomer(figure, place, 1.0f);
    }
    EXPECT_EQ(layer->getCursor(), 3);
    for (int place = 0; place < 3; ++place) layer->CustomeOut(place);
    h.advance(5);
    layer->CreateCustomer(orderAt(4), 0, 1.0f);
    layer->CreateCustomer(orderAt(5), 1, 1.0f);
    // Positions 3 to 5 are busy; the idle figures before the cursor are not looked at.
    EXPECT_EQ(layer->getNextCustomer(), -1);
    EXPECT_EQ(layer->getCursor(), 3);

    // A second send-off for the same place finds nobody there any more.
    layer->CustomeOut(1);
    layer->CustomeOut(1);
    EXPECT_TRUE(layer->getCustomer(orderAt(4))->isActive());
    h.advance(5);
    // A figure chosen from the last position puts the cursor back to the start.
    EXPECT_EQ(layer->getNextCustomer(), orderAt(5));
    EXPECT_EQ(layer->getCursor(), 0);
}

TEST_F(CustomersTest, WalksInToItsPlaceAndOffToThePark) {
    int figure = layer->getNextCustomer();
    Customer* c = layer->getCustomer(figure);
    // Place 0 is 2.22 s away at the walking pace.
    float walk = (CustomerPosi[0].x + 500) * 4 / (CustomerPosi[2].x + 500);
    layer->CreateCustomer(figure, 0, walk);
    h.advance(walk - 0.1f);
    EXPECT_TRUE(c->isWalking());
    EXPECT_LT(c->getPositionX(), CustomerPosi[0].x);
    h.advance(0.2f);
    EXPECT_FALSE(c->isWalking());
    EXPECT_EQ(c->getPosition(), CustomerPosi[0]);
    EXPECT_EQ(c->getLocalZOrder(), 5);

    layer->CustomeOut(0);
    EXPECT_FALSE(c->isActive());
    EXPECT_TRUE(c->isWalking());
    h.advance(3.6f);
    EXPECT_FALSE(c->isWalking());
    EXPECT_EQ(c->getPosition(), stove::Vec2(kCustomerParkX, kCustomerParkY));
}

TEST_F(CustomersTest, FaceFollowsTheMoodAtTheNextBlink) {
    // A figure that never had an order keeps its normal face through its blinks.
    Customer* idle = layer->getCustomer(orderAt(1));
    std::string normal = idle->getFigure()->getTextureName();
    bool changed = false;
    for (int i = 0; i < 240; ++i) {
        h.step();
        changed |= idle->getFigure()->getTextureName() != normal;
    }
    EXPECT_FALSE(changed);

    int figure = layer->getNextCustomer();
    Customer* c = layer->getCustomer(figure);
    layer->CreateCustomer(figure, 2, 1.0f);
    auto texture = [&] { return c->getFigure()->getTextureName(); };
    ASSERT_TRUE(h.advanceUntil([&] { return texture().find("NormalEB") != std::string::npos; }, 3));
    layer->ChangeMood(2, Mood::Angry);
    h.advance(0.12f);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Character%d_Angry.png", figure + 1);
    EXPECT_EQ(texture(), expected);
}
