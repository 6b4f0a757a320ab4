/*
 * Supplies the data and diamond effect that turn the shared video shop into the diamond shop.
 */
#include "shops/DiamondShop.h"

#include "screenkit/CommonEffects.h"
#include "state/StoreKeys.h"

namespace {
// The shown "X50" and the amount 50 are separate values and must be changed together.
const VideoRewardOffer kDiamondOffer{"Diamond Shop",
                                     "DCS_Diamond.png",
                                     "X50",
                                     "Watch ad to get free diamond",
                                     StoreKey::DiamondSHOP,
                                     50,
                                     AddDiamondEffect};
}

DiamondShop* DiamondShop::create() {
    return createPopup<DiamondShop>();
}

DiamondShop::DiamondShop() : VideoRewardShop(kDiamondOffer) {}
