// The desktop host's level options take every truck of the list, the stand-in fourth one as
// soon as it joins, and no truck past the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_options.h"
#include "trucks_fourth_fixture.h"

using namespace standin;

TEST(TruckRegistry, TheHostsLevelOptionNamesEveryTruckOfTheList) {
    struct Case {
        std::vector<std::string> args;
        int truck;  // 0: refused
        const char* error;
    };
    // These run while the list still has three trucks, so truck 4 is refused and the messages give
    // the range as 1-3.
    const Case without[] = {
        {{"--level", "4:1"}, 0, "--level needs T:L with truck 1-3 and level 1-50, as in 1:5"},
        {{"--truck", "4", "--level", "1"}, 0, "--truck needs a truck number from 1 to 3"},
        {{"--level", "3:1"}, 3, ""},
    };
    const Case with[] = {
        {{"--level", "4:1"}, 4, ""},
        {{"--truck", "4", "--level", "2"}, 4, ""},
        {{"--level", "5:1"}, 0, "--level needs T:L with truck 1-4 and level 1-50, as in 1:5"},
        {{"--truck", "5", "--level", "1"}, 0, "--truck needs a truck number from 1 to 4"},
    };
    // A refused case is judged by its message alone; the parsed truck is compared only when one is
    // expected.
    auto check = [](const Case& c) {
        desktop::ParseResult r = desktop::parseHostOptions(c.args);
        EXPECT_EQ(r.error.find(c.error) != std::string::npos, true) << r.error;
        if (c.truck != 0) {
            EXPECT_EQ(r.options.truck, c.truck) << r.error;
        }
    };
    for (const Case& c : without) check(c);
    // Must come after the first table and before the second: from here on the same "4:1" is
    // accepted, 5 is the first number refused, and both the messages and the usage text give the
    // range as 1-4.
    AddedTruck truck;
    ASSERT_TRUE(truck.added());
    for (const Case& c : with) check(c);
    EXPECT_NE(desktop::hostUsage().find("of truck T (1-4)"), std::string::npos);
}
