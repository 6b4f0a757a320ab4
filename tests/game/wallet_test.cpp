/*
 * Checks the saved coins, diamonds and energy, and the timer that refills energy, on a store file
 * and a clock that moves only when a test moves it. Tests put start values into the store, make a
 * change and read the result back through the getters. Energy and its timer belong together:
 * DECEnergy starts the timer if it is off, refillEnergy turns whole 600 s intervals into units,
 * and energyCountdown works out what the shop shows. Both refillEnergy and energyCountdown can
 * stop the timer, so the tests check its status along with the energy.
 */
#include <climits>

#include "state/SavedState.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"
#include "state_test_support.h"

using WalletTest = StateTest;

TEST_F(WalletTest, CoinAndDiamondChangesClampAtZeroAndNeverWrap) {
    struct Case {
        const char* what;
        int start;
        void (*change)(int);
        int n;
        int expected;
    };
    // Results are held between 0 and INT_MAX. Taking INT_MIN from 5 would add 2^31, more than an
    // int holds, so it stops at INT_MAX. A stored -50 counts as 0 before the change, so adding 20
    // gives 20 and not -30.
    const Case cases[] = {
        {"INCCoin adds", 100, INCCoin, 25, 125},
        {"INCCoin with a negative amount", 100, INCCoin, -30, 70},
        {"DECCoin takes", 100, DECCoin, 40, 60},
        {"DECCoin with more than owned leaves 0", 100, DECCoin, 250, 0},
        {"INCCoin below 0 leaves 0", 10, INCCoin, -11, 0},
        {"a huge count stays huge", INT_MAX - 5, INCCoin, 100, INT_MAX},
        {"DECCoin of INT_MIN does not overflow", 5, DECCoin, INT_MIN, INT_MAX},
        {"a negative stored count reads as none before the change", -50, INCCoin, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveInt(StoreKey::GameCoin, c.start);
        c.change(c.n);
        EXPECT_EQ(getCoin(), c.expected);
    }

    saveInt(StoreKey::GameDiamond, 20);
    DECDiamond(100);
    EXPECT_EQ(getDiamond(), 0);
    INCDiamond(50);
    EXPECT_EQ(getDiamond(), 50);
    // The 20 coins are what the last table case left; the diamond changes must not have touched
    // them.
    EXPECT_EQ(getCoin(), 20) << "diamonds and coins are separate keys";
}

TEST_F(WalletTest, EveryChangeIsOnDiskAtOnce) {
    // Each step is followed by a kill: whatever was not flushed by the step itself is lost.
    struct Step {
        void (*change)(int);
        int n;
        int (*read)();
        int expected;
    };
    // The steps build on each other: energy is capped at 10, then 10 - 2 = 8, then 8 - 20 stops at
    // 0.
    const Step steps[] = {
        {INCCoin, 120, getCoin, 120},   {DECCoin, 500, getCoin, 0},
        {INCDiamond, 7, getDiamond, 7}, {DECDiamond, 9, getDiamond, 0},
        {INCEnergy, 60, getEnergy, 10}, {DECEnergy, 2, getEnergy, 8},
        {DECEnergy, 20, getEnergy, 0},
    };
    for (const Step& s : steps) {
        s.change(s.n);
        killAndRestart();
        EXPECT_EQ(s.read(), s.expected);
    }
    // The timer was started by the first DECEnergy and has to survive the kills as well. It reads
    // 0 because the clock never moved.
    EXPECT_TRUE(getTimerStatus(kEnergyTimer));
    EXPECT_EQ(getTimeGlobal(kEnergyTimer), 0.0);
}

TEST_F(WalletTest, INCEnergyClampsToZeroAndTen) {
    struct Case {
        int start, n, expected;
    };
    // The stored value is brought into range before the sum: -3 counts as 0, so adding 1 gives 1.
    // Even adding 0 pulls 1000000 down to 10, and INT_MAX + INT_MAX must not wrap to a negative
    // number.
    const Case cases[] = {{4, 3, 7},  {9, 5, 10},       {10, 1, 10},           {2, -5, 0},
                          {-3, 1, 1}, {1000000, 0, 10}, {INT_MAX, INT_MAX, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.n);
        saveInt(StoreKey::GameEnergy, c.start);
        INCEnergy(c.n);
        EXPECT_EQ(getEnergy(), c.expected);
        EXPECT_FALSE(getTimerStatus(kEnergyTimer)) << "INCEnergy never starts the timer";
    }
}

TEST_F(WalletTest, DECEnergyStartsTheTimerOnlyWhenItIsOff) {
    saveInt(StoreKey::GameEnergy, 10);
    DECEnergy(1);
    EXPECT_EQ(getEnergy(), 9);
    ASSERT_TRUE(getTimerStatus(kEnergyTimer));
    EXPECT_EQ(getTimeGlobal(kEnergyTimer), 0.0);

    // Spending again five minutes later keeps the first start: the interval keeps running.
    clock->advance(300);
    // Written past DECEnergy, so the energy changes while the timer is left as it was.
    saveInt(StoreKey::GameEnergy, 5);
    DECEnergy(1);
    EXPECT_EQ(getEnergy(), 4);
    // A restarted timer would read 0 here, and the player would lose five minutes of waiting with
    // every unit spent.
    EXPECT_EQ(getTimeGlobal(kEnergyTimer), 300.0);

    DECEnergy(9);
    EXPECT_EQ(getEnergy(), 0) << "spending more than owned leaves 0";
}

TEST_F(WalletTest, RefillGrantsWholeIntervalsOfRealTimeEvenWithTheGameClosed) {
    struct Case {
        const char* what;
        int energy;
        double away;  // seconds between the timer's start and the refill check
        int expectedEnergy;
        bool stillRunning;
        double elapsedAfter;  // timer reading right after the check
    };
    // Only whole intervals count, and a grant restarts the timer: 1500 s is two units with 300 s
    // dropped, so the reading goes back to 0. Reaching 10 stops the timer, while a check that
    // grants nothing leaves the reading alone, as at 599 s.
    const Case cases[] = {
        {"25 minutes at 4: two units, the extra 5 minutes are lost", 4, 1500, 6, true, 0},
        {"650 s at 9: full, timer stops", 9, 650, 10, false, 0},
        {"exactly 600 s at 9", 9, 600, 10, false, 0},
        {"three hours closed at 2: 18 units capped at 10", 2, 3 * 3600, 10, false, 0},
        {"1250 s at 7: two units, still running", 7, 1250, 9, true, 0},
        {"1900 s at 9: capped, stops", 9, 1900, 10, false, 0},
        {"599 s: not yet", 5, 599, 5, true, 599},
        {"clock set back an hour: nothing", 5, -3600, 5, true, -3600},
        {"full energy: the check does nothing at all", 10, 5000, 10, true, 5000},
        {"a negative stored energy reads as 0, then refills", -4, 1200, 2, true, 0},
        {"two days away, over a month's end", 3, 2 * 86400, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case because the case before moved the clock. The late hour on the
        // last day of June makes the two-day case cross into July.
        clock->set(localTime(2026, 6, 30, 23, 0, 0));
        SaveTimeGlobal(kEnergyTimer);
        saveInt(StoreKey::GameEnergy, c.energy);
        // Closes and reopens the store with the globals reset, so the refill can rely only on what
        // was saved.
        restartGame();
        clock->advance(c.away);

        refillEnergy();
        EXPECT_EQ(getEnergy(), c.expectedEnergy);
        EXPECT_EQ(getTimerStatus(kEnergyTimer), c.stillRunning);
        EXPECT_EQ(getTimeGlobal(kEnergyTimer), c.elapsedAfter);
    }
}

TEST_F(WalletTest, RefillWaitsOutAClockSetBackAndIgnoresAStoppedTimer) {
    saveInt(StoreKey::GameEnergy, 5);
    std::time_t start = clock->now();
    SaveTimeGlobal(kEnergyTimer);
    // Offsets count from the same start, not from each other. None of these checks may move the
    // stored start, or the one at 600 s below would not grant its unit.
    for (double offset : {-7200.0, -1.0, 0.0, 599.0}) {
        clock->set(start + static_cast<std::time_t>(offset));
        refillEnergy();
        EXPECT_EQ(getEnergy(), 5) << "at start " << offset << " s";
    }
    clock->set(start + 600);
    refillEnergy();
    EXPECT_EQ(getEnergy(), 6);

    // Only the status is switched off. With the timer running, the hour that follows would be
    // worth six units.
    setTimerStatus(kEnergyTimer, false);
    clock->advance(3600);
    refillEnergy();
    EXPECT_EQ(getEnergy(), 6) << "no refill without a running timer";
}

TEST_F(WalletTest, StartTimeIsReadWithTodaysDaylightSavingState) {
    // Central European rules: summer time runs from the last Sunday of March to the last Sunday of
    // October. 29 March 2026 is the day of the spring change.
    setZone("CET-1CEST,M3.5.0,M10.5.0/3");
    // Ten real minutes across the spring change: 01:55 winter time to 03:05 summer time.
    clock->set(localTime(2026, 3, 29, 1, 55, 0));
    SaveTimeGlobal(kEnergyTimer);
    // The start is stored as separate calendar fields in the style of std::tm: years since 1900,
    // so 2026 is 126, and months from 0, so March is 2.
    EXPECT_EQ(readInt(StoreKey::SaveTimeHour(1)), 1);
    EXPECT_EQ(readInt(StoreKey::SaveTimeYear(1)), 126);
    EXPECT_EQ(readInt(StoreKey::SaveTimeMonth(1)), 2);
    // The wall clock goes from 01:55 to 03:05, which reads as 70 minutes, or 4200 s.
    clock->advance(600);
    // The stored 01:55 is read as summer time (today's state): an hour more than really passed.
    EXPECT_EQ(getTimeGlobal(kEnergyTimer), 600.0 + 3600.0);

    // The same wall-clock reading on a day without a change is exact.
    clock->set(localTime(2026, 7, 1, 1, 55, 0));
    SaveTimeGlobal(kEnergyTimer);
    clock->advance(600);
    EXPECT_EQ(getTimeGlobal(kEnergyTimer), 600.0);
}

TEST_F(WalletTest, HostileTimerFieldsNeitherCrashNorOverflow) {
    saveInt(StoreKey::GameEnergy, 3);
    setTimerStatus(kEnergyTimer, true);
    // Extreme years together with a month of INT_MAX push the date arithmetic to its limits. Only
    // the range of the energy is checked, not which value comes out.
    for (int year : {INT_MIN, -1000000, INT_MAX}) {
        SCOPED_TRACE(year);
        saveInt(StoreKey::SaveTimeYear(1), year);
        saveInt(StoreKey::SaveTimeMonth(1), INT_MAX);
        refillEnergy();
        EXPECT_GE(getEnergy(), 0);
        EXPECT_LE(getEnergy(), kEnergyCap);
    }
}

TEST_F(WalletTest, WrongTypedWalletValuesReadAsNumbersOrDefaults) {
    stove::store().setString(StoreKey::GameCoin, "lots");
    stove::store().setFloat(StoreKey::GameEnergy, 3.7f);
    stove::store().setString(StoreKey::GameDiamond, "45");
    // Text that is no number reads as 0, a fraction is cut off, so 3.7 gives 3, and digits in a
    // string are read as their number.
    EXPECT_EQ(getCoin(), 0);
    EXPECT_EQ(getEnergy(), 3);
    EXPECT_EQ(getDiamond(), 45);
    INCCoin(5);
    DECEnergy(1);
    // The changes worked from the converted values, 0 + 5 and 3 - 1, and their results must have
    // been flushed.
    killAndRestart();
    EXPECT_EQ(getCoin(), 5);
    EXPECT_EQ(getEnergy(), 2);
}

TEST_F(WalletTest, EnergyShopCountdown) {
    struct Case {
        int energy;
        double sinceStart;
        bool refilling, updated;
        const char* clockText;
        float percent;
    };
    // The text is 600 s less the time passed, and the percentage is the time passed over 600: 150
    // s gives 07:30 and 25. A start in the future follows the same sums, so -60 s gives 11:00 and
    // -10.
    const Case cases[] = {
        {9, 0, true, true, "10:00", 0.0f},
        {4, 150, true, true, "07:30", 25.0f},
        {4, 599, true, true, "00:01", 100.0f - 100.0f / 600.0f},
        {4, 600, true, true, "00:00", 100.0f},
        // The interval is over but the refill has not run yet: last frame's values stay.
        {4, 700, true, false, "", 100.0f},
        // The clock was set back a minute.
        {4, -60, true, true, "11:00", -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << " after " << c.sinceStart << " s");
        std::time_t start = clock->now();
        SaveTimeGlobal(kEnergyTimer);
        saveInt(StoreKey::GameEnergy, c.energy);
        clock->advance(c.sinceStart);
        EnergyCountdown shown = energyCountdown();
        EXPECT_EQ(shown.refilling, c.refilling);
        EXPECT_EQ(shown.updated, c.updated);
        EXPECT_EQ(shown.clock, c.clockText);
        EXPECT_FLOAT_EQ(shown.percent, c.percent);
        EXPECT_TRUE(getTimerStatus(kEnergyTimer));
        // Puts the clock back, so each case starts from the same moment.
        clock->set(start);
    }

    // Full energy (bought in the shop while the timer ran) stops the timer.
    saveInt(StoreKey::GameEnergy, 10);
    // The last case left the timer running, so it is this call that has to stop it.
    EnergyCountdown full = energyCountdown();
    EXPECT_FALSE(full.refilling);
    EXPECT_FLOAT_EQ(full.percent, 100.0f);
    EXPECT_FALSE(getTimerStatus(kEnergyTimer));
}
