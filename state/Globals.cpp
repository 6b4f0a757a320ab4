/*
 * Holds the one GameVariables object and binds each public name to a field in it, so writing
 * RunningLevel changes the object itself. resetGlobals() assigns over that object instead of
 * replacing it, which is why the names stay bound after a reset.
 */
#include "state/Globals.h"

namespace {

// Defined ahead of the references so that it is constructed before they bind to its fields.
GameVariables variables;

}  // namespace

int& RunningTruck = variables.RunningTruck;
int& RunningLevel = variables.RunningLevel;
int& NumberOfLevelsInLevelScreen = variables.NumberOfLevelsInLevelScreen;
int& counter = variables.counter;
int& CustmerPation = variables.CustmerPation;
int& MultiPlier = variables.MultiPlier;
float& FirstCustomerComeTime = variables.FirstCustomerComeTime;
float& NextCustomerComeTime = variables.NextCustomerComeTime;
std::array<std::vector<int>, 100>& CustOrderV = variables.CustOrderV;
std::vector<stove::Vec2>& CustomerPosi = variables.CustomerPosi;
std::vector<int>& LevelGoalType = variables.LevelGoalType;
std::vector<int>& LevelGoalValue = variables.LevelGoalValue;
int& ItemStart = variables.ItemStart;
int& ItemEnd = variables.ItemEnd;
int& ReceipeStart = variables.ReceipeStart;
int& ReceipeEnd = variables.ReceipeEnd;
std::array<int, 120>& isLevelFailCounter = variables.isLevelFailCounter;
bool& isHintAvailble = variables.isHintAvailble;
int& HintIdentity = variables.HintIdentity;
int& SelectedHint = variables.SelectedHint;
bool& isDoubleTap = variables.isDoubleTap;
float& MusicVolume = variables.MusicVolume;
float& EffectVolume = variables.EffectVolume;
int& MusicID = variables.MusicID;
float& WidthAdjust = variables.WidthAdjust;
float& HeightAdjust = variables.HeightAdjust;

// The vectors are emptied too, so an iterator or element reference taken earlier, into
// CustomerPosi for example, is no longer valid.
void resetGlobals() {
    variables = GameVariables{};
}
