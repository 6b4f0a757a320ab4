// PATopPanel: the level controller. It shows the top panel (goal progress, customers or seconds
// left, the special-target icon, the combo meter), owns the customer figures and the four order
// bubbles, brings customers in on the level's clock with the orders of the level's list, decides
// which waiting customer gets each finished dish, pays coins, tips, likes and combo prizes into
// the goal, runs the clock of timed levels, applies the in-level boosters, enforces the level's
// "do not" rule and ends the level with the won popup or the second chance.
// The kitchen layer (its parent) hands it dishes through PlayareaController; the booster bar and
// the result popups call it back. Level data comes from LevelGoalType, LevelGoalValue, CustOrderV.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "playarea/PlayareaController.h"
#include "screenkit/ScreenLayer.h"
#include "state/Boosters.h"

namespace stove {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace stove
class CustOrderPopup;
class CustomerLayer;
class HintPopup;

class PATopPanel : public ScreenLayer, public PlayareaController {
public:
    // The controller of the level played in `kitchen`.
    static PATopPanel* create(PlayareaKitchen& kitchen);
    explicit PATopPanel(PlayareaKitchen& kitchen);
    // The kitchen layer the level is played in.
    stove::Node* kitchen() const { return kitchen_.getKitchenLayer(); }

    // ---- The kitchen -------------------------------------------------------------------------
    bool ServeCustomer(ZimoSprite* dish, stove::Node* kitchenLayer) override;
    void PlayareaHintOverCallBack() override;
    void SpecialTargetFail(stove::Vec2 where) override;

    // ---- The order bubbles -------------------------------------------------------------------
    void ChangeMood(int place, int mood);
    // A customer's patience ran out, or the level's time is over.
    void RemoveCustomer(int place);

    // ---- The booster bar and the second chance -----------------------------------------------
    void PauseAllActivity();
    void ResumeAllActivity();
    void StartHint();
    void UseBooster(int boosterId);
    // The player took a second chance: the level goes on with the raised limit.
    void ResumeLevelAfterFail();

    // ---- The level's rhythm ------------------------------------------------------------------
    void updateTargetValue(bool bump);
    void CreateCustomerOrder();
    int getEmptySpace() const;
    void getCustReadyToCome();
    void CallGeneratedCustomer();
    void StartTimer();
    void Timer();
    void DishCollect(stove::Vec2 point);
    void AddCombo(stove::Vec2 point);
    void CoinCollect(stove::Vec2 point, int coins, int tips);
    void LikeCollect(stove::Vec2 point);
    void increaseCustomerGoalValue();
    void CheckLevelDone();
    void LevelDone();
    // Pauses (or resumes) the node and everything under it, depth first.
    static void PauseAllChild(stove::Node* node, bool pause);

    // ---- What the screen shows, for tests and the bot ----------------------------------------
    CustOrderPopup* getOrderPopup(int place) const { return bubbles_[static_cast<size_t>(place)]; }
    stove::Label* getGoalLabel() const { return goalLabel_; }
    stove::Label* getSecondLabel() const { return secondLabel_; }
    stove::Sprite* getSpecialTargetIcon() const { return specialIcon_; }
    stove::ProgressTimer* getComboStepTimer() const { return comboSteps_; }
    int getGoalProgress() const { return goalProgress_; }
    int getComboCount() const { return comboCount_; }
    int getMaxCombo() const { return maxCombo_; }
    int getTotalCoins() const { return totalCoins_; }
    int getTotalComboCoins() const { return totalComboCoins_; }
    int getCustomersSent() const { return customersSent_; }
    bool isTimeOver() const { return timeOver_; }
    bool areAllCustomersDone() const { return allCustomersDone_; }
    // Customers who left with their whole order, customers who gave up, dishes handed over.
    // The level as it stands, as the result popups show it; saved as the last level's record.
    LevelRecord levelRecord() const;
    int getCustomersServed() const { return customersServed_; }
    int getCustomersLost() const { return customersLost_; }
    int getDishesServed() const { return dishesServed_; }

protected:
    void onTouchEnded(const stove::Touch& touch) override;

private:
    PlayareaKitchen& kitchen_;
    bool resultPopupShown() const;
    int secondGoalType() const;
    int specialTarget() const;
    bool hasTwoGoalValues() const;
    // Pays and crosses off one dish of the bubble's order; completes the customer after the last.
    void serveDish(CustOrderPopup* bubble, int recipe);
    void completeCustomer(CustOrderPopup* bubble);
    // Bubbles with an arrived customer still waiting, least patience first.
    std::vector<CustOrderPopup*> waitingCustomers() const;
    // A goal icon flying from `start` to the goal counter after `delay`; returns its flight time.
    float flyGoalIcon(int goalType, stove::Vec2 start, float delay, std::function<void()> landed);
    // A pay label ("%d Coins", "%d Tips", "%d Combo") that grows and rises from `at` after
    // `delay`. Labels of serves close together would cover each other: each one takes the
    // nearest row, above or below `at`, whose path stays clear of the labels still rising, and
    // waits a moment when no row is clear.
    void floatingLabel(const std::string& text, stove::Color4B color, stove::Size box,
                       stove::Vec2 at, float delay, float rise);
    struct RisingLabel {
        stove::Vec2 start;
        float width = 0;
        double shownAt = 0;  // time it appears, on labelClock_
        float rise = 0;
    };
    struct LabelPlace {
        stove::Vec2 at;
        float delay = 0;
    };
    LabelPlace clearRow(stove::Vec2 at, float width, float delay, float rise);
    void addParticle(const char* plist, stove::Vec2 at);
    // The level's result as the result popups read it.
    void writeLevelRecord();
    void pauseLevel();
    void resumeLevel();
    // The level is lost: the second chance (or, without one, the level-lost popup).
    void openSecondChance();
    // A spotlight overlay on the kitchen at a world point.
    HintPopup* spotlight(stove::Vec2 worldPoint, float scaleX, float scaleY);
    // The special-target icon flies to the point and back while the level stands still.
    void flyRuleIcon(HintPopup* hint, stove::Vec2 worldPoint, std::function<void()> afterReturn);

    int sparkleSound_ = 0;
    stove::Layer* topLayer_ = nullptr;
    CustomerLayer* customers_ = nullptr;
    stove::Sprite* goalBack_ = nullptr;
    stove::Sprite* specialIcon_ = nullptr;
    stove::ProgressTimer* goalBar_ = nullptr;
    stove::Label* goalLabel_ = nullptr;
    stove::Label* secondLabel_ = nullptr;
    int goalTarget_ = 0;
    int goalProgress_ = 0;
    int secondGoalValue_ = 0;
    int secondGoalProgress_ = 0;
    bool timeOver_ = false;
    int comboCount_ = 0;
    stove::Sprite* comboFrame_ = nullptr;
    stove::ProgressTimer* comboWindow_ = nullptr;
    stove::ProgressTimer* comboSteps_ = nullptr;
    std::array<CustOrderPopup*, 4> bubbles_{};
    std::vector<int> placeOrder_;
    bool ready_ = false;
    int orderIndex_ = 0;
    int customersSent_ = 0;
    bool allCustomersDone_ = false;
    int totalCoins_ = 0;
    int totalComboCoins_ = 0;
    int maxCombo_ = 1;
    int customersServed_ = 0;
    int customersLost_ = 0;
    int dishesServed_ = 0;
    // A lost customer's rule animation is running; later losses just leave.
    bool ruleBroken_ = false;
    // False while the clock sends away a customer who was served already.
    bool countLoss_ = true;
    // Keys of pending pay-outs.
    int payouts_ = 0;
    // Pay labels on screen or about to be, on the panel's own clock.
    std::vector<RisingLabel> rising_;
    double labelClock_ = 0;
};
