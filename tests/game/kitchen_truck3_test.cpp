// Truck 3's dishes cooked, assembled, served and thrown away through taps on the play area:
// chhole and puri each a dish alone, salad only with puri, kachori toppings in any order each
// once, one mixer batch for every empty glass, food that burns as in every truck.
#include <string>
#include <vector>

#include "kitchen/Truck_3.h"
#include "kitchen_trucks_fixture.h"
#include "scene/particle_system.h"

namespace {

// Each assembly case is a list of steps giving a component, whether it is refused, and the plate's
// dish afterwards. The parameterised tests open their items, call start to build the scene, then
// pass put to assemble, which taps out the steps and ends by serving the plate or discarding it.
// The two remaining tests drive the mixer and the fryer directly and read the station state as
// time advances.
enum class Put { Chhole, Puri, Salad, Kachori, Dahi, Chutney, Pomegranate };
using Steps = Assembly<Put>;

// Overlay tag looked up by placed(), which accepts a glass only when that overlay's action step is
// 1.
constexpr int kJuice = 1017;

}  // namespace

class Truck3Test : public TruckKitchenTest {
protected:
    void SetUp() override { useTruck(3); }

    // Call before start. Of the dishes only 711 is opened, yet the cases also expect 710, 712, 713
    // and 714 on the plate while those stay at level -1.
    void openChholePuri() {
        open({{711, 1}, {667, 1}, {668, 1}, {669, 1}, {677, 1}, {678, 1}, {679, 1}});
    }
    void openKachori() { open({{702, 1}, {670, 1}, {671, 1}, {673, 1}, {674, 1}, {676, 1}}); }

    // Returns true when the component is refused, matching PutStep::refused. Cooked food goes
    // through fromUtensil, which cooks first unless the utensil is already ready; toppings are
    // tapped at their source, where the no-space sign is also looked for.
    bool put(Put what) {
        switch (what) {
            case Put::Chhole:
                return fromUtensil(Truck_3::RawChholeSource, Truck_3::ChholeMaker);
            case Put::Puri:
                return fromUtensil(Truck_3::RawPuriSource, Truck_3::PuriPan);
            case Put::Salad:
                return tapRefused(Truck_3::SaladSource, Truck_3::SaladSource);
            case Put::Kachori:
                return fromUtensil(Truck_3::RawKachoriSource, Truck_3::KachoriFryer);
            case Put::Dahi:
                return tapRefused(Truck_3::DahiSource, Truck_3::DahiSource);
            case Put::Chutney:
                return tapRefused(Truck_3::ChutneySource, Truck_3::ChutneySource);
            case Put::Pomegranate:
                return tapRefused(Truck_3::PomegranateSource, Truck_3::PomegranateSource);
        }
        return false;
    }
};

class ChholePuriAssembly : public Truck3Test, public ::testing::WithParamInterface<Steps> {};

TEST_P(ChholePuriAssembly, ChholeAndPuriAreDishesAloneAndSaladNeedsThePuri) {
    openChholePuri();
    start();
    // Put is named explicitly because a lambda cannot be deduced as std::function<bool(Put)>.
    assemble<Put>(Truck_3::ChholePuriPlate, GetParam().steps,
                  [this](Put what) { return put(what); });
}

// A dish of -1 means the plate holds no servable dish. ChholeSaladThenPuri goes 710, then -1
// although the salad is accepted, then 714, and a second chhole is refused without changing it.
// ChholeAndSaladWithoutPuri ends at -1, so assemble expects the serve to be refused and the plate
// thrown away.
INSTANTIATE_TEST_SUITE_P(
    Orders, ChholePuriAssembly,
    ::testing::Values(
        Steps{"ChholeAlone", {{Put::Salad, true, -1}, {Put::Chhole, false, 710}}},
        Steps{"PuriAlone", {{Put::Puri, false, 711}}},
        Steps{"ChholeThenPuri", {{Put::Chhole, false, 710}, {Put::Puri, false, 712}}},
        // Chhole with salad is no dish until the puri comes.
        Steps{"ChholeAndSaladWithoutPuri",
              {{Put::Chhole, false, 710}, {Put::Salad, false, -1}, {Put::Salad, true, -1}}},
        Steps{"ChholeSaladThenPuri",
              {{Put::Chhole, false, 710},
               {Put::Salad, false, -1},
               {Put::Puri, false, 714},
               {Put::Chhole, true, 714}}},
        Steps{"PuriSaladThenChhole",
              {{Put::Puri, false, 711},
               {Put::Salad, false, 713},
               {Put::Puri, true, 713},
               {Put::Chhole, false, 714}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A separate fixture, because gtest runs every TEST_P of a fixture with all values instantiated
// for it.
class KachoriAssembly : public Truck3Test, public ::testing::WithParamInterface<Steps> {};

TEST_P(KachoriAssembly, TakesItsToppingsInAnyOrderEachOnce) {
    openKachori();
    start();
    assemble<Put>(Truck_3::KachoriPlate, GetParam().steps, [this](Put what) { return put(what); });
}

// The dish depends on which toppings are present, not their order: dahi and chutney give 706
// either way round, and all three give 709 by way of 703 and 706 or of 705 and 708.
INSTANTIATE_TEST_SUITE_P(
    Orders, KachoriAssembly,
    ::testing::Values(
        // Nothing before the kachori, which goes only onto an empty plate.
        Steps{"DahiChutneyPomegranate",
              {{Put::Dahi, true, -1},
               {Put::Kachori, false, 702},
               {Put::Kachori, true, 702},
               {Put::Dahi, false, 703},
               {Put::Dahi, true, 703},
               {Put::Chutney, false, 706},
               {Put::Chutney, true, 706},
               {Put::Pomegranate, false, 709},
               {Put::Pomegranate, true, 709}}},
        Steps{"PomegranateChutneyDahi",
              {{Put::Kachori, false, 702},
               {Put::Pomegranate, false, 705},
               {Put::Chutney, false, 708},
               {Put::Dahi, false, 709}}},
        Steps{"ChutneyPomegranate",
              {{Put::Kachori, false, 702},
               {Put::Chutney, false, 704},
               {Put::Pomegranate, false, 708}}},
        Steps{
            "PomegranateDahi",
            {{Put::Kachori, false, 702}, {Put::Pomegranate, false, 705}, {Put::Dahi, false, 707}}},
        Steps{"ChutneyDahi",
              {{Put::Kachori, false, 702}, {Put::Chutney, false, 704}, {Put::Dahi, false, 706}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Truck3Test, OneMixerBatchFillsEveryEmptyOpenGlass) {
    open({{701, 1}, {666, 1}, {672, 3}});
    start();
    ZimoSprite* mixer = station(Truck_3::JuiceMixer);
    const int glasses[3] = {Truck_3::JuiceGlass, Truck_3::JuiceGlass + 1, Truck_3::JuiceGlass + 2};

    // No tap comes before this: the mixer must start by itself while glasses are empty.
    EXPECT_TRUE(mixer->getIsBusy());
    EXPECT_TRUE(h.played("RiceBoilSound.mp3"));
    for (int g : glasses) EXPECT_FALSE(station(g)->isVisible()) << g;
    ASSERT_TRUE(h.advanceUntil([&] { return !mixer->getIsBusy(); }, 60.0f));
    h.advance(0.5f);
    for (int g : glasses) {
        EXPECT_TRUE(station(g)->isVisible()) << g;
        EXPECT_EQ(station(g)->getReceipe(), 701) << g;
    }

    // A double tap on a full glass serves it; the next batch fills only the emptied glass.
    doubleTap(glasses[1]);
    // Exactly one entry, so the second tap of the pair must not serve again.
    EXPECT_EQ(controller->servedReceipes(), (std::vector<int>{701}));
    EXPECT_FALSE(h.played("Dustbin.mp3"));
    EXPECT_FALSE(station(glasses[1])->isVisible());
    EXPECT_TRUE(mixer->getIsBusy());
    ASSERT_TRUE(h.advanceUntil([&] { return !mixer->getIsBusy(); }, 60.0f));
    h.advance(0.5f);
    for (int g : glasses) {
        EXPECT_TRUE(station(g)->isVisible()) << g;
        EXPECT_TRUE(placed(station(g), kJuice)) << g;
    }
}

TEST_F(Truck3Test, FriedFoodBurnsInFullTimeAndADoubleTapThrowsItAway) {
    openKachori();
    // Set after useTruck, which writes its own goals, and before start.
    LevelGoalType = {0, 3, 7};
    start();
    ZimoSprite* fryer = station(Truck_3::KachoriFryer);
    const float cookTime = static_cast<float>(getItemPatience(3, 670));
    const float burnTime = static_cast<float>(getItemBurnTime(3, 670));

    tap(Truck_3::RawKachoriSource);
    EXPECT_TRUE(fryer->getIsBusy());
    // No tutorial in this truck: the kachori takes its whole cooking time.
    h.advance(cookTime - 1.0f);
    // The tap already used half a second, so a cooking time of 5 is checked at about 4.5 here and
    // at 5.5 below.
    EXPECT_FALSE(fryer->getIsReady());
    h.advance(1.0f);
    EXPECT_TRUE(fryer->getIsReady());
    h.advance(burnTime);
    EXPECT_TRUE(fryer->getIsBurn());
    auto* smoke = dynamic_cast<stove::ParticleSystem*>(fryer->getChildByTag(KitchenTag::BurnSmoke));
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isActive());
    EXPECT_EQ(controller->specialTargetFails.size(), 1u);

    // Burnt food goes nowhere but the dustbin.
    EXPECT_TRUE(tapRefused(Truck_3::KachoriFryer, Truck_3::KachoriFryer));
    // Still zero, so the burnt kachori never reached the plate.
    EXPECT_EQ(station(Truck_3::KachoriPlate)->getActionStep(), 0);
    doubleTap(Truck_3::KachoriFryer);
    EXPECT_TRUE(h.played("Dustbin.mp3"));
    EXPECT_FALSE(fryer->getIsBurn());
    EXPECT_FALSE(fryer->getIsReady());
}
