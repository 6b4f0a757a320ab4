// Numbers in the save are read one way whatever form they are stored in: an int, a real, or text
// (an edited save, another program's writes). Blanks around a number do not matter on either
// side, integers saturate however many digits they have, and anything that is not a number
// reads as the default.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "harness/harness.h"
#include "harness/raw_store.h"
#include "services/key_value_store.h"


TEST(StoreNumbers, EveryStoredFormReadsAsTheNumberItSpellsOrAsTheDefault) {
    struct Case {
        const char* what;
        harness::Raw stored;
        std::optional<int> asInt;  // nullopt: the default
    };
    const std::string nines(10'000'000, '9');
    const Case cases[] = {
        {"leading blanks", {harness::Raw::Text, " 777"}, 777},
        {"trailing blanks", {harness::Raw::Text, "35 "}, 35},
        {"tabs and a newline", {harness::Raw::Text, "\t12\n"}, 12},
        {"a plus sign", {harness::Raw::Text, "+8"}, 8},
        {"a minus sign", {harness::Raw::Text, " -8 "}, -8},
        {"minus zero", {harness::Raw::Text, "-0"}, 0},
        {"leading zeros", {harness::Raw::Text, "007"}, 7},
        {"beyond the int range", {harness::Raw::Text, "99999999999999999999"}, INT_MAX},
        {"far below the int range", {harness::Raw::Text, "-99999999999999999999"}, INT_MIN},
        {"ten million nines", {harness::Raw::Text, nines}, INT_MAX},
        {"just above the int range", {harness::Raw::Text, "2147483648"}, INT_MAX},
        {"a decimal, truncated toward zero", {harness::Raw::Text, "3.7"}, 3},
        {"a negative decimal", {harness::Raw::Text, "-3.7"}, -3},
        {"an exponent", {harness::Raw::Text, "1e3"}, 1000},
        {"a huge exponent", {harness::Raw::Text, "1e400"}, INT_MAX},
        {"a real stored as a real", {harness::Raw::Real, "", 2.5}, 2},
        {"a huge real", {harness::Raw::Real, "", 1e300}, INT_MAX},
        {"empty", {harness::Raw::Text, ""}, std::nullopt},
        {"only blanks", {harness::Raw::Text, "   "}, std::nullopt},
        {"a sign alone", {harness::Raw::Text, "-"}, std::nullopt},
        {"words", {harness::Raw::Text, "abc"}, std::nullopt},
        {"a number then words", {harness::Raw::Text, "12abc"}, std::nullopt},
        {"two numbers", {harness::Raw::Text, "1 2"}, std::nullopt},
        {"hexadecimal", {harness::Raw::Text, "0x10"}, std::nullopt},
        {"not a number", {harness::Raw::Text, "nan"}, std::nullopt},
        {"infinity spelled out", {harness::Raw::Text, "inf"}, std::nullopt},
        {"NULL", {harness::Raw::Null, ""}, std::nullopt},
    };
    harness::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeRaw(h.storePath(), "GameCoin", c.stored);
        EXPECT_EQ(h.store().getInt("GameCoin", -12345), c.asInt.value_or(-12345));
        const float f = h.store().getFloat("GameCoin", -1.5f);
        if (c.asInt) {
            // The same number read as a real: the integer part agrees.
            if (*c.asInt > -1000 && *c.asInt < 1000) {
                EXPECT_EQ(static_cast<int>(f), *c.asInt);
            }
        } else {
            EXPECT_EQ(f, -1.5f);
        }
        // A flag reads a number as not zero, and the default when there is none.
        const bool b = h.store().getBool("GameCoin", true);
        EXPECT_EQ(b, c.asInt ? (f != 0.0f) : true);
    }
}
