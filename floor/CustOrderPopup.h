// CustOrderPopup: the order bubble above one counter place. It shows the customer's order (one
// to three dish pictures stacked in a thinking panel) and a patience bar that drains while the
// customer waits and turns yellow and red as the mood sours; it keeps the coins and tips the
// customer will pay and crosses off each served dish. It tells the level (through its link, the
// level controller) when the mood changes and when the customer gives up. One bubble per place,
// reused all level. Leans on content/ for dish pictures and on the kitchen's sprite.
#pragma once

#include <array>
#include <vector>

#include "floor/LevelLinks.h"
#include "screenkit/ScreenLayer.h"

namespace stove {
class ProgressTimer;
class Sprite;
}  // namespace stove
class ZimoSprite;

class CustOrderPopup : public ScreenLayer {
public:
    // The bubble of counter place `placeIndex`, reporting moods and give-ups to `level`.
    static CustOrderPopup* createWithScene(int placeIndex, OrderBubbleLink level);
    CustOrderPopup(int placeIndex, OrderBubbleLink level);

    // A new customer's order; it opens `delay` seconds later, when the customer has arrived.
    void ActivateOrder(std::vector<int> order, float delay);
    void OrderShow();
    void ChangeProgressTexture();
    // Full patience again, mood Normal.
    void ResetProgress();
    // Stops the drain where it is.
    void PauseProgress();
    // Remaining patience, 0 to 100.
    float getProgressPercentage() const;
    // The customer gives up (patience gone, or the level's time is over).
    void TimeOver();
    // Closes the panel after a complete serve (the flags stay).
    void PopupClose();
    // The place is free again.
    void ResetPopup();
    std::vector<int> getActivityList() const { return order_; }
    // World position of the slot showing this dish; (0, 0) when none does.
    stove::Vec2 getItemPosi(int recipe) const;
    void DeleteOrderItem(int recipe);
    void RearrangeItem();
    int getOrderIndex() const { return placeIndex_; }
    // The customer's pay grows by what the level's rules gave the dish.
    void INCCustCoin(int coins);
    int getCustCoin() const { return coins_; }
    void INCCustTips(int tips);
    int getCustTips() const { return tips_; }
    int getCustMood() const { return mood_; }

    bool isActive() const { return active_; }
    bool isFinished() const { return finished_; }
    void setFinished(bool finished) { finished_ = finished; }
    bool isShown() const { return shown_; }

    stove::Sprite* getPanel() const { return panel_; }
    ZimoSprite* getSlot(int i) const { return slots_[static_cast<size_t>(i)]; }
    stove::ProgressTimer* getPatienceBar() const { return bar_; }
    stove::Sprite* getPatienceBack() const { return back_; }

    void update(float dt) override;

protected:
    void onTouchEnded(const stove::Touch& touch) override;

private:
    OrderBubbleLink level_;
    void startDrain();
    void reportMood();
    void placeSlot(ZimoSprite* slot, stove::Vec2 at, float height);
    stove::Vec2 panelCentre() const;

    stove::Layer* container_ = nullptr;
    stove::Sprite* panel_ = nullptr;
    std::array<ZimoSprite*, 3> slots_{};
    stove::Sprite* back_ = nullptr;
    stove::ProgressTimer* bar_ = nullptr;
    int mood_ = 0;
    std::vector<int> order_;
    int placeIndex_ = 0;
    int coins_ = 0;
    int tips_ = 0;
    bool active_ = false;
    bool finished_ = false;
    bool shown_ = false;
};
