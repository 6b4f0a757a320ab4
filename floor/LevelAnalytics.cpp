/*
 * Builds the analytics texts for won and lost levels from the global level state and hands them to
 * CommonClass, choosing the wording by the level's first goal.
 */
#include "floor/LevelAnalytics.h"


#include "bridge/CommonClass.h"
#include "screenkit/TextFormat.h"
#include "state/Globals.h"
#include "content/LevelSetup.h"
#include "state/Boosters.h"
#include "state/Wallet.h"

namespace {

int mainGoalType() {
    // -1 lies outside the goal codes, which start at 0, so a level without goals gets the plain
    // success text and no fail text.
    return LevelGoalType.empty() ? -1 : LevelGoalType[0];
}
int mainGoalTarget() {
    return LevelGoalValue.empty() ? 0 : LevelGoalValue[0];
}

}  // namespace

void sendLevelSuccessEvents(int coinsEarned) {
    if (RunningLevel != 30 && RunningLevel != 40 && RunningLevel != 50) return;
    if (mainGoalType() == kGoalCoins) {
        CommonClass::FireBaseEventsCall(formatText("LevelSuccess_T%d_L%d_Coin%d_%d", RunningTruck,
                                               RunningLevel, mainGoalTarget(), coinsEarned));
    } else {
        CommonClass::FireBaseEventsCall(formatText("LevelSuccess_T%d_L%d", RunningTruck, RunningLevel));
    }
    if (RunningLevel == 50)
        CommonClass::FireBaseEventsCall(formatText("FinalTotalCoin_C%d_D%d", getCoin(), getDiamond()));
}

void countLevelFail(int coinsEarned) {
    // A level number outside the counters has nothing to count into.
    if (RunningLevel < 0 || RunningLevel >= static_cast<int>(isLevelFailCounter.size())) return;
    int& losses = isLevelFailCounter[static_cast<size_t>(RunningLevel)];
    if (++losses < 2) return;
    // Cleared before the goal type is looked at, so a goal without a pattern starts over too. Four
    // losses in a row report at the second and the fourth.
    losses = 0;
    const char* pattern = nullptr;
    // The patterns must take the same four numbers in the same order, since one formatText call
    // serves them all.
    switch (mainGoalType()) {
        case kGoalCoins:
            pattern = "LevelFail_T%d_L%d_Coin%d_%d";
            break;
        case kGoalLikes:
            pattern = "LevelFail_T%d_L%d_Like%d_%d";
            break;
        case kGoalDishes:
            pattern = "LevelFail_T%d_L%d_Dish%d_%d";
            break;
        default:
            return;
    }
    CommonClass::FireBaseEventsCall(
        formatText(pattern, RunningTruck, RunningLevel, mainGoalTarget(), coinsEarned));
}
