// The audio interface the Audio service plays through. File names are relative to the asset root.
// The silent backend plays nothing and keeps nothing: the one installed when there is no sound
// to play (headless tools, long bot runs). The recording backend plays nothing and keeps every
// call, so tests can assert on sounds; only tests that ask for it get it.
#pragma once

#include <string>
#include <vector>

namespace stove {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a sound; volume is already clamped to 0..1. Returns a handle > 0, or 0 on failure.
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    virtual void stop(int handle) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setVolume(int handle, float volume) = 0;
};

struct AudioCall {
    enum class Kind { Play, Stop, StopAll, PauseAll, ResumeAll, SetVolume };
    Kind kind = Kind::Play;
    std::string file;  // Play
    bool loop = false;
    float volume = 0.0f;  // Play, SetVolume
    int handle = 0;       // handle returned by Play, or the one stopped / changed
};

class SilentAudioBackend : public AudioBackend {
public:
    // Hands out distinct handles > 0 (wrapping round long before they could overflow).
    int play(const std::string& file, bool loop, float volume) override;
    void stop(int) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void setVolume(int, float) override {}

private:
    int next_ = 0;
};

class RecordingAudioBackend : public AudioBackend {
public:
    int play(const std::string& file, bool loop, float volume) override;
    void stop(int handle) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void setVolume(int handle, float volume) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    // File names of every Play, in order.
    std::vector<std::string> played() const;
    // How many times a file was played.
    int playCount(const std::string& file) const;
    // Handles started, not stopped since (looping ones stay playing; one-shots are counted too).
    bool isPlaying(int handle) const;
    bool isPaused() const { return paused_; }
    void clear() { calls_.clear(); }

private:
    std::vector<AudioCall> calls_;
    std::vector<int> live_;
    int next_ = 1;
    bool paused_ = false;
};

}  // namespace stove
