// Boosters (ids 701 to 709): their names and kinds, stock and switch-on flags in the store, and
// the record of the last level's end that the result and second-chance popups read.
// Every write is flushed at once; ResetAll writes its keys and flushes once.
#pragma once

namespace BoosterId {
inline constexpr int InstaCook = 701;     // before level: a cooking step takes 0.1 s
inline constexpr int DoubleCoin = 702;    // before level: dish coins, tips and combo prizes doubled
inline constexpr int MagicServe = 703;    // in level: serves every waiting customer
inline constexpr int InstaServe = 704;    // in level: serves one waiting customer
inline constexpr int BurnProof = 705;     // before level: cooked food does not burn
inline constexpr int Candy = 706;         // in level: refills the lowest patience bar
inline constexpr int ExtraChance = 707;   // second chance: continue a failed level
inline constexpr int MoreCustomer = 708;  // second chance: continue with 3 more customers
inline constexpr int ExtraTime = 709;     // second chance: continue with 30 more seconds
}  // namespace BoosterId

enum class BoosterKind { BeforeLevel, InLevel, SecondChance };

struct BoosterInfo {
    int id;
    const char* name;
    const char* description;
    BoosterKind kind;
    // Place in the booster shop, 1 to 9; also numbers its picture "BPS_Booster_%d.png".
    int row;
};

inline constexpr BoosterInfo kBoosters[] = {
    {701, "Insta Cook", "Cook dish instantly", BoosterKind::BeforeLevel, 2},
    {702, "Double Coin", "You earn double coin", BoosterKind::BeforeLevel, 3},
    {703, "Magic Serve", "Serve all customer at once", BoosterKind::InLevel, 4},
    {704, "Insta Serve", "Serve any one customer", BoosterKind::InLevel, 5},
    {705, "Burn Proof", "Food won't get overcooked anymore", BoosterKind::BeforeLevel, 1},
    {706, "Candy", "Give customer patience", BoosterKind::InLevel, 6},
    {707, "Extra Chance", "Give you a second chance to complete level", BoosterKind::SecondChance,
     7},
    {708, "More Customer", "Give you 3 more customer", BoosterKind::SecondChance, 8},
    {709, "Extra Time", "Give you 30 more seconds", BoosterKind::SecondChance, 9},
};

// The orders in which the screens list boosters.
inline constexpr int kBoosterShopOrder[] = {705, 701, 702, 703, 704, 706, 707, 708, 709};
inline constexpr int kBeforeLevelOrder[] = {702, 701, 705};
inline constexpr int kInLevelBarOrder[] = {706, 703, 704};
// First launch writes the starting stock in this order.
inline constexpr int kFirstStockOrder[] = {703, 704, 706, 705, 701, 702, 707, 708, 709};
inline constexpr int kFirstStock = 4;

// Name, description, kind and shop row of a booster; nullptr for an id outside 701..709.
const BoosterInfo* boosterInfo(int id);

// Stock; 0 if never written. There is no upper limit, and DECBooster has no lower one: every
// caller checks for at least 1 first.
int getBoosterCounter(int id);
void INCBooster(int id, int n);
void DECBooster(int id, int n);

// Switch-on flags of the before-level boosters (701, 702, 705), on for one level attempt.
void EnableBooster(int id);
bool isEnableBooster(int id);
// Switches 702, 701 and 705 off and clears the fail reason.
void ResetAll();

// The result of one level attempt, as the level controller hands it to its result popups.
struct LevelRecord {
    // Coins earned in the level, combo prizes included.
    int totalCoins = 0;
    int comboCoins = 0;
    int maxCombo = 0;
    // How far the main goal got (coins, likes or dishes).
    int achieved = 0;
};
// Saves the record under the last level's keys below.
void saveLevelRecord(const LevelRecord& record);

// The last level's end. Fail reason: 0 none, else the booster the second chance offers.
void setFailReason(int reason);
int getFailReason();
void setTotalCoinEarn(int coins);
int getTotalCoinEarn();
void setTotalComboCoin(int coins);
int getTotalComboCoin();
void setMaxCombo(int combo);
int getMaxCombo();
void setFinalAchivedTarget(int progress);
int getFinalAchivedTarget();

// Second-goal codes of a level that decide which rescue the second chance offers.
inline constexpr int kSecondGoalCustomers = 3;
inline constexpr int kSecondGoalSeconds = 5;

// Fail reason written when the level controller ends the level (before it decides between
// won and lost): Extra Time for a timed level, More Customer otherwise.
int failReasonAtLevelEnd(int secondGoalType);
// Fail reason when a level's special rule is broken: More Customer if a customer-limited
// level has no customers left to come, Extra Time if a timed level's clock has run out,
// otherwise Extra Chance.
int failReasonForBrokenRule(int secondGoalType, bool customersUsedUp, bool timeRanOut);
