// The signals that ask the desktop host to stop (SIGTERM, SIGINT, SIGHUP): caught instead of
// killing the process, so the frame loop ends at its next frame and the store is flushed on the
// way out, as when the window is closed.
#pragma once

namespace desktop {

// Installs the handlers (once; later calls do nothing).
void installQuitSignals();
// The number of the signal that asked to stop, 0 while none did.
int quitSignal();
// Forgets a signal seen (a host run again in the same process starts afresh).
void clearQuitSignal();

}  // namespace desktop
