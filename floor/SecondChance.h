// SecondChance: the offer that follows a lost level, on the paused play area. One booster of the
// kind that fits the failure (the stored fail reason: 707 Extra Chance, 708 More Customer, 709
// Extra Time), or a rewarded video, continues the level with the booster's effect; closing leads
// to the level-lost popup. It can open again in the same level, once for every failure.
// Leans on the popup pattern, the boosters, the rewarded-video protocol and the level's link.
#pragma once

#include "floor/LevelLinks.h"
#include "screenkit/PopupLayer.h"

namespace stove {
class Label;
class Sprite;
}  // namespace stove

class SecondChance : public PopupLayer {
public:
    // The offer of the lost `level`, from the fail reason stored for it.
    static SecondChance* create(SecondChanceLink level);
    explicit SecondChance(SecondChanceLink level);

    void PopupCreate() override;
    void PopupEnter() override;
    // Every frame after the video button: waits for the video's reward flag.
    void AfterWatchAdCallBack(float dt);

    int getOffer() const { return offer_; }
    stove::Sprite* getUseButton() const { return use_; }
    stove::Sprite* getVideoButton() const { return video_; }
    stove::Sprite* getCloseButton() const { return close_; }
    stove::Label* getOfferText() const { return boosterOffer_; }
    stove::Label* getStockText() const { return stock_; }

protected:
    void onPopupTap() override;

private:
    // Raises the level's second goal by what the offer gives, then resumes the level 0.3 s later.
    void continueLevel();
    // "You have %d Booster" with the stock of the offered booster.
    void showStock();

    SecondChanceLink level_;
    int offer_ = 0;
    stove::Sprite* plate_ = nullptr;
    stove::Sprite* divider_ = nullptr;
    stove::Sprite* boosterIcon_ = nullptr;
    stove::Sprite* videoIcon_ = nullptr;
    stove::Label* boosterOffer_ = nullptr;
    stove::Label* videoOffer_ = nullptr;
    stove::Label* stock_ = nullptr;
    stove::Sprite* use_ = nullptr;
    stove::Sprite* video_ = nullptr;
    stove::Sprite* close_ = nullptr;
};
