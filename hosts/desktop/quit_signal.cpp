/*
 * Turns a stop signal into a stored number that the host polls, so no shutdown work runs inside
 * the handler. If several signals arrive, the last one's number stays.
 */
#include "quit_signal.h"

#include <csignal>
#include <initializer_list>

namespace desktop {

namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void onQuitSignal(int number) {
    gSignal = number;
}

}  // namespace

void installQuitSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

int quitSignal() {
    return gSignal;
}

void clearQuitSignal() {
    gSignal = 0;
}

}  // namespace desktop
