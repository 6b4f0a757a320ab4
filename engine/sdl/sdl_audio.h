// Sound effects through SDL2_mixer: one decoded chunk per file (kept for the whole run), one mixer
// channel per playing sound, and handles that stay valid only while their sound owns its channel,
// so stopping an old handle never stops a newer sound that took over the channel.
// A file that is missing or cannot be decoded is logged once and plays as silence. With no sound
// device at all the backend falls back to SDL's silent driver and keeps its bookkeeping.
//
// The mixer can be opened later than the backend is made (a host does so to keep the sound library
// off the way to its first frame): sounds asked for before then wait, with their handles, loop
// flags and volumes, and start once the mixer is open; stopping, pausing and volume changes apply
// to them while they wait.
#pragma once

#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend/audio_backend.h"

struct Mix_Chunk;

namespace stove {

struct MixerApi;

class SdlAudio : public AudioBackend {
public:
    enum class Opening {
        // The mixer opens in the constructor.
        Now,
        // The mixer opens once openInBackground() has loaded its library and update() (or any
        // other call) finds it there.
        Later,
    };
    // File names are found under the asset root.
    explicit SdlAudio(Opening opening = Opening::Now);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Returns a handle > 0, or 0 when the file cannot be played. Volume 0..1.
    int play(const std::string& file, bool loop, float volume) override;
    void stop(int handle) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int handle, float volume) override;

    // Starts loading the sound library on a worker thread (nothing once started or open).
    void openInBackground();
    // On the caller's thread: opens the mixer when its library has loaded and starts the sounds
    // that waited for it. A host that opens later calls it every frame.
    void update();

    // A waiting sound counts as playing.
    bool isPlaying(int handle) const;
    bool isOpen() const { return open_; }
    // Whether sounds are still waiting for the mixer (it is neither open nor given up).
    bool waiting() const { return !open_ && !failed_; }

private:
    struct Waiting {
        int handle;
        std::string file;
        bool loop;
        float volume;
    };

    void openMixer();
    // No sound library: says why and plays silently from now on (sounds waiting are dropped).
    void withoutLibrary();
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(int handle) const;
    // Plays `file` on a free channel (or the oldest one-shot's) under `handle`; false when it
    // cannot be played.
    bool start(int handle, const std::string& file, bool loop, float volume);

    const MixerApi* mix_ = nullptr;
    std::future<const MixerApi*> loading_;
    bool open_ = false;
    bool failed_ = false;
    bool paused_ = false;
    int nextHandle_ = 1;
    std::vector<Waiting> waiting_;
    // Handle currently owning each mixer channel (0 = none), and whether it loops.
    std::vector<int> owner_;
    std::vector<bool> looping_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> unplayable_;
};

}  // namespace stove
