#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "services/key_value_store.h"

TEST(Store, FlushedValuesSurviveARestartAndUnflushedOnesAreLostInACrash) {
    harness::Harness h;
    auto& s = h.store();
    s.setBool("Sound", true);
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
