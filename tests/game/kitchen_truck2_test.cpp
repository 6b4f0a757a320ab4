// Truck 2's dishes cooked, assembled, served and thrown away through taps on the play area: the
// burger's bun-first rule and its toppings, the pizza's cheese rule, one pot of soup for every
// plate, one coffee batch for every hidden cup, the ovens' doors.
#include <string>
#include <vector>

#include "kitchen/Truck_2.h"
#include "kitchen_trucks_fixture.h"
#include "scene/sprite.h"

namespace {

enum class Put { Bun, Tikki, Cheese, Tomato, Vegetables, Base, PizzaCheese, Olive, Capsicum };
using Steps = Assembly<Put>;

// Overlay tags of the components on truck 2's holders.
constexpr int kTikki = 1010, kBun = 1011, kSoup = 1021, kCoffee = 1019;

}  // namespace

class Truck2Test : public TruckKitchenTest {
protected:
    void SetUp() override { useTruck(2); }

    // Burger with one griller and one plate, every topping open.
    void openBurger() { open({{702, 1}, {669, 1}, {670, 1}, {675, 1}, {676, 1}, {677, 1}}); }
    // Pizza with one oven and one plate, every topping open.
    void openPizza() { open({{706, 1}, {667, 1}, {668, 1}, {679, 1}, {680, 1}, {681, 1}}); }

    // Puts one component on as the step says (food from the griller or oven is cooked first,
    // unless the utensil still holds some); whether it was refused.
    bool put(Put what) {
        switch (what) {
            case Put::Bun:
                return tapRefused(Truck_2::BunSource, Truck_2::BunSource);
            case Put::Tikki:
                return fromUtensil(Truck_2::RawTikkiSource, Truck_2::Griller);
            case Put::Cheese:
                return tapRefused(Truck_2::BurgerCheese, Truck_2::BurgerCheese);
            case Put::Tomato:
                return tapRefused(Truck_2::TomatoSource, Truck_2::TomatoSource);
            case Put::Vegetables:
                return tapRefused(Truck_2::VegetableSource, Truck_2::VegetableSource);
            case Put::Base:
                return fromUtensil(Truck_2::RawPizzaBase, Truck_2::Oven);
            case Put::PizzaCheese:
                return tapRefused(Truck_2::PizzaCheese, Truck_2::PizzaCheese);
            case Put::Olive:
                return tapRefused(Truck_2::OliveSource, Truck_2::OliveSource);
            case Put::Capsicum:
                return tapRefused(Truck_2::CapsicumSource, Truck_2::CapsicumSource);
        }
        return false;
    }

    // Sprites of the play layer showing `texture`.
    std::vector<stove::Sprite*> showing(const std::string& texture) const {
        std::vector<stove::Sprite*> out;
        for (stove::Node* child : kitchen->getPlayLayer()->getChildren())
            if (auto* s = dynamic_cast<stove::Sprite*>(child); s && s->getTextureName() == texture)
                out.push_back(s);
        return out;
    }
};

class BurgerAssembly : public Truck2Test, public ::testing::WithParamInterface<Steps> {};

TEST_P(BurgerAssembly, FollowsTheBunFirstRuleAndItsToppingSets) {
    openBurger();
    start();
    assemble<Put>(Truck_2::BurgerPlate, GetParam().steps, [this](Put what) { return put(what); });
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BurgerAssembly,
    ::testing::Values(
        // The tikki is refused on an empty plate and on a plate that has one; toppings wait for
        // the tikki.
        Steps{"BunFirstThenCheeseAndTomato",
              {{Put::Tikki, true, -1},
               {Put::Cheese, true, -1},
               {Put::Bun, false, -1},
               {Put::Bun, true, -1},
               {Put::Tomato, true, -1},
               {Put::Tikki, false, 702},
               {Put::Tikki, true, 702},
               {Put::Cheese, false, 703},
               {Put::Cheese, true, 703},
               {Put::Tomato, false, 704}}},
        // Tomato or vegetables before the cheese: no dish until the cheese comes.
        Steps{"TomatoBeforeCheese",
              {{Put::Bun, false, -1},
               {Put::Tikki, false, 702},
               {Put::Tomato, false, -1},
               {Put::Cheese, false, 704}}},
        Steps{"VegetablesBeforeCheese",
              {{Put::Bun, false, -1},
               {Put::Tikki, false, 702},
               {Put::Vegetables, false, -1},
               {Put::Cheese, false, 705},
               {Put::Vegetables, true, 705}}},
        Steps{"VegetablesWithoutCheese",
              {{Put::Bun, false, -1}, {Put::Tikki, false, 702}, {Put::Vegetables, false, -1}}},
        // Tomato and vegetables together never make a dish, with or without the cheese.
        Steps{"TomatoAndVegetables",
              {{Put::Bun, false, -1},
               {Put::Tikki, false, 702},
               {Put::Cheese, false, 703},
               {Put::Tomato, false, 704},
               {Put::Vegetables, false, -1}}},
        Steps{"TomatoAndVegetablesBeforeCheese",
              {{Put::Bun, false, -1},
               {Put::Tikki, false, 702},
               {Put::Tomato, false, -1},
               {Put::Vegetables, false, -1},
               {Put::Cheese, false, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

class PizzaAssembly : public Truck2Test, public ::testing::WithParamInterface<Steps> {};

TEST_P(PizzaAssembly, NeedsTheCheeseUnderItsToppings) {
    openPizza();
    start();
    assemble<Put>(Truck_2::PizzaPlate, GetParam().steps, [this](Put what) { return put(what); });
}

INSTANTIATE_TEST_SUITE_P(
    Orders, PizzaAssembly,
    ::testing::Values(
        // Nothing goes on an empty plate but the base, and the base only on an empty plate.
        Steps{"CheeseThenOlive",
              {{Put::PizzaCheese, true, -1},
               {Put::Olive, true, -1},
               {Put::Base, false, 706},
               {Put::Base, true, 706},
               {Put::PizzaCheese, false, 707},
               {Put::PizzaCheese, true, 707},
               {Put::Olive, false, 709},
               {Put::Olive, true, 709}}},
        Steps{
            "CapsicumBeforeCheese",
            {{Put::Base, false, 706}, {Put::Capsicum, false, -1}, {Put::PizzaCheese, false, 708}}},
        Steps{"OliveWithoutCheese", {{Put::Base, false, 706}, {Put::Olive, false, -1}}},
        Steps{"BothToppings",
              {{Put::Base, false, 706},
               {Put::PizzaCheese, false, 707},
               {Put::Capsicum, false, 708},
               {Put::Olive, false, -1}}},
        Steps{"BothToppingsWithoutCheese",
              {{Put::Base, false, 706}, {Put::Olive, false, -1}, {Put::Capsicum, false, -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Truck2Test, OnePotOfSoupFillsEveryOpenPlateAndAServedPlateWaitsForTheNext) {
    open({{710, 1}, {671, 1}, {682, 3}});
    start();
    ZimoSprite* pot = station(Truck_2::SoupPot);
    const int plates[3] = {Truck_2::SoupPlate, Truck_2::SoupPlate + 1, Truck_2::SoupPlate + 2};

    // A fresh play area shows the open plates empty; an empty plate serves nothing.
    for (int p : plates) {
        EXPECT_TRUE(station(p)->isVisible()) << p;
        EXPECT_EQ(station(p)->getReceipe(), -1) << p;
    }
    EXPECT_TRUE(tapRefused(plates[2], plates[2]));

    // The pot starts with a tap on it; a tap while it cooks is ignored without a sign.
    tap(Truck_2::SoupPot);
    EXPECT_TRUE(pot->getIsBusy());
    EXPECT_TRUE(h.played("RiceBoilSound.mp3"));
    EXPECT_FALSE(tapRefused(Truck_2::SoupPot, Truck_2::SoupPot));
    EXPECT_TRUE(pot->getIsBusy());
    ASSERT_TRUE(h.advanceUntil([&] { return !pot->getIsBusy(); }, 60.0f));
    for (int p : plates) {
        EXPECT_EQ(station(p)->getReceipe(), 710) << p;
        EXPECT_TRUE(placed(station(p), kSoup)) << p;
    }

    // A served plate is hidden until the next pot; the others keep their soup.
    EXPECT_FALSE(tapRefused(plates[0], plates[0]));
    EXPECT_EQ(controller->servedReceipes(), (std::vector<int>{710}));
    EXPECT_FALSE(station(plates[0])->isVisible());
    // A double tap on a full plate serves it: its action step stays 0, so nothing is thrown away.
    doubleTap(plates[1]);
    EXPECT_EQ(controller->servedReceipes(), (std::vector<int>{710, 710}));
    EXPECT_FALSE(h.played("Dustbin.mp3"));
    EXPECT_FALSE(station(plates[1])->isVisible());
    EXPECT_TRUE(station(plates[2])->isVisible());
    h.advance(30.0f);
    EXPECT_FALSE(station(plates[0])->isVisible());

    tap(Truck_2::SoupPot);
    ASSERT_TRUE(h.advanceUntil([&] { return !pot->getIsBusy(); }, 60.0f));
    for (int p : plates) {
        EXPECT_TRUE(station(p)->isVisible()) << p;
        EXPECT_EQ(station(p)->getReceipe(), 710) << p;
    }
}

TEST_F(Truck2Test, OneCoffeeBatchFillsEveryHiddenOpenCup) {
    open({{701, 1}, {666, 1}, {672, 3}});
    start();
    ZimoSprite* machine = station(Truck_2::CoffeeMachine);
    const int cups[3] = {Truck_2::CoffeeCup, Truck_2::CoffeeCup + 1, Truck_2::CoffeeCup + 2};

    // The first batch starts with the play area; the cups wait hidden for it.
    EXPECT_TRUE(machine->getIsBusy());
    EXPECT_TRUE(h.played("DrinkPour.mp3"));
    for (int c : cups) EXPECT_FALSE(station(c)->isVisible()) << c;
    ASSERT_TRUE(h.advanceUntil([&] { return !machine->getIsBusy(); }, 60.0f));
    h.advance(0.5f);
    for (int c : cups) {
        EXPECT_TRUE(station(c)->isVisible()) << c;
        EXPECT_EQ(station(c)->getReceipe(), 701) << c;
    }

    // Served cups hide and the machine pours again: one batch refills both, the third cup
    // keeps its coffee.
    tap(cups[0]);
    EXPECT_TRUE(machine->getIsBusy());
    tap(cups[1]);
    EXPECT_EQ(controller->servedReceipes(), (std::vector<int>{701, 701}));
    EXPECT_FALSE(station(cups[0])->isVisible());
    EXPECT_FALSE(station(cups[1])->isVisible());
    ASSERT_TRUE(h.advanceUntil([&] { return !machine->getIsBusy(); }, 60.0f));
    h.advance(0.5f);
    for (int c : cups) {
        EXPECT_TRUE(station(c)->isVisible()) << c;
        EXPECT_TRUE(placed(station(c), kCoffee)) << c;
        EXPECT_EQ(station(c)->getReceipe(), 701) << c;
    }
    EXPECT_FALSE(machine->getIsBusy());
}

TEST_F(Truck2Test, AnOvensDoorAndGlowFollowItsBakingAndALockedOvenStaysShut) {
    openPizza();
    start();
    ZimoSprite* oven = station(Truck_2::Oven);
    ASSERT_EQ(showing("T2_Pizza_OvenDoor_1_2.png").size(), 1u);
    // The second and third ovens are locked: their doors are closed for good, with a lock.
    EXPECT_EQ(showing("T2_Pizza_OvenDoor_2_1.png").size(), 1u);
    EXPECT_EQ(showing("T2_Pizza_OvenDoor_3_1.png").size(), 1u);
    EXPECT_EQ(showing("T2_Pizza_OvenDoor_2_3.png").size(), 1u);
    EXPECT_EQ(showing("T2_Pizza_OvenDoor_1_3.png").size(), 0u);
    stove::Sprite* door = showing("T2_Pizza_OvenDoor_1_2.png")[0];
    stove::Sprite* glow = showing("T2_Pizza_OvenDoorYellow1.png")[0];
    EXPECT_EQ(glow->getOpacity(), 0);

    tap(Truck_2::RawPizzaBase);
    EXPECT_TRUE(oven->getIsBusy());
    EXPECT_TRUE(h.played("oven on off.mp3"));
    EXPECT_TRUE(h.played("FrySound.mp3"));
    EXPECT_EQ(door->getTextureName(), "T2_Pizza_OvenDoor_1_1.png");
    // The glow pulses between 100 and 180 while the pizza bakes.
    h.advance(0.7f);
    EXPECT_GE(glow->getOpacity(), 100);
    EXPECT_LE(glow->getOpacity(), 180);
    EXPECT_GT(glow->getNumberOfRunningActions(), 0);

    ASSERT_TRUE(h.advanceUntil([&] { return oven->getIsReady(); }, 60.0f));
    EXPECT_EQ(door->getTextureName(), "T2_Pizza_OvenDoor_1_2.png");
    EXPECT_EQ(glow->getOpacity(), 0);
    EXPECT_EQ(glow->getNumberOfRunningActions(), 0);
}

TEST_F(Truck2Test, GrillerCoversAndTheTrayFollowWhatIsOpen) {
    // One griller, the tomato open and the vegetables not.
    open({{702, 1}, {669, 1}, {670, 1}, {676, 1}});
    start();
    // Covers over the second and third grillers; none over the first, whose number is the
    // front rail's.
    EXPECT_EQ(showing("T2_Burger_GrillerBase8.png").size(), 1u);
    EXPECT_EQ(showing("T2_Burger_GrillerBase9.png").size(), 1u);
    EXPECT_EQ(showing("T2_Burger_GrillerBase7.png").size(), 1u);
    EXPECT_EQ(showing("T2_Burger_VegiBase.png").size(), 1u);
    EXPECT_EQ(showing("T2_Burger_VegiBaseUp.png").size(), 1u);
    EXPECT_FALSE(station(Truck_2::VegetableSource)->isVisible());
    EXPECT_TRUE(station(Truck_2::TomatoSource)->isVisible());

    // The griller sizzles its tikki: the raw one stays whole for the first half of the cooking.
    ZimoSprite* griller = station(Truck_2::Griller);
    tap(Truck_2::RawTikkiSource);
    ZimoSprite* raw = nullptr;
    for (stove::Node* child : griller->getChildren())
        if (child->getTag() == KitchenTag::Raw) raw = dynamic_cast<ZimoSprite*>(child);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->getOpacity(), 255);
    EXPECT_NE(raw->getScaleX(), 1.0f);
    ASSERT_TRUE(h.advanceUntil([&] { return griller->getIsReady(); }, 60.0f));
    // Ready, it goes only into a bun.
    EXPECT_TRUE(tapRefused(Truck_2::Griller, Truck_2::Griller));
    tap(Truck_2::BunSource);
    EXPECT_FALSE(tapRefused(Truck_2::Griller, Truck_2::Griller));
    EXPECT_TRUE(placed(station(Truck_2::BurgerPlate), kBun));
    EXPECT_TRUE(placed(station(Truck_2::BurgerPlate), kTikki));
}
