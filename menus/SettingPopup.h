// SettingPopup: the effects volume (a slider, kept in memory for this run only) and three links
// out: the studio's store page, this game's store page (to rate it) and the privacy policy.
// Only these three fixed addresses are ever opened.
// Leans on the popup pattern, the sound functions and the platform's open-a-web-address service.
#pragma once

#include "screenkit/PopupLayer.h"

namespace stove {
class Slider;
class Sprite;
}  // namespace stove

inline constexpr const char* kMoreAppsUrl =
    "https://play.google.com/store/apps/developer?id=Curbside+Kitchen+Studio";
inline constexpr const char* kRateUsUrl =
    "https://play.google.com/store/apps/details?id=com.curbside.kitchen";
inline constexpr const char* kPrivacyUrl = "https://curbside-kitchen.example/privacy";

class SettingPopup : public PopupLayer {
public:
    static SettingPopup* create();

    void PopupCreate() override;
    void PopupEnter() override;

    stove::Slider* getSlider() const { return slider_; }
    stove::Sprite* getMoreAppsButton() const { return moreApps_; }
    stove::Sprite* getRateButton() const { return rate_; }
    stove::Sprite* getPrivacyLink() const { return privacy_; }
    stove::Sprite* getCloseButton() const { return close_; }

protected:
    void onPopupTap() override;

private:
    stove::Sprite* plate_ = nullptr;
    stove::Sprite* row_ = nullptr;
    stove::Sprite* icon_ = nullptr;
    stove::Slider* slider_ = nullptr;
    stove::Sprite* moreApps_ = nullptr;
    stove::Sprite* rate_ = nullptr;
    stove::Sprite* privacy_ = nullptr;
    stove::Sprite* close_ = nullptr;
};
