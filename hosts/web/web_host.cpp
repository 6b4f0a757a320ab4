#include "web_host.h"

#include <emscripten.h>

#include "core/log.h"

namespace web {

void WebHost::analyticsEvent(const std::string& text) {
    emscripten_log(EM_LOG_CONSOLE, "analytics: %s", text.c_str());
}

void WebHost::vibrate(int duration) {
    // Phones' browsers vibrate on a page's request; others have no vibrator and ignore it.
    const std::string call =
        "if (navigator.vibrate) navigator.vibrate(" + std::to_string(duration) + ")";
    emscripten_run_script(call.c_str());
}

void WebHost::cancelVibrate() {
    emscripten_run_script("if (navigator.vibrate) navigator.vibrate(0)");
}

void WebHost::exitPopup() {
    // A page is left by its tab, not by the game: the back key on the title does nothing here.
    stove::log("exit popup: a page is closed by the browser, not by the game");
}

}  // namespace web
