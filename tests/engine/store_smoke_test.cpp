/*
 * Round-trips an integer and a string through an in-memory store, then checks a wrong-type
 * default.
 */
#include <gtest/gtest.h>

#include "services/key_value_store.h"

TEST(StoreSmoke, InMemoryRoundTrip) {
    stove::KeyValueStore s;
    ASSERT_TRUE(s.open(":memory:"));
    s.setInt("a", 5);
    s.setString("b", "x");
    s.flush();
    EXPECT_EQ(s.getInt("a"), 5);
    EXPECT_EQ(s.getString("b"), "x");
    EXPECT_EQ(s.getInt("b", 7), 7);
}
