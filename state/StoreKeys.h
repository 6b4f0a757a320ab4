// Every key the game keeps in the store, spelled exactly as saved games know it (irregular
// spellings included: they are the file format). Fixed keys are constants; key families are
// built from decimal numbers without leading zeros: BoosterCounter(705) is "BoosterCounter_705".
#pragma once

#include <string>

namespace StoreKey {

// Launch and advertising.
inline constexpr const char* isFirstTimeSet = "isFirstTimeSet";
inline constexpr const char* AdScaleRatio = "AdScaleRatio";
inline constexpr const char* isAdLoaded = "isAdLoaded";
inline constexpr const char* VideoAds = "VideoAds";

// Wallet.
inline constexpr const char* GameCoin = "GameCoin";
inline constexpr const char* GameDiamond = "GameDiamond";
inline constexpr const char* GameEnergy = "GameEnergy";

// Refill timer n (only timer 1, the energy refill, is used) and its local start time.
std::string setTimerStatus(int n);
std::string SaveTimeYear(int n);   // years since 1900
std::string SaveTimeMonth(int n);  // 0 = January
std::string SaveTimeDay(int n);    // day of month
std::string SaveTimeHour(int n);
std::string SaveTimeMin(int n);
std::string SaveTimeSec(int n);

// Boosters and the last level's result.
std::string BoosterCounter(int booster);
std::string BoosterEnable(int booster);
inline constexpr const char* FailReason = "FailReason";
inline constexpr const char* setTotalCoinEarn = "setTotalCoinEarn";
inline constexpr const char* setTotalComboCoin = "setTotalComboCoin";
inline constexpr const char* setMaxCombo = "setMaxCombo";
inline constexpr const char* setFinalAchivedTarget = "setFinalAchivedTarget";

// Trucks, items and progress.
std::string SetConfigTruck(int truck);
std::string setTruckLevel(int truck);
std::string setReachLevel(int truck);
std::string setItemLevel(int truck, int item);
std::string setItemUnlockLevel(int truck, int item);
std::string setItemUpgradeCoin(int truck, int item);
std::string setItemInitCoin(int truck, int item);
std::string setItemInitPatience(int truck, int item);

// Tutorial and one-time flags.
std::string ItemUnlockEffect(int station);
std::string IsHintDone(int truck, int dish);
inline constexpr const char* isLevelScreenOpen = "isLevelScreenOpen";
inline constexpr const char* IsHandShow_MainScreen = "IsHandShow_MainScreen";
inline constexpr const char* IsHandShow_Truckselection = "IsHandShow_Truckselection";
inline constexpr const char* IsHandShow_StartScreen = "IsHandShow_StartScreen";
inline constexpr const char* IsHandShow_Upgrade = "IsHandShow_Upgrade";  // int, counts to 8
inline constexpr const char* IsHandShow_FreePlay = "IsHandShow_FreePlay";
inline constexpr const char* IsHandShow_UpgradePopup1 = "IsHandShow_UpgradePopup1";
inline constexpr const char* IsHandShow_UpgradePopup2 = "IsHandShow_UpgradePopup2";
inline constexpr const char* IsHandShow_UpgradePopup3 = "IsHandShow_UpgradePopup3";

// Reward flags: one per rewarded-video request, set by a finished video, paid by its screen.
inline constexpr const char* CoinShop = "CoinShop";
inline constexpr const char* DiamondSHOP = "DiamondSHOP";
inline constexpr const char* EnergyShopVideo = "EnergyShopVideo";
inline constexpr const char* BoosterVideo = "BoosterVideo";
inline constexpr const char* SecondChanceVideo = "SecondChanceVideo";
inline constexpr const char* FreePlay = "FreePlay";
inline constexpr const char* DoubleCoin = "DoubleCoin";
inline constexpr const char* RewardFlags[] = {
    CoinShop, DiamondSHOP, EnergyShopVideo, BoosterVideo, SecondChanceVideo, FreePlay, DoubleCoin};

}  // namespace StoreKey
