// Process-wide game variables shared by the screens, the kitchen and the level. Plain globals,
// used on the engine's thread only; none is saved by itself (saved state lives in the store).
// They keep the game's established names so that everyone on the game speaks of the same thing.
#pragma once

#include <array>
#include <vector>

#include "core/math.h"

// Truck being played, 1 to truckCount() (content/TruckRegistry.h).
extern int RunningTruck;
// Level being played, 1 to 50.
extern int RunningLevel;
// Levels per truck.
extern int NumberOfLevelsInLevelScreen;
// Truck page shown in the truck chooser, 1 to truckCount().
extern int counter;
// Seconds that a full patience bar takes to empty.
extern int CustmerPation;
// Coins credited per served dish in a level whose main goal is not coins.
extern int MultiPlier;

// Seconds from level start to the first customer, and between later arrivals.
extern float FirstCustomerComeTime;
extern float NextCustomerComeTime;

// The level's orders: list k - 1 holds the dishes of customer k, in order.
extern std::array<std::vector<int>, 100> CustOrderV;
// The customers' standing places at the counter, filled by the customer layer.
extern std::vector<stove::Vec2> CustomerPosi;
// Goal type codes of the level: main goal, limit, optional rule.
extern std::vector<int> LevelGoalType;
// Target of the main goal and the limit of the second goal.
extern std::vector<int> LevelGoalValue;

// First and last utensil/ingredient index, and first and last dish index, of the running truck.
extern int ItemStart;
extern int ItemEnd;
extern int ReceipeStart;
extern int ReceipeEnd;

// Failures counted per level number, shared by all trucks.
extern std::array<int, 120> isLevelFailCounter;

// A kitchen tutorial hint is running.
extern bool isHintAvailble;
// Station identity the current hint step accepts taps on; -1 none.
extern int HintIdentity;
// Dish of the hint in progress (702 or 706); -1 none.
extern int SelectedHint;
// The current kitchen touch is the second of a double tap.
extern bool isDoubleTap;

// Volumes handed to the audio engine: 100 until the settings set a fraction 0 to 1 (anything
// above 1.0 plays at full volume).
extern float MusicVolume;
extern float EffectVolume;
// Audio handle of the background music.
extern int MusicID;

// Screen-fit offsets: half of the extra logical width and height beyond 1136 x 640.
extern float WidthAdjust;
extern float HeightAdjust;

// Puts every variable above back to its start value, as a fresh process has them (the test
// harness runs it between cases).
void resetGlobals();
