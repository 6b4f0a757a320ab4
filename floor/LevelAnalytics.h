// Analytics events sent when a level ends, from RunningTruck, RunningLevel, the level's goals
// (LevelGoalType, LevelGoalValue) and the coins the level earned. The texts are what the analytics
// dashboards are keyed on; keep them exactly.
#pragma once

#include <string>

// "LevelSuccess_T%d_L%d" or, for a coin goal, "LevelSuccess_T%d_L%d_Coin%d_%d" (truck, level,
// coin target, coins earned), for levels 30, 40 and 50 only; after level 50 also
// "FinalTotalCoin_C%d_D%d" with the wallet. Call after the level's reward has been paid.
void sendLevelSuccessEvents(int coinsEarned);

// Counts a loss of RunningLevel (one counter per level number, shared by the trucks, not saved);
// every second loss resets the count and sends "LevelFail_T%d_L%d_Coin%d_%d", "..._Like..." or
// "..._Dish..." by the main goal, with truck, level, target and coins earned.
void countLevelFail(int coinsEarned);
