/*
 * Supplies the texts, flag key, amount and coin effect that turn the shared video shop into the
 * coin shop.
 */
#include "shops/CoinShop.h"

#include "screenkit/CommonEffects.h"
#include "state/StoreKeys.h"

namespace {
const VideoRewardOffer kCoinOffer{
    "Coin Shop", "DCS_Coin.png", "X100", "Watch ad to get free coin", StoreKey::CoinShop,
    100,         AddCoinEffect};
}

CoinShop* CoinShop::create() {
    return createPopup<CoinShop>();
}

CoinShop::CoinShop() : VideoRewardShop(kCoinOffer) {}
