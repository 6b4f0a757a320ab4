// Sound functions of the game: every effect plays once at EffectVolume unless a loop is asked
// for. The volumes and the music handle are the process-wide EffectVolume, MusicVolume and MusicID
// (state/Globals.h). Leans on the engine's audio service.
#pragma once

#include <string>

// Plays an effect at EffectVolume; returns the audio handle (0 when nothing could be played).
int playSound(const std::string& file, bool loop);
void stopSound(int handle);
void stopAllSound();
// The button tap and the popup entry sounds.
void TapSound();
void PopupEntrySound();

// Sets EffectVolume from a settings fraction: below 0.05 it becomes practically silent (1e-7, not
// 0), above 1.0 it is held at 1.0. Sounds already playing keep their volume.
void setSoundVolume(float v);
// Same clamp for MusicVolume, applied at once to the music track if one plays.
void setBackgroundMusicVolume(float v);
// Replaces the music track (the game ships none, so no screen calls these).
void playBackgroundMusic(const std::string& file, bool loop);
void stopBackgroundmusic();
