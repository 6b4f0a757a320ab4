// Level setup: before a level is played, decides how many customers come, what each one orders,
// the level's goals with their targets, and the arrival timing. Results go to the process-wide
// variables (state/Globals.h) that the level controller, customers, kitchen and popups read.
// Leans on the catalogue (dishes, cooking times), item levels (what is open, coin values) and the
// shared random engine; every draw is a closed-range uniform integer, in a fixed order.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Goal type codes: the main goal, the level's limit, and the rules that must not be broken.
constexpr int kGoalCoins = 0;
constexpr int kGoalLikes = 1;
constexpr int kGoalDishes = 2;
constexpr int kGoalCustomers = 3;
constexpr int kGoalKeepCustomers = 4;
constexpr int kGoalTime = 5;
constexpr int kGoalNoDustbin = 6;
constexpr int kGoalNoBurn = 7;

// A closed-range integer draw, lo and hi both included.
using LevelDraw = std::function<int(int lo, int hi)>;

// Sets ItemStart, ItemEnd, ReceipeStart and ReceipeEnd to the truck's ranges in the registry; a
// truck it does not hold changes nothing.
void setItemStartAndEnd(int truck);
// Goal type codes of a level number (the same in every truck): two or three entries.
std::vector<int> getGoal(int truck, int level);
// Number of dishes that the level's k-th customer (1-based) orders.
int getCustomerTotalActivity(int k);
int getCustomerTotalActivity(int k, const LevelDraw& draw);
// Customers that come in a level.
int getLevelCustomerCount(int level);
// Generates the level for RunningTruck and RunningLevel with the shared random engine.
void setupLevel();
// The same with the draws supplied by the caller, in the order setupLevel makes them.
void setupLevelWith(const LevelDraw& draw);
// Picture of a goal type; empty for codes outside 0 to 7. The flag has no effect.
std::string getGoalImageName(int type, bool unused = false);
// Coins that a combo of this count pays.
int getComboPrize(int count);
