// Process-wide game variables shared by the screens, the kitchen and the level. Plain variables,
// used on the engine's thread only; none is saved by itself (saved state lives in the store).
// They keep the game's established names so that everyone on the game speaks of the same thing.
#pragma once

#include <array>
#include <vector>

#include "core/math.h"

// Every variable with its start value, written once: the process starts with these values and
// resetGlobals() puts them back.
struct GameVariables {
    // Truck being played, 1 to truckCount() (content/TruckRegistry.h).
    int RunningTruck = 1;
    // Level being played, 1 to 50.
    int RunningLevel = 1;
    // Levels per truck.
    int NumberOfLevelsInLevelScreen = 50;
    // Truck page shown in the truck chooser, 1 to truckCount().
    int counter = 1;
    // Seconds that a full patience bar takes to empty.
    int CustmerPation = 30;
    // Coins credited per served dish in a level whose main goal is not coins.
    int MultiPlier = 10;

    // Seconds from level start to the first customer, and between later arrivals.
    float FirstCustomerComeTime = 3.0f;
    float NextCustomerComeTime = 5.5f;

    // The level's orders: list k - 1 holds the dishes of customer k, in order.
    std::array<std::vector<int>, 100> CustOrderV{};
    // The customers' standing places at the counter, filled by the customer layer.
    std::vector<stove::Vec2> CustomerPosi{};
    // Goal type codes of the level: main goal, limit, optional rule.
    std::vector<int> LevelGoalType{};
    // Target of the main goal and the limit of the second goal.
    std::vector<int> LevelGoalValue{};

    // First and last utensil/ingredient index, and first and last dish index, of the running
    // truck.
    int ItemStart = 0;
    int ItemEnd = 0;
    int ReceipeStart = 0;
    int ReceipeEnd = 0;

    // Failures counted per level number, shared by all trucks.
    std::array<int, 120> isLevelFailCounter{};

    // A kitchen tutorial hint is running.
    bool isHintAvailble = false;
    // Station identity the current hint step accepts taps on; -1 none.
    int HintIdentity = -1;
    // Dish of the hint in progress (702 or 706); -1 none.
    int SelectedHint = -1;
    // The current kitchen touch is the second of a double tap.
    bool isDoubleTap = false;

    // Volumes handed to the audio engine: 100 until the settings set a fraction 0 to 1 (anything
    // above 1.0 plays at full volume).
    float MusicVolume = 100.0f;
    float EffectVolume = 100.0f;
    // Audio handle of the background music.
    int MusicID = 0;

    // Screen-fit offsets: half of the extra logical width and height beyond 1136 x 640.
    float WidthAdjust = 0.0f;
    float HeightAdjust = 0.0f;
};

// The variables by their game names, each a name for its field of the process's one
// GameVariables.
extern int& RunningTruck;
extern int& RunningLevel;
extern int& NumberOfLevelsInLevelScreen;
extern int& counter;
extern int& CustmerPation;
extern int& MultiPlier;
extern float& FirstCustomerComeTime;
extern float& NextCustomerComeTime;
extern std::array<std::vector<int>, 100>& CustOrderV;
extern std::vector<stove::Vec2>& CustomerPosi;
extern std::vector<int>& LevelGoalType;
extern std::vector<int>& LevelGoalValue;
extern int& ItemStart;
extern int& ItemEnd;
extern int& ReceipeStart;
extern int& ReceipeEnd;
extern std::array<int, 120>& isLevelFailCounter;
extern bool& isHintAvailble;
extern int& HintIdentity;
extern int& SelectedHint;
extern bool& isDoubleTap;
extern float& MusicVolume;
extern float& EffectVolume;
extern int& MusicID;
extern float& WidthAdjust;
extern float& HeightAdjust;

// Puts every variable back to its start value (GameVariables{}), as a fresh process has them
// (the test harness runs it between cases).
void resetGlobals();
