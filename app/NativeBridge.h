// The host bridge, host to game: the entry points through which the host reports back. Hosts
// call them on the engine's thread (the thread that ticks the director), at any time after
// launch; none of them takes a lock. A host whose reports arrive on threads of its own (the
// Android activity's UI and ad threads) posts them instead (post, below): the engine's thread
// carries them out at the start of its next frame.
#pragma once

namespace Native {

// The host's own pause and resume (an incoming call, the screen going off): stop and restart the
// engine's clock. Sounds are left alone; the application object pauses them with the app.
void Pause();
void Resume();

// A rewarded video finished: sets the reward flag of the screen that asked for it ("VideoAds")
// to true in the store. Only the seven reward flags are ever set this way.
void VideoDone();
// A rewarded video failed or none was available: tells the player, pays nothing.
void VideoFail();
// A banner finished loading (loaded = true): marks it loaded and squeezes the running scene to
// 85 % of its height so the banner fits below it. Scenes started later keep their full height.
void ScaleMyView(bool loaded);

// ---- Reports from the host's own threads -------------------------------------------------------

// One report, as the host's natives receive it.
enum class Call { Resume, Pause, VideoDone, VideoFail, BannerLoaded, BannerNotLoaded };

// Safe on any thread, at any time (before launch too): queues the report and returns at once.
// Nothing of the game is touched until the engine's thread calls runPosted().
void post(Call call);
// On the engine's thread, at the start of each frame, before the director ticks: carries out the
// reports posted since the last call, in the order they were posted. Reports posted while it
// runs wait for the next frame.
void runPosted();

}  // namespace Native
