// The browser's Host: the desktop's simulated rewarded videos and banner, drawn into the page's
// canvas as the desktop draws them into its window, and analytics events written to the browser's
// console (one line each, "analytics: EVENT"). An ad network would be another Host.
#pragma once

#include <string>

#include "desktop_host.h"

namespace web {

class WebHost : public desktop::DesktopHost {
public:
    explicit WebHost(desktop::SimulatedAds& ads) : DesktopHost(ads, "") {}
    void analyticsEvent(const std::string& text) override;
    void vibrate(int duration) override;
    void cancelVibrate() override;
    void exitPopup() override;
};

}  // namespace web
