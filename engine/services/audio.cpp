/*
 * Forwards sound calls to the installed backend, creating a silent one when none is set, so
 * backend() can always return a reference. Volumes are brought into 0 to 1, and handles of 0 or
 * less are ignored.
 */
#include "services/audio.h"

#include <algorithm>

namespace stove {

namespace {
float clampVolume(float v) {
    // Only NaN differs from itself; it plays at full volume.
    return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

AudioBackend& Audio::backend() {
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
    return *backend_;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
}

int Audio::play(const std::string& file, bool loop, float volume) {
    if (file.empty()) return 0;
    return backend().play(file, loop, clampVolume(volume));
}

void Audio::stop(int handle) {
    if (handle > 0) backend().stop(handle);
}
void Audio::stopAll() {
    backend().stopAll();
}
void Audio::pauseAll() {
    backend().pauseAll();
}
void Audio::resumeAll() {
    backend().resumeAll();
}
void Audio::setVolume(int handle, float volume) {
    if (handle > 0) backend().setVolume(handle, clampVolume(volume));
}

Audio& audio() {
    static Audio a;
    return a;
}

}  // namespace stove
