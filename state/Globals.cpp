/*
 * Defines the shared game variables with their start values and restores them on request. The
 * start values stand twice, in the definitions and in resetGlobals, so a change to one must be
 * made in the other, or a reset game differs from a fresh process.
 */
#include "state/Globals.h"

int RunningTruck = 1;
int RunningLevel = 1;
int NumberOfLevelsInLevelScreen = 50;
int counter = 1;
int CustmerPation = 30;
int MultiPlier = 10;

float FirstCustomerComeTime = 3.0f;
float NextCustomerComeTime = 5.5f;

std::array<std::vector<int>, 100> CustOrderV;
std::vector<stove::Vec2> CustomerPosi;
std::vector<int> LevelGoalType;
std::vector<int> LevelGoalValue;

int ItemStart = 0;
int ItemEnd = 0;
int ReceipeStart = 0;
int ReceipeEnd = 0;

std::array<int, 120> isLevelFailCounter{};

bool isHintAvailble = false;
int HintIdentity = -1;
int SelectedHint = -1;
bool isDoubleTap = false;

float MusicVolume = 100.0f;
float EffectVolume = 100.0f;
int MusicID = 0;

float WidthAdjust = 0.0f;
float HeightAdjust = 0.0f;

void resetGlobals() {
    RunningTruck = 1;
    RunningLevel = 1;
    NumberOfLevelsInLevelScreen = 50;
    counter = 1;
    CustmerPation = 30;
    MultiPlier = 10;
    FirstCustomerComeTime = 3.0f;
    NextCustomerComeTime = 5.5f;
    // The array has a fixed 100 slots, so only the inner lists are emptied and index k - 1 stays
    // valid for customers 1 to 100.
    for (std::vector<int>& order : CustOrderV) order.clear();
    CustomerPosi.clear();
    LevelGoalType.clear();
    LevelGoalValue.clear();
    ItemStart = ItemEnd = ReceipeStart = ReceipeEnd = 0;
    isLevelFailCounter.fill(0);
    isHintAvailble = false;
    HintIdentity = -1;
    SelectedHint = -1;
    isDoubleTap = false;
    MusicVolume = 100.0f;
    EffectVolume = 100.0f;
    MusicID = 0;
    WidthAdjust = HeightAdjust = 0.0f;
}
