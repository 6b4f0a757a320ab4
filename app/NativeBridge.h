// The host bridge, host to game: the entry points through which the host reports back. Hosts
// call them on the engine's thread (the thread that ticks the director), at any time after
// launch; none of them takes a lock.
#pragma once

namespace Native {

// A rewarded video finished: sets the reward flag of the screen that asked for it ("VideoAds")
// to true in the store. Only the seven reward flags are ever set this way.
void VideoDone();
// A rewarded video failed or none was available: tells the player, pays nothing.
void VideoFail();

}  // namespace Native
