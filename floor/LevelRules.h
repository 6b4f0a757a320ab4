// LevelRules: the rules of one level, with no nodes and no globals. It keeps the main goal and its
// progress, works out what a served dish and a finished customer pay (coins, tips, the fixed pay
// of a likes or dishes level, Double Coin), counts the combo of quick serves and its prizes, runs
// the clock of a timed level and the count of a customer-count level, says whether one more
// customer may come, whether the level is over and whether it is won, which rescue a lost level
// offers, and the record the result popups show. The level controller (PATopPanel) tells it what
// happens on the floor and shows what it says; it is built from the level's goals.
// Leans on the goal codes of floor/FloorTags.h, the combo prizes of content/ and the record and
// fail reasons of state/.
#pragma once

#include <vector>

#include "state/Boosters.h"

// The goals of one level as the level's setup hands them over.
struct LevelGoals {
    // 0 coins, 1 likes, 2 dishes.
    int mainType = 0;
    int target = 0;
    // 3 customers, 5 seconds; -1 when the level names none.
    int secondType = -1;
    int secondValue = 0;
    // The limit counts (customers finished, seconds elapsed) only in a level with exactly a
    // target and a limit.
    bool limitCounts = false;
    // 4 keep every customer, 6 no dustbin, 7 no burnt food; 0 none.
    int rule = 0;
    // What a dish pays in a level whose main goal is not coins.
    int coinsPerDish = 10;
};

// The goals of a level from its goal types and values (main goal, limit, optional rule).
LevelGoals levelGoalsFrom(const std::vector<int>& types, const std::vector<int>& values,
                          int coinsPerDish);

class LevelRules {
public:
    // How long a combo waits for the next serve, in seconds.
    static constexpr double kComboWindow = 3.0;
    // A timed level sends nobody with fewer seconds than this left.
    static constexpr int kLastArrivalSeconds = 5;
    // From this many seconds left the clock warns every second.
    static constexpr int kWarningSeconds = 10;

    explicit LevelRules(const LevelGoals& goals);

    const LevelGoals& goals() const { return goals_; }
    bool isTimed() const;
    bool countsCustomers() const;

    // ---- Pay ---------------------------------------------------------------------------------
    struct DishPay {
        int coins = 0;
        int tips = 0;
    };
    // A dish handed to a customer: its coins (the dish's own in a coin level, the fixed pay
    // otherwise) and its tips (one per ingredient, coin levels only, none from an Angry
    // customer), both doubled under Double Coin. Counts the dish.
    DishPay serveDish(int dishCoins, int ingredients, bool angry, bool doubleCoin);
    // A customer with the whole order pays what the bubble collected. In a coin level the pay
    // reaches the goal when its coins land (coinsLanded); otherwise it only counts toward the
    // level's coins, at once. Returns whether the pay is on its way to the goal.
    bool customerPaid(int coins, int tips);
    // The coins of a customer's pay reached the goal counter: goal and level's coins grow.
    void coinsLanded(int amount);
    // A customer left with the whole order.
    void customerServed() { ++customersServed_; }
    // A like or a plate icon reached the goal counter (likes and dishes levels).
    void goalIconLanded();

    // ---- Combo -------------------------------------------------------------------------------
    struct ComboStep {
        // 1 to 5; 0 in a level without combos.
        int count = 0;
        // Paid into the goal at once (from a count of 3).
        int prize = 0;
    };
    bool countsCombos() const;
    // A dish served: the combo goes on if its window is open, and starts again after 5.
    ComboStep comboServe(bool doubleCoin);
    // Time passes; true when the combo's window ran out in this step. A serve's window counts
    // from the end of the step it came in (serves come between steps, with the player's taps).
    bool advance(float seconds);
    int comboCount() const { return comboCount_; }
    int maxCombo() const { return maxCombo_; }

    // ---- The limit: customers or seconds ------------------------------------------------------
    // One customer sent to the counter.
    void customerSent() { ++customersSent_; }
    // Whether one more customer may come now.
    bool mayCallCustomer() const;
    // A customer left, served or not: counts toward a customer-count level's limit.
    void customerLeft();
    // Starts the clock of a timed level; false when the level has none.
    bool startClock();
    struct ClockTick {
        int left = 0;
        // The clock ran out with this second.
        bool ranOut = false;
        // Few seconds left: the clock warns.
        bool warn = false;
    };
    // One second of a timed level's clock.
    ClockTick clockSecond();
    // Customers or seconds left, never below 0.
    int left() const;

    // ---- Customers lost -----------------------------------------------------------------------
    // A customer's patience ran out (or the clock sent them away). `waiting`: someone was there;
    // `counts`: they had not been served. True when this breaks the keep-everyone rule: the level
    // stops to show it; a second loss while that is shown just leaves.
    bool customerGaveUp(bool waiting, bool counts);

    // ---- The level's end ----------------------------------------------------------------------
    // A timed level whose clock has run out.
    bool timeIsUp() const;
    bool allCustomersDone() const { return allCustomersDone_; }
    bool isTimeOver() const { return timeOver_; }
    bool won() const { return progress_ >= goals_.target; }
    // The rescue a level that ends now offers if it is lost.
    int failReasonAtEnd() const;
    // A "do not" rule broken: the rescue it offers. The rule's showing is over.
    int ruleBroken();
    // The player took a second chance: play goes on to the raised target and limit.
    void resumeAfterFail(int target, int secondValue);
    LevelRecord record() const;

    int progress() const { return progress_; }
    int customersSent() const { return customersSent_; }
    int customersServed() const { return customersServed_; }
    int customersLost() const { return customersLost_; }
    int dishesServed() const { return dishesServed_; }
    int totalCoins() const { return totalCoins_; }
    int totalComboCoins() const { return totalComboCoins_; }

private:
    LevelGoals goals_;
    int progress_ = 0;
    int secondProgress_ = 0;
    bool timeOver_ = false;
    bool allCustomersDone_ = false;
    int comboCount_ = 0;
    int maxCombo_ = 1;
    // Seconds the open combo window has run; the serve's own step is not counted.
    double comboElapsed_ = 0.0;
    bool comboFresh_ = false;
    int customersSent_ = 0;
    int customersServed_ = 0;
    int customersLost_ = 0;
    int dishesServed_ = 0;
    int totalCoins_ = 0;
    int totalComboCoins_ = 0;
    bool showingLoss_ = false;
};
