// The desktop's Host (bridge/Host.h) and Platform: ads go to the simulated ads, analytics events
// are appended one a line to a local log file, vibration and the exit dialog are logged or asked
// in a window, message boxes become a notice drawn over the game (a modal box would stop the
// game's clock thread-wide), and web addresses open in the desktop's browser.
#pragma once

#include <string>

#include "app/Game.h"
#include "services/platform.h"

namespace desktop {

class SimulatedAds;
class AdOverlay;

class DesktopHost : public Host {
public:
    DesktopHost(SimulatedAds& ads, std::string analyticsLog)
        : ads_(ads), analyticsLog_(std::move(analyticsLog)) {}

    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    void showRewardedVideo() override;
    void analyticsEvent(const std::string& text) override;
    void exitPopup() override;
    void vibrate(int duration) override;
    void cancelVibrate() override;

private:
    SimulatedAds& ads_;
    std::string analyticsLog_;
    bool logFailed_ = false;
};

class DesktopPlatform : public stove::Platform {
public:
    explicit DesktopPlatform(AdOverlay& overlay) : overlay_(overlay) {}
    void messageBox(const std::string& title, const std::string& message) override;
    void openUrl(const std::string& url) override;

private:
    AdOverlay& overlay_;
};

// Default places under the user's data directory ($XDG_DATA_HOME, else ~/.local/share).
std::string defaultDataDir();
// Creates the folders of a file's path; false when that is impossible.
bool makeParentDirs(const std::string& filePath);

}  // namespace desktop
