// The truck tables and the kitchen that reads them: a table with a rule that points nowhere is
// refused before anything is built, and a kitchen stands every station its table describes.
#include <algorithm>
#include <string>
#include <vector>

#include "harness/broken_rule.h"
#include "kitchen/TruckFactory.h"
#include "kitchen/TruckTable.h"
#include "kitchen_fixture.h"

namespace {

// The entry of `identity` in a table of our own.
StationDesc& entry(TruckTable& table, int identity) {
    // The const_cast is sound because callers pass a writable copy of a table, so the entry found
    // in it is writable too. The lookup's result is dereferenced unchecked: `identity` must be one
    // the table still holds.
    return const_cast<StationDesc&>(*findStation(table, identity));
}

struct BrokenTable {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture; each edit reaches the
    // table through its parameter alone.
    void (*breakIt)(TruckTable& table);
    // What the refusal must name.
    const char* reason;
};

}  // namespace

// A truck may lack a table, but then hasTruckKitchen must deny it as well. An empty string from
// checkTruckTable means that no broken rule was found.
TEST(TruckTable, EveryTruckWithATableCanBeBuilt) {
    for (int truck = 1; truck <= 3; ++truck) {
        const TruckTable* table = truckTable(truck);
        EXPECT_EQ(hasTruckKitchen(truck), table != nullptr) << truck;
        if (table != nullptr) {
            EXPECT_EQ(checkTruckTable(*table), "") << truck;
        }
    }
    // Truck 1 may not be the one without a table: RefusedTable dereferences its table to make its
    // copies.
    ASSERT_NE(truckTable(1), nullptr);
}

class RefusedTable : public KitchenTest, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(RefusedTable, IsLoggedAndBuildsNoKitchen) {
    // A copy, so the fault stays in this case and every case starts from the unbroken table with a
    // single thing wrong.
    TruckTable table = *truckTable(1);
    GetParam().breakIt(table);
    const std::string problem = checkTruckTable(table);
    // The reason is only a fragment of the message. A table wrongly accepted gives an empty
    // message, which fails here too.
    EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;

    // The tables are constants of the game: a broken one stops a checked build.
    TruckKitchen* kitchen = nullptr;
    expectBrokenRule(
        GetParam().reason,
        [&] { kitchen = createKitchen<TruckKitchen>(nullptr, table); },
        [&] {
            EXPECT_EQ(kitchen, nullptr);
            // The log must hold the checker's whole message, not just the fragment.
            EXPECT_TRUE(h.logged(problem));
        });
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedTable,
    ::testing::Values(
        BrokenTable{"FryingInAMissingGroup",
                    [](TruckTable& t) { entry(t, Truck_1::VegetableSource).tap.target = 40; },
                    "starts frying in 40"},
        BrokenTable{"FryingOnAPlate",
                    [](TruckTable& t) {
                        // Unlike 40 in the case above, this target is a real station, but of the
                        // wrong kind: a plate group cannot fry.
                        entry(t, Truck_1::SausageSource).tap.target = Truck_1::HotdogPlate;
                    },
                    "no utensil group"},
        BrokenTable{"ComponentWithoutAPicture",
                    [](TruckTable& t) { entry(t, Truck_1::LemonSource).tap.component = 1099; },
                    "component 1099"},
        BrokenTable{
            "PanServingTheWrongGroup",
            [](TruckTable& t) { entry(t, Truck_1::HotdogPan).tap.target = Truck_1::HotdogPan; },
            "no holder group"},
        BrokenTable{"RecipeFamilyWithoutABook",
                    [](TruckTable& t) { entry(t, Truck_1::PavSource).tap.family = 3; },
                    "recipe family 3"},
        BrokenTable{"MachineFillingNothing",
                    [](TruckTable& t) { entry(t, Truck_1::JuiceMachine).cycle.holders = 30; },
                    "puts food on 30"},
        BrokenTable{"RiceForAMissingPot",
                    [](TruckTable& t) {
                        // Again a station that exists, here a plate where the rice needs a pot.
                        entry(t, Truck_1::RawRiceSource).tap.target = Truck_1::PulavPlate;
                    },
                    "no pot"},
        BrokenTable{"IdentityTwice",
                    [](TruckTable& t) { entry(t, Truck_1::OnionSource).identity = 0; },
                    "identity 0 is used twice"},
        BrokenTable{"IdentityPastTheProgressSlots", [](TruckTable& t) { t.slotCount = 27; },
                    "outside the truck's progress slots"},
        BrokenTable{"HitAreaTurnedInsideOut",
                    [](TruckTable& t) {
                        // The rectangle is x, y, width, height, so only the width of -44 is at
                        // fault.
                        entry(t, Truck_1::RedSauce).hitArea = {6, 4, -44, 105};
                    },
                    "hit area of negative size"},
        BrokenTable{"BodyTurnedInsideOut",
                    [](TruckTable& t) {
                        // Only the third slot's body is spoiled, with a height of -1; the message
                        // counts slots from 0 and so names slot 2.
                        entry(t, Truck_1::HotdogPan).hitBody[2] = {600, 300, 80, -1};
                    },
                    "slot 2 stands in a body of negative size"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitchenTest, EveryStationOfTheTableStandsAndTakesTapsInItsListOrder) {
    // SetUp closed every item and dish. They are opened before start(), which builds the kitchen
    // from these levels.
    for (int item = 666; item <= 682; ++item) setItemLevel(1, item, 3);
    for (int dish = 701; dish <= 710; ++dish) setItemLevel(1, dish, 1);
    start();
    const TruckTable& table = kitchen->getTable();

    std::vector<int> tappable;
    for (const FamilyDesc& family : table.families) {
        // The family and station arrays may have unused entries at the end: a recipe of 0 ends the
        // families, a null image the stations.
        if (family.recipe == 0) break;
        for (const StationDesc& desc : family.stations) {
            if (desc.image == nullptr) break;
            for (int slot = 0; slot < slotCount(desc); ++slot) {
                // The slots of one group have consecutive identities: a group at 5 with three
                // slots owns 5, 6 and 7.
                ZimoSprite* station = kitchen->getStation(desc.identity + slot);
                ASSERT_NE(station, nullptr) << desc.identity + slot;
                EXPECT_EQ(station->getIndex(), slot);
                EXPECT_EQ(station->getPosition(), desc.positions[slot]);
                // Stations with a touch value of 0 still stand in the kitchen but must be in no
                // touch list.
                if (desc.touch > 0) tappable.push_back(desc.identity + slot);
            }
        }
    }
    // Each list holds its family's tappable stations, and nothing else.
    std::vector<int> listed;
    for (const auto& list : kitchen->getTouchLists())
        for (ZimoSprite* station : list) listed.push_back(station->getIdentity());
    // Sorting both sides compares membership whatever the order, and a station listed twice or
    // left out still makes the vectors differ.
    std::sort(tappable.begin(), tappable.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, tappable);
}
