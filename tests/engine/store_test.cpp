#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "harness/harness.h"
#include "services/key_value_store.h"

TEST(Store, FlushedValuesSurviveARestartAndUnflushedOnesAreLostInACrash) {
    harness::Harness h;
    auto& s = h.store();
    s.setBool("Sound", true);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // literal.
    s.setInt("Coin", -2147483647 - 1);
    s.setFloat("Volume", 0.25f);
    s.setString("Name", "pav bhaji");
    s.flush();
    h.reopenStore();
    EXPECT_TRUE(s.getBool("Sound"));
    EXPECT_EQ(s.getInt("Coin"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(s.getFloat("Volume"), 0.25f);
    EXPECT_EQ(s.getString("Name"), "pav bhaji");
    EXPECT_EQ(s.getInt("Missing", 7), 7);
    EXPECT_EQ(s.getInt("Name", 3), 3) << "a string that is not a number reads as the default";

    s.setInt("Coin", 500);
    s.flush();
    s.setInt("Coin", 999);
    s.setInt("Diamond", 5);
    h.crashStore();
    EXPECT_EQ(s.getInt("Coin"), 500);
    EXPECT_FALSE(s.has("Diamond"));
}

TEST(Store, ADamagedFileIsSetAsideAndTheGameStillStarts) {
    harness::Harness h;
    const std::string path = h.storePath();
    h.store().setInt("Coin", 1);
    h.store().flush();
    h.store().close();
    {
        // Overwrite the header and first pages with junk.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        std::string junk(4096, 'x');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // SQLite could otherwise replay this write-ahead log and bring good pages back over the junk.
    std::filesystem::remove(path + "-wal");
    h.clearLog();
    ASSERT_TRUE(h.store().open(path));
    EXPECT_TRUE(h.logged("damaged"));
    ASSERT_FALSE(h.store().setAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(h.store().setAsidePath()))
        << "the damaged file is kept, never overwritten";
    EXPECT_EQ(h.store().getInt("Coin", -1), -1);
    h.store().setInt("Coin", 2);
    h.store().flush();
    h.reopenStore();
    EXPECT_EQ(h.store().getInt("Coin"), 2);
}

// The browser host copies the save out to lasting storage from this call: it must come after
// every flush that reached the file, and only then (a flush with nothing written, a store in
// memory and a store that cannot write its file have nothing to copy).
TEST(Store, TheCommittedListenerHearsOfEveryFlushThatReachedTheFile) {
    harness::Harness h;
    auto& s = h.store();
    int heard = 0;
    s.setCommittedListener([&] { ++heard; });
    s.flush();
    EXPECT_EQ(heard, 0) << "nothing written, nothing to copy";
    s.setInt("Coin", 10);
    s.flush();
    EXPECT_EQ(heard, 1);
    s.setInt("Coin", 11);
    s.setInt("Diamond", 2);
    s.flush();
    s.flush();
    EXPECT_EQ(heard, 2) << "one call a commit";

    h.reopenStore();
    s.setInt("Coin", 12);
    s.flush();
    EXPECT_EQ(heard, 3) << "the listener stays across open()";

    ASSERT_TRUE(s.open(":memory:"));
    s.setInt("Coin", 13);
    s.flush();
    EXPECT_EQ(heard, 3) << "a store in memory has no file to copy";
    s.setCommittedListener(nullptr);
}

TEST(Store, ABatchIsOneCommitAndAKillInsideItLeavesNothingOfIt) {
    harness::Harness h;
    auto& s = h.store();
    s.setInt("Diamond", 300);
    s.setInt("Stock", 4);
    s.flush();
    {
        stove::StoreBatch outer;
        s.setInt("Diamond", 200);
        s.flush();
        {
            stove::StoreBatch inner;
            s.setInt("Stock", 6);
            s.flush();
        }
        EXPECT_TRUE(s.inBatch()) << "the inner batch's end joins the outer commit";
        h.crashStore();
    }
    EXPECT_EQ(s.getInt("Diamond"), 300) << "a kill inside the batch keeps the state before it";
    EXPECT_EQ(s.getInt("Stock"), 4);
    EXPECT_FALSE(s.inBatch());
    {
        stove::StoreBatch step;
        s.setInt("Diamond", 200);
        s.flush();
        s.setInt("Stock", 6);
        s.flush();
    }
    h.crashStore();
    EXPECT_EQ(s.getInt("Diamond"), 200) << "the batch's end commits all of it";
    EXPECT_EQ(s.getInt("Stock"), 6);
}

TEST(Store, ASecondGameOnTheSameSaveReadsItButNeverWritesIt) {
    harness::Harness h;
    h.store().setInt("GameCoin", 600);
    h.store().flush();
    stove::KeyValueStore second;
    ASSERT_TRUE(second.open(h.storePath()));
    EXPECT_TRUE(second.heldByAnotherGame());
    EXPECT_FALSE(h.store().heldByAnotherGame());
    EXPECT_EQ(second.getInt("GameCoin"), 600) << "it plays from what the save holds";
    second.setInt("GameCoin", 5);
    second.flush();
    EXPECT_FALSE(second.retrySaving());
    second.close();
    h.store().setInt("GameDiamond", 20);
    h.store().flush();
    h.reopenStore();
    EXPECT_EQ(h.store().getInt("GameCoin"), 600) << "the first game's progress is not written over";
    EXPECT_EQ(h.store().getInt("GameDiamond"), 20);
    // Once the first game has closed, the save is free for the next.
    h.store().close();
    stove::KeyValueStore next;
    ASSERT_TRUE(next.open(h.storePath()));
    EXPECT_FALSE(next.heldByAnotherGame());
    next.close();
}

// The page in a browser draws its first frame before it opens the save: the file is only named,
// nothing touches it (not even the lock beside it), and whatever first uses the store opens it and
// runs the steps waiting for the open before it is answered.
TEST(Store, ASaveOpenedLaterIsUntouchedUntilFirstUseAndItsStepsRunBeforeTheAnswer) {
    struct Case {
        const char* use;
        std::function<void(stove::KeyValueStore&)> first;
    };
    const std::vector<Case> cases = {
        {"a read", [](stove::KeyValueStore& s) { EXPECT_EQ(s.getInt("Coin"), 7); }},
        {"a check for a key", [](stove::KeyValueStore& s) { EXPECT_TRUE(s.has("Coin")); }},
        {"a write", [](stove::KeyValueStore& s) { s.setInt("Diamond", 3); }},
        {"an integrity check", [](stove::KeyValueStore& s) { EXPECT_TRUE(s.checkIntegrity()); }},
        {"the host", [](stove::KeyValueStore& s) { EXPECT_TRUE(s.openNow()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        harness::Harness h;
        auto& s = h.store();
        s.setInt("Coin", 7);
        s.flush();
        s.openLater(h.storePath());
        int ran = 0;
        s.afterOpen([&] {
            ++ran;
            EXPECT_TRUE(s.isOpen());
            s.setInt("Seeded", 1);
            s.flush();
        });
        s.flush();
        EXPECT_TRUE(s.opensLater());
        EXPECT_FALSE(s.isOpen());
        EXPECT_EQ(ran, 0);

        c.first(s);
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(s.opensLater());
        EXPECT_EQ(s.getInt("Seeded"), 1) << "the step ran before the store answered";
        EXPECT_FALSE(s.openNow()) << "nothing waits any more";
        s.afterOpen([&] { ++ran; });
        EXPECT_EQ(ran, 2) << "a step for a store that is open runs at once";
        s.flush();
        h.reopenStore();
        EXPECT_EQ(s.getInt("Coin"), 7);
        EXPECT_EQ(s.getInt("Seeded"), 1);
    }
}

// The lock that keeps a second game off the save is taken with the open, not when the file is
// named: a game refused at boot would otherwise be refused for a save it never opened.
TEST(Store, ASaveOpenedLaterIsLockedAgainstASecondGameOnlyOnceItOpens) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page has no second program to lock out; the browser build takes no lock";
#endif
    harness::Harness h;
    auto& s = h.store();
    s.setInt("Coin", 7);
    s.flush();
    s.openLater(h.storePath());
    {
        stove::KeyValueStore other;
        ASSERT_TRUE(other.open(h.storePath()));
        EXPECT_FALSE(other.heldByAnotherGame()) << "nothing holds the save before its open";
    }
    EXPECT_EQ(s.getInt("Coin"), 7);
    stove::KeyValueStore twin;
    ASSERT_TRUE(twin.open(h.storePath()));
    EXPECT_TRUE(twin.heldByAnotherGame()) << "once open, the save is this game's";
    twin.close();
}

// The desktop opens its save after the first frame too, but takes the lock at once: a second game
// on the save is turned away at boot, the lock is never let go on the way through the open (a
// third game started meanwhile could take it), and a save already in use is read at once.
TEST(Store, ASaveOpenedLaterButLockedAtOnceTurnsASecondGameAwayBeforeItsOpen) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page has no second program to lock out; the browser build takes no lock";
#endif
    harness::Harness h;
    auto& s = h.store();
    const std::string path = h.storePath();
    s.setInt("Coin", 7);
    s.flush();
    s.openLaterLocked(path);
    EXPECT_TRUE(s.opensLater());
    EXPECT_FALSE(s.isOpen()) << "only the lock is taken";
    EXPECT_FALSE(s.heldByAnotherGame());
    auto turnedAway = [&](const char* when) {
        SCOPED_TRACE(when);
        stove::KeyValueStore second;
        ASSERT_TRUE(second.open(path));
        EXPECT_TRUE(second.heldByAnotherGame());
        EXPECT_EQ(second.getInt("Coin"), 7);
        second.setInt("Coin", 1);
        second.flush();
        second.close();
    };
    turnedAway("before the open");
    int ran = 0;
    s.afterOpen([&] { ++ran; });
    EXPECT_TRUE(s.openNow());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(s.heldByAnotherGame());
    EXPECT_TRUE(s.saving());
    turnedAway("after the open");
    EXPECT_EQ(s.getInt("Coin"), 7) << "no second game wrote the save";
    s.setInt("Coin", 8);
    s.flush();

    // Closed before its open, the save is free again.
    s.close();
    s.openLaterLocked(path);
    s.close();
    {
        stove::KeyValueStore next;
        ASSERT_TRUE(next.open(path));
        EXPECT_FALSE(next.heldByAnotherGame());
        EXPECT_EQ(next.getInt("Coin"), 8);

        // A save in use already: read now, and never written.
        s.openLaterLocked(path);
        EXPECT_TRUE(s.heldByAnotherGame());
        EXPECT_FALSE(s.opensLater());
        EXPECT_EQ(s.getInt("Coin"), 8);
        s.setInt("Coin", 2);
        s.flush();
        EXPECT_FALSE(s.saving());
        s.close();
        EXPECT_EQ(next.getInt("Coin"), 8);
        next.close();
    }
    h.reopenStore();
    EXPECT_EQ(s.getInt("Coin"), 8);
}

TEST(Store, ASaveClosedBeforeItsOpenDropsItsStepsAndADamagedOneIsStillSetAside) {
    harness::Harness h;
    auto& s = h.store();
    const std::string path = h.storePath();
    s.setInt("Coin", 1);
    s.flush();
    s.close();
    int ran = 0;
    s.openLater(path);
    s.afterOpen([&] { ++ran; });
    s.close();
    EXPECT_FALSE(s.openNow());
    EXPECT_EQ(ran, 0) << "steps for a file that was never opened are dropped";

    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        std::string junk(4096, 'x');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    std::filesystem::remove(path + "-wal");
    h.clearLog();
    s.openLater(path);
    EXPECT_FALSE(h.logged("damaged")) << "the file is not read before its open";
    EXPECT_EQ(s.getInt("Coin", -1), -1);
    EXPECT_TRUE(h.logged("damaged"));
    ASSERT_FALSE(s.setAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(s.setAsidePath()));
    s.setInt("Coin", 2);
    s.flush();
    h.reopenStore();
    EXPECT_EQ(s.getInt("Coin"), 2);
}
