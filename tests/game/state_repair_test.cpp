// Values read from the save are read into their ranges: a value outside its key's range, or one
// that is not a value of its type at all (text that is no number, NULL), is repaired, written
// back, and logged with the key, what it held and what it now holds. And what the player sees of
// it: a broken reach level no longer locks the truck's map.
#include <functional>
#include <string>

#include "content/ItemLevels.h"
#include "content/TruckCatalogue.h"
#include "harness/raw_store.h"
#include "menus/LevelScreen.h"
#include "menus/StartScreen.h"
#include "menus_fixture.h"
#include "state/Boosters.h"
#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"
#include "ui/button.h"

using harness::Raw;

namespace {

// Gives only the kind and the characters, for rows that put text where a key expects a number or a
// flag.
Raw text(const char* t) {
    return {Raw::Text, t};
}
// The integer is the fourth field, so the text and the real before it are filled with an empty
// string and 0.
Raw number(long long n) {
    return {Raw::Integer, "", 0, n};
}
Raw real(double d) {
    return {Raw::Real, "", d};
}
const Raw kNull{Raw::Null, ""};

// One row of the table: what is put under the key, how the game reads it and what must come of it.
// `read` returns a double so that levels, coins, flags and ratios share one table, with a flag as
// 1 or 0.
struct Repair {
    const char* key;
    Raw stored;
    std::function<double()> read;
    // Checked twice for a repaired row: as the result of the read, and as the value the store
    // holds afterwards.
    double expected;
    // False for a stored value that is accepted as it stands, in which case the read must log no
    // repair.
    bool repaired;
};

}  // namespace

// Each row writes a raw value over its key, reads it through the game's getter, and checks the
// result, the log and, after a repair, the store. The rows run in order on one store, and each
// overwrites its key first, so a row does not depend on what the previous one left there.
TEST_F(MenusTest, EveryKeyReadsIntoItsRangeAndSaysWhatItRepaired) {
    // Truck 1 configured, as its first map leaves it.
    setReachLevel(1, 1);
    setupConfig(1);
    // The fallbacks of item 667 come from its catalogue row, so the expected price and unlock
    // level follow the catalogue when it is changed.
    const CatalogueItem* machine = findCatalogueItem(*findTruckCatalogue(1), 667);
    ASSERT_NE(machine, nullptr);
    const double low = machine->firstPriceLow;
    const double unlock = machine->unlockLevel;
    auto reach = [] { return getReachLevel(1); };
    auto item = [] { return getItemLevel(1, 667); };
    auto price = [] { return getItemUpgradeCoin(1, 667); };
    auto flag = [](const char* key) { return [key] { return readBool(key) ? 1.0 : 0.0; }; };
    // The key is taken as a std::string and copied into the returned lambda, which therefore owns
    // it for as long as the table lives.
    auto integer = [](std::string key) { return [key] { return double(readInt(key)); }; };
    // Two kinds of repair are told apart here. A number past an end can go to that end: energy 15
    // becomes 10 and -2 becomes 0. A value that is no number goes to the key's default instead:
    // energy NULL becomes 10, and the initial coin gives 1 for 0 but 5 for "x". Some numbers
    // inside the outer limits are refused too: item level 0 becomes -1, and fail reason 123
    // becomes 0. Text with spaces around a number, such as " 7", is read as that number and is not
    // a repair.
    const Repair cases[] = {
        {"setReachLevel_1", number(0), reach, 1, true},
        {"setReachLevel_1", number(-5), reach, 1, true},
        {"setReachLevel_1", text("abc"), reach, 1, true},
        {"setReachLevel_1", kNull, reach, 1, true},
        {"setReachLevel_1", number(9999), reach, 51, true},
        {"setReachLevel_1", text(" 7"), reach, 7, false},
        {"setReachLevel_1", number(51), reach, 51, false},
        {"setItemLevel_1_667", number(0), item, -1, true},
        {"setItemLevel_1_667", number(-5), item, -1, true},
        {"setItemLevel_1_667", number(9), item, 4, true},
        {"setItemLevel_1_667", text("x"), item, -1, true},
        {"setItemLevel_1_667", number(-1), item, -1, false},
        {"setItemLevel_1_667", number(3), item, 3, false},
        {"setItemUpgradeCoin_1_667", number(-500), price, low, true},
        {"setItemUpgradeCoin_1_667", number(0), price, low, true},
        {"setItemUpgradeCoin_1_667", text("abc"), price, low, true},
        {"setItemUpgradeCoin_1_667", number(250), price, 250, false},
        {"setItemUnlockLevel_1_667", number(0), [] { return getItemUnlockLevel(1, 667); },
         unlock, true},
        {"setItemUnlockLevel_1_667", number(99), [] { return getItemUnlockLevel(1, 667); }, 50,
         true},
        {"setItemInitCoin_1_667", number(0), integer("setItemInitCoin_1_667"), 1, true},
        {"setItemInitCoin_1_667", text("x"), integer("setItemInitCoin_1_667"), 5, true},
        {"setItemInitPatience_1_667", number(100000), integer("setItemInitPatience_1_667"), 3600,
         true},
        {"setTruckLevel_1", number(0), [] { return getTruckLevel(1); }, 1, true},
        {"setTruckLevel_1", number(99), [] { return getTruckLevel(1); }, 50, true},
        {"BoosterEnable_702", number(5), [] { return isEnableBooster(702) ? 1.0 : 0.0; }, 1,
         true},
        {"BoosterEnable_702", text("abc"), [] { return isEnableBooster(702) ? 1.0 : 0.0; }, 0,
         true},
        {"BoosterEnable_702", number(1), [] { return isEnableBooster(702) ? 1.0 : 0.0; }, 1,
         false},
        {"BoosterCounter_705", number(-3), [] { return getBoosterCounter(705); }, 0, true},
        {"BoosterCounter_705", kNull, [] { return getBoosterCounter(705); }, 0, true},
        {"GameCoin", number(-10), [] { return getCoin(); }, 0, true},
        {"GameCoin", text("35 "), [] { return getCoin(); }, 35, false},
        {"GameDiamond", text("abc"), [] { return getDiamond(); }, 0, true},
        {"GameEnergy", number(15), [] { return getEnergy(); }, 10, true},
        {"GameEnergy", number(-2), [] { return getEnergy(); }, 0, true},
        {"GameEnergy", kNull, [] { return getEnergy(); }, 10, true},
        {"FailReason", number(123), [] { return getFailReason(); }, 0, true},
        {"FailReason", number(708), [] { return getFailReason(); }, 708, false},
        {"setMaxCombo", number(-4), [] { return getMaxCombo(); }, 0, true},
        {"setTotalCoinEarn", text("lots"), [] { return getTotalCoinEarn(); }, 0, true},
        {"IsHandShow_Upgrade", number(20), integer("IsHandShow_Upgrade"), 8, true},
        {"isFirstTimeSet", text("garbage"), flag("isFirstTimeSet"), 1, true},
        {"SetConfigTruck1", kNull, flag("SetConfigTruck1"), 1, true},
        {"IsHintDone_1_702", number(7), flag("IsHintDone_1_702"), 1, true},
        {"CoinShop", text("maybe"), flag("CoinShop"), 0, true},
        {"setTimerStatus_1", number(2), flag("setTimerStatus_1"), 1, true},
        {"AdScaleRatio", real(3.0), [] { return double(readFloat("AdScaleRatio")); }, 1.0, true},
        {"AdScaleRatio", real(0.85), [] { return double(readFloat("AdScaleRatio")); }, 0.85,
         false},
    };
    for (const Repair& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        ASSERT_TRUE(harness::writeRaw(h.storePath(), c.key, c.stored));
        // Emptied after the write and before the read, so a line found below can only come from
        // this row's read and not from an earlier row with the same key.
        h.clearLog();
        // The tolerance is needed for the ratio: 0.85 held as a float and widened to double
        // differs from the double 0.85 by about 2e-8.
        EXPECT_NEAR(c.read(), c.expected, 1e-6);
        const std::string line = std::string("store: \"") + c.key + "\" held";
        EXPECT_EQ(h.logged(line), c.repaired) << "a repair and only a repair is logged";
        if (c.repaired) {
            // Asks the store directly, past the getter that repairs. The fallback -99 is no row's
            // expected value, so a key that was not written back fails here.
            EXPECT_NEAR(h.store().getFloat(c.key, -99), c.expected, 1e-6) << "written back";
            h.clearLog();
            // A second read with an empty log shows that the value written back is itself in
            // range; otherwise every read would repair and log again.
            c.read();
            EXPECT_FALSE(h.logged(line)) << "repaired once, read plainly after";
        }
    }
    // A reward's name that is not a reward is forgotten.
    ASSERT_TRUE(harness::writeRaw(h.storePath(), "VideoAds", text("GameCoin")));
    EXPECT_EQ(readString("VideoAds"), "");
    // Checks the held value in the log line as well, which the loop above leaves out by matching
    // only up to "held".
    EXPECT_TRUE(h.logged("store: \"VideoAds\" held \"GameCoin\""));
}

// Energy is refilled by one every 600 seconds. The 300 seconds that pass before the month is
// broken must not count, since the start they were measured from is lost.
TEST_F(MenusTest, ABrokenStartOfTheRefillTimerStartsItAgainFromNow) {
    setWallet(100, 20, 4);
    SaveTimeGlobal(kEnergyTimer);
    h.advanceWallClock(300);
    ASSERT_TRUE(harness::writeRaw(h.storePath(), StoreKey::SaveTimeMonth(1), number(14)));
    // This read does the repair, so it has to come before the clock moves again: the new start is
    // the time at which it runs. It gives 0 and not 300.
    EXPECT_EQ(getTimeGlobal(kEnergyTimer), 0.0);
    EXPECT_TRUE(h.logged("\"SaveTime_Month_1\" held 14"));
    // One second short of the interval. With the lost 300 seconds counted it would be 899, and the
    // energy would already be 5.
    h.advanceWallClock(599);
    refillEnergy();
    EXPECT_EQ(getEnergy(), 4) << "the interval counts from the repair";
    // 599 + 1 = 600 seconds since the repair. The refill call one second earlier must not have
    // moved the start.
    h.advanceWallClock(1);
    refillEnergy();
    EXPECT_EQ(getEnergy(), 5);
}

// Goes through the screens and not just the getter: the map is opened on each broken value, and a
// tap on a level must lead to its start screen.
TEST_F(MenusTest, ABrokenReachLevelOpensTheFirstLevelOfTheMapInsteadOfLockingIt) {
    for (Raw stored : {number(0), number(-5), text("abc"), kNull, number(9999)}) {
        SCOPED_TRACE(stored.kind == Raw::Text ? stored.text : std::to_string(stored.integer));
        ASSERT_TRUE(harness::writeRaw(h.storePath(), "setReachLevel_1", stored));
        h.clearLog();
        LevelScreen* map = openMap(1);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(h.logged("store: \"setReachLevel_1\" held"));
        // Past the last level: every level won, and the map opens at the last one.
        const bool past = stored.kind == Raw::Integer && stored.integer > 51;
        // Only 9999 counts as past the end. It is repaired to 51, one more than the last level,
        // 50, so box 50 is tapped; the other four values give 1 and box 1.
        StartScreen* start = tapAndWait<StartScreen>(map->getBox(past ? 50 : 1), 1.4f);
        EXPECT_NE(start, nullptr) << "the level opens its start screen";
        EXPECT_EQ(getReachLevel(1), past ? 51 : 1);
        // The next pass writes another value and opens the map anew, so each pass ends back at the
        // trucks.
        openTrucks();
    }
}
