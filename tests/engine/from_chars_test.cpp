// Numbers in the store and the manifest are read with stove::fromChars: the browser build reads
// floating point through its own path, which must stop and fail exactly where the standard one
// does. The same table runs in both builds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/from_chars.h"

namespace {

TEST(FromChars, FloatsAreReadAsTheStandardReadsThem) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        size_t used;  // characters taken
    };
    const Case cases[] = {
        {"0.25", true, 0.25, 4},   {"-1.5", true, -1.5, 4},    {"12", true, 12, 2},
        {"1e3", true, 1000, 3},    {"2.5E-1", true, 0.25, 6},  {".5", true, 0.5, 2},
        {"7x", true, 7, 1},        {"1e", true, 1, 1},         {"0x10", true, 0, 1},
        {"+1", false, 0, 0},       {" 1", false, 0, 0},        {"", false, 0, 0},
        {"-", false, 0, 0},        {"abc", false, 0, 0},       {"inf", true, INFINITY, 3},
        // Whole numbers, read without strtod in the browser build: where they end, a sign, the
        // longest ones that way and the first one past them.
        {"1136 640", true, 1136, 4},  {"007", true, 7, 3},         {"12.", true, 12, 3},
        {"12e2", true, 1200, 4},      {"-0", true, -0.0, 2},      {"16777217", true, 16777217, 8},
        {"999999999999999", true, 999999999999999.0, 15},
        {"9007199254740993", true, 9007199254740993.0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::string s = c.text;
        double d = -99;
        float f = -99;
        auto rd = stove::fromChars(s.data(), s.data() + s.size(), d);
        auto rf = stove::fromChars(s.data(), s.data() + s.size(), f);
        EXPECT_EQ(rd.ec == std::errc(), c.ok);
        EXPECT_EQ(rf.ec == std::errc(), c.ok);
        if (c.ok) {
            EXPECT_EQ(d, c.value);
            EXPECT_EQ(std::signbit(d), std::signbit(c.value));
            EXPECT_EQ(f, static_cast<float>(c.value));
            EXPECT_EQ(static_cast<size_t>(rd.ptr - s.data()), c.used);
            EXPECT_EQ(static_cast<size_t>(rf.ptr - s.data()), c.used);
        } else {
            EXPECT_EQ(d, -99) << "a failed read leaves the value alone";
        }
    }
    int i = 0;
    const std::string n = "-42z";
    auto ri = stove::fromChars(n.data(), n.data() + n.size(), i);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(ri.ptr, n.data() + 3);
}

}  // namespace
