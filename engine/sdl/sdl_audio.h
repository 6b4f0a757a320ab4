// Sound effects through SDL2_mixer: one decoded chunk per file (kept for the whole run), one mixer
// channel per playing sound, and handles that stay valid only while their sound owns its channel,
// so stopping an old handle never stops a newer sound that took over the channel.
// A file that is missing or cannot be decoded is logged once and plays as silence. With no sound
// device at all the backend falls back to SDL's silent driver and keeps its bookkeeping.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend/audio_backend.h"

struct Mix_Chunk;

namespace stove {

class SdlAudio : public AudioBackend {
public:
    // Opens the mixer (file names are found under the asset root).
    SdlAudio();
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

    bool isPlaying(int handle) const;
    bool isOpen() const { return open_; }

private:
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(int handle) const;

    bool open_ = false;
    bool paused_ = false;
    int nextHandle_ = 1;
    // Handle currently owning each mixer channel (0 = none), and whether it loops.
    std::vector<int> owner_;
    std::vector<bool> looping_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> failed_;
};

}  // namespace stove
