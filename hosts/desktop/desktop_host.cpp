#include "desktop_host.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ad_overlay.h"
#include "core/log.h"
#include "output_files.h"
#include "simulated_ads.h"

namespace desktop {

void DesktopHost::showBanner() { ads_.showBanner(); }
void DesktopHost::hideBanner() { ads_.hideBanner(); }
void DesktopHost::showInterstitial() { ads_.showInterstitial(); }
void DesktopHost::showRewardedVideo() { ads_.showRewardedVideo(); }

void DesktopHost::analyticsEvent(const std::string& text) {
    stove::log("analytics: %s", text.c_str());
    if (analyticsLog_.empty()) return;
    // Opened per event: events are rare (level ends) and each line is on disk at once. Only a
    // regular file is appended to, and opening it never waits (a pipe nobody reads would hold the
    // game still).
    std::string why = "cannot create its folder";
    const int fd = makeParentDirs(analyticsLog_) ? openOutputFile(analyticsLog_, false, true, &why)
                                                 : -1;
    bool written = fd >= 0;
    if (written) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        const std::string line = std::string(stamp) + " " + text + "\n";
        written = writeAll(fd, line.data(), line.size());
        if (!written) why = std::strerror(errno);
        if (::close(fd) != 0 && written) {
            written = false;
            why = std::strerror(errno);
        }
    }
    if (!written && !logFailed_) {
        reportWriteFailure("the analytics log " + quoted(analyticsLog_, analyticsLog_.size()) +
                           " cannot be written: " + why);
        logFailed_ = true;
    }
}

void DesktopHost::exitPopup() {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, "Curbside Kitchen",
                           "Do you want to quit the game?", 2, buttons, nullptr};
    // Only button 1 quits; closing the box without a choice leaves another value here and the game
    // goes on.
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        stove::log("exit popup: no dialog available (%s)", SDL_GetError());
        return;
    }
    if (chosen == 1) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

void DesktopHost::vibrate(int duration) { stove::log("vibrate: %d", duration); }
void DesktopHost::cancelVibrate() { stove::log("vibrate: cancelled"); }

void DesktopPlatform::messageBox(const std::string& title, const std::string& message) {
    stove::log("message box: \"%s\" \"%s\"", title.c_str(), message.c_str());
    overlay_.notice(title.empty() ? message : title + ": " + message);
}

void DesktopPlatform::openUrl(const std::string& url) {
    stove::log("open url: %s", url.c_str());
    if (SDL_OpenURL(url.c_str()) != 0) stove::log("open url: %s", SDL_GetError());
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts. An unset, empty or relative value falls through to HOME, and
    // then to a folder under the working directory.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/curbside-kitchen";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/curbside-kitchen";
    return "./curbside-data";
}

bool makeParentDirs(const std::string& filePath) {
    size_t slash = filePath.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string dir = filePath.substr(0, slash);
    // Makes each ancestor in turn: for "/a/b/f.txt" i stops at 2 and 4, giving "/a" and then
    // "/a/b". Starting at 1 skips the leading slash.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir reports EEXIST for a plain file too, so the last part is checked to be a directory.
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace desktop
