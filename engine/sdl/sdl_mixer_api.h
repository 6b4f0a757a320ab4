// The sound library's functions that the audio backend calls, reached through one table. On a
// desktop the library (and the dozens of decoders it pulls in) is loaded when audio is first
// opened rather than before the program's first line runs, which keeps it off the way to the first
// frame; where it is linked into the program (Android) the table points at it directly.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace stove {

struct MixerApi {
    int(SDLCALL* init)(int flags);
    void(SDLCALL* quit)();
    int(SDLCALL* openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void(SDLCALL* closeAudio)();
    int(SDLCALL* allocateChannels)(int count);
    Mix_Chunk*(SDLCALL* loadWavRw)(SDL_RWops* source, int freeSource);
    void(SDLCALL* freeChunk)(Mix_Chunk* chunk);
    int(SDLCALL* playChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int(SDLCALL* haltChannel)(int channel);
    int(SDLCALL* volume)(int channel, int volume);
    void(SDLCALL* pause)(int channel);
    void(SDLCALL* resume)(int channel);
    int(SDLCALL* playing)(int channel);
};

// The table, loading the library the first time (safe from any thread; later calls return at
// once). nullptr, with the reason in `why`, when the library or one of its functions is missing;
// the answer does not change afterwards.
const MixerApi* mixerApi(std::string* why = nullptr);

}  // namespace stove
