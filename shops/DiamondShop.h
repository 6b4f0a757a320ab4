// DiamondShop: 50 diamonds for a rewarded video (the diamond twin of the video reward shop).
#pragma once

#include "shops/VideoRewardShop.h"

class DiamondShop : public VideoRewardShop {
public:
    static DiamondShop* create();
    DiamondShop();
};
