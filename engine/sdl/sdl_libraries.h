// The SDL companion libraries that the engine reaches through tables of their functions rather
// than linking them: the picture library and the sound library. On a desktop each is loaded the
// first time its table is asked for, so neither (nor the dozens of decoders they pull in) is
// loaded before the program's first line runs: the host asks for the picture library on a worker
// thread while its window opens, and for the sound library after its first frame. Where they are
// linked into the program (Android) the tables point at them directly.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace stove {

struct ImageApi {
    int(SDLCALL* init)(int flags);
    void(SDLCALL* quit)();
    SDL_Surface*(SDLCALL* load)(const char* file);
    int(SDLCALL* savePng)(SDL_Surface* surface, const char* file);
    int(SDLCALL* savePngRw)(SDL_Surface* surface, SDL_RWops* destination, int freeDestination);
};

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

// Each table, loading its library the first time (safe from any thread; later calls return at
// once). nullptr, with the reason in `why`, when the library or one of its functions is missing;
// the answer does not change afterwards.
const ImageApi* imageApi(std::string* why = nullptr);
const MixerApi* mixerApi(std::string* why = nullptr);

// The picture library's calls as the engine makes them; without the library they fail as SDL
// calls do (nullptr or -1, the reason in SDL_GetError) and starting up or quitting does nothing.
void initPictures(int flags);
void quitPictures();
SDL_Surface* loadPicture(const char* file);
int savePng(SDL_Surface* surface, const char* file);
// The PNG of a surface into memory (`out` replaced); -1 with the reason in SDL_GetError.
int encodePng(SDL_Surface* surface, std::vector<unsigned char>& out);

}  // namespace stove
