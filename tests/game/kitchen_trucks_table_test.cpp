// Every truck's kitchen stands as its table describes it, with every picture the table names:
// each station at its place with all its overlay layers and particles, each counter picture, and
// touch lists holding exactly the tappable stations.
#include <algorithm>
#include <vector>

#include "kitchen/TruckTable.h"
#include "kitchen_trucks_fixture.h"
#include "scene/particle_system.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"

class EveryTruck : public TruckKitchenTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryTruck, StandsEveryStationOfItsTableWithEveryPicture) {
    useTruck(GetParam());
    for (int item = 666; item <= 682; ++item) setItemLevel(GetParam(), item, 3);
    for (int dish = 701; dish <= 714; ++dish) setItemLevel(GetParam(), dish, 1);
    start();
    const TruckTable& table = kitchen->getTable();
    ASSERT_EQ(table.truck, GetParam());

    std::vector<int> tappable;
    size_t pictures = 0;
    auto countPictures = [&](const PictureDesc& p) {
        pictures += (p.first != 0 || p.last != 0) ? static_cast<size_t>(p.last - p.first + 1) : 1;
    };
    for (const PictureDesc& p : table.counter) {
        if (p.image == nullptr) break;
        countPictures(p);
    }
    for (const FamilyDesc& family : table.families) {
        if (family.recipe == 0) break;
        for (const PictureDesc& p : family.pictures) {
            if (p.image == nullptr) break;
            // Covers of locked slots stand only while the slot is locked: none at level 3.
            if (p.lockedItem == 0) countPictures(p);
        }
        for (const StationDesc& desc : family.stations) {
            if (desc.image == nullptr) break;
            size_t particles = 0;
            while (particles < 4 && desc.particles[particles].plist != nullptr) ++particles;
            for (int slot = 0; slot < slotCount(desc); ++slot) {
                ZimoSprite* s = kitchen->getStation(desc.identity + slot);
                ASSERT_NE(s, nullptr) << desc.image;
                EXPECT_EQ(s->getIndex(), slot);
                EXPECT_EQ(s->getPosition(), desc.positions[slot]) << desc.image;
                EXPECT_EQ(s->getOpacity(), 255) << desc.image;
                size_t overlays = 0, systems = 0;
                for (stove::Node* child : s->getChildren()) {
                    if (dynamic_cast<stove::ParticleSystem*>(child))
                        ++systems;
                    else if (dynamic_cast<ZimoSprite*>(child))
                        ++overlays;
                }
                const size_t layers =
                    desc.overlays.pattern == nullptr
                        ? 0
                        : static_cast<size_t>(desc.overlays.last - desc.overlays.first + 1);
                EXPECT_EQ(overlays, layers) << desc.image << ": a layer's picture is missing";
                EXPECT_EQ(systems, particles) << desc.image;
                if (desc.touch > 0) tappable.push_back(desc.identity + slot);
            }
        }
    }
    // Counter pictures and progress slots are the play layer's other children.
    size_t stations = 0;
    for (int identity = 0; identity < table.slotCount; ++identity)
        if (kitchen->getStation(identity) != nullptr) ++stations;
    EXPECT_EQ(kitchen->getPlayLayer()->getChildren().size(),
              pictures + stations + static_cast<size_t>(table.slotCount));

    std::vector<int> listed;
    for (const auto& list : kitchen->getTouchLists())
        for (ZimoSprite* station : list) listed.push_back(station->getIdentity());
    std::sort(tappable.begin(), tappable.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, tappable);

    // Every station the table names for the unlock effect grows, shines and is marked as done.
    h.advance(0.3f);
    for (const UnlockDesc& unlock : table.unlocks) {
        if (unlock.item == 0) break;
        EXPECT_GT(kitchen->getStation(unlock.identity)->getNumberOfRunningActions(), 0)
            << unlock.identity;
        EXPECT_TRUE(readBool(StoreKey::ItemUnlockEffect(unlock.identity))) << unlock.identity;
    }
}

INSTANTIATE_TEST_SUITE_P(Trucks, EveryTruck, ::testing::Values(1, 2, 3));
