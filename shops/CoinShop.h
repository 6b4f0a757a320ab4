// CoinShop: 100 coins for a rewarded video (the coin twin of the video reward shop).
#pragma once

#include "shops/VideoRewardShop.h"

class CoinShop : public VideoRewardShop {
public:
    static CoinShop* create();
    CoinShop();
};
