// PATopPanel: the level controller and the view of the level's rules (LevelRules). It shows the
// top panel (goal progress, customers or seconds left, the special-target icon, the combo meter),
// owns the customer figures and the four order bubbles, brings customers in on the level's clock
// with the orders of the level's list, decides which waiting customer gets each finished dish,
// flies the goal icons and floats the pay labels, applies the in-level boosters, shows a broken
// "do not" rule and places the level's result popups. What a serve pays, the combo, the clock and
// whether the level is won are the rules' to say.
// The kitchen layer (its parent) hands it dishes through PlayareaController; the bubbles, the
// booster bar and the second chance call it back through the links of floor/LevelLinks.h. Level
// data comes from LevelGoalType and LevelGoalValue (read into the rules when the level starts and
// after a second chance) and from CustOrderV.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "floor/LevelLinks.h"
#include "floor/LevelRules.h"
#include "playarea/PlayareaController.h"
#include "screenkit/ScreenLayer.h"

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
    // The rules of the level played here.
    const LevelRules& rules() const { return rules_; }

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
    // What the booster bar of this level may ask of it.
    BoosterBarLink boosterBarLink();
    // The player took a second chance: the level goes on with the raised limit.
    void ResumeLevelAfterFail();
    // The player declined it: the level-lost popup over the level.
    void OpenLevelFail();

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
    int getGoalProgress() const { return rules_.progress(); }
    int getComboCount() const { return rules_.comboCount(); }
    int getMaxCombo() const { return rules_.maxCombo(); }
    int getTotalCoins() const { return rules_.totalCoins(); }
    int getTotalComboCoins() const { return rules_.totalComboCoins(); }
    int getCustomersSent() const { return rules_.customersSent(); }
    bool isTimeOver() const { return rules_.isTimeOver(); }
    bool areAllCustomersDone() const { return rules_.allCustomersDone(); }
    // The level as it stands, as the result popups show it; saved as the last level's record.
    LevelRecord levelRecord() const { return rules_.record(); }
    // Customers who left with their whole order, customers who gave up, dishes handed over.
    int getCustomersServed() const { return rules_.customersServed(); }
    int getCustomersLost() const { return rules_.customersLost(); }
    int getDishesServed() const { return rules_.dishesServed(); }

protected:
    void onTouchEnded(const stove::Touch& touch) override;

private:
    PlayareaKitchen& kitchen_;
    LevelRules rules_;
    bool resultPopupShown() const;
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
    // The level is lost: the second chance, whose refusal leads to the level-lost popup.
    void openSecondChance();
    // Every popup that ends a level (won, second chance, lost) goes over the paused level here,
    // on the kitchen layer above the kitchen, the floor and the booster bar.
    void placeResultPopup(stove::Node* popup, int tag);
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
    stove::Sprite* comboFrame_ = nullptr;
    stove::ProgressTimer* comboWindow_ = nullptr;
    stove::ProgressTimer* comboSteps_ = nullptr;
    std::array<CustOrderPopup*, 4> bubbles_{};
    std::vector<int> placeOrder_;
    bool ready_ = false;
    int orderIndex_ = 0;
    // False while the clock sends away a customer who was served already.
    bool countLoss_ = true;
    // Keys of pending pay-outs.
    int payouts_ = 0;
    // Pay labels on screen or about to be, on the panel's own clock.
    std::vector<RisingLabel> rising_;
    double labelClock_ = 0;
};
