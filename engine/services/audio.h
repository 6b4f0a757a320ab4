// The audio service the game plays sounds through: a thin facade over the installed AudioBackend
// (a silent one until the host installs the SDL one). Volumes above 1.0 play at full volume.
#pragma once

#include <memory>
#include <string>

#include "backend/audio_backend.h"

namespace stove {

class Audio {
public:
    // Plays a file under the asset root; returns a handle (0 when it could not be started).
    int play(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int handle);
    void stopAll();
    void pauseAll();
    void resumeAll();
    void setVolume(int handle, float volume);

    AudioBackend& backend();
    // Installs a backend; nullptr installs a SilentAudioBackend (plays nothing, keeps nothing).
    void setBackend(std::unique_ptr<AudioBackend> backend);

private:
    std::unique_ptr<AudioBackend> backend_;
};

Audio& audio();

}  // namespace stove
