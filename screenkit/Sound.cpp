#include "screenkit/Sound.h"

#include <algorithm>

#include "state/Globals.h"
#include "services/audio.h"

namespace {

// Settings fractions under this are treated as "off"; the audio engine still gets a tiny
// positive volume, never 0.
constexpr float kSilentBelow = 0.05f;
constexpr float kSilentVolume = 1e-7f;

float clampVolume(float v) {
    return v < kSilentBelow ? kSilentVolume : std::min(v, 1.0f);
}

}  // namespace

int playSound(const std::string& file, bool loop) {
    return stove::audio().play(file, loop, EffectVolume);
}

void stopSound(int handle) {
    stove::audio().stop(handle);
}

void stopAllSound() {
    stove::audio().stopAll();
}

void TapSound() {
    playSound("Tap Button SFX.mp3", false);
}

void PopupEntrySound() {
    playSound("Popupin.mp3", false);
}

void setSoundVolume(float v) {
    EffectVolume = clampVolume(v);
}

void setBackgroundMusicVolume(float v) {
    MusicVolume = clampVolume(v);
    // Handle 0 means no track was ever started.
    if (MusicID != 0) stove::audio().setVolume(MusicID, MusicVolume);
}

void playBackgroundMusic(const std::string& file, bool loop) {
    stopBackgroundmusic();
    MusicID = stove::audio().play(file, loop, MusicVolume);
}

void stopBackgroundmusic() {
    if (MusicID != 0) stove::audio().stop(MusicID);
    MusicID = 0;
}
