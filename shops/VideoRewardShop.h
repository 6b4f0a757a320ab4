// The coin and diamond shops: twins with one layout that sell their currency for a rewarded
// video. A table row names what differs (title, pictures, amount, reward flag); the shop asks
// for a video, polls the flag every frame while it waits, and pays once when it reads true.
// Leans on the popup pattern, the host bridge (videos) and the flying-icon effects (payment).
#pragma once

#include <functional>

#include "screenkit/PopupLayer.h"

namespace stove {
class Sprite;
}

struct VideoRewardOffer {
    const char* title;
    const char* icon;
    const char* amountText;
    const char* offerText;
    // Store key the finished video sets.
    const char* rewardFlag;
    int amount;
    // The flying icons that credit the wallet 0.7 s after the reward is seen.
    void (*pay)(stove::Node* source, stove::Node* layer, int amount,
                std::function<void()> withCredit);
};

class VideoRewardShop : public PopupLayer {
public:
    explicit VideoRewardShop(const VideoRewardOffer& offer);

    void PopupCreate() override;
    void PopupEnter() override;
    void update(float dt) override;

    stove::Sprite* getVideoButton() const { return video_; }
    stove::Sprite* getCloseButton() const { return close_; }

protected:
    void onPopupTap() override;

private:
    const VideoRewardOffer& offer_;
    stove::Sprite* plate_ = nullptr;
    stove::Sprite* icon_ = nullptr;
    stove::Node* amount_ = nullptr;
    stove::Node* offerLabel_ = nullptr;
    stove::Sprite* video_ = nullptr;
    stove::Sprite* close_ = nullptr;
};
