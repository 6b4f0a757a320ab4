// The SDL companion libraries that the engine reaches through tables of their functions rather
// than linking them: the picture library, the sound library and the font library. On a desktop
// each is loaded the first time its table is asked for, so none of them (nor the dozens of
// decoders, font engines and shapers they pull in) is loaded before the program's first line
// runs: the host asks for the picture library on a worker thread while its window opens, for the
// sound library after its first frame, and the font library loads on a worker after the first
// frame too (the title shows no text at first). Where they are linked into the program (Android)
// the tables point at them directly.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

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

struct FontApi {
    int(SDLCALL* wasInit)();
    int(SDLCALL* init)();
    void(SDLCALL* quit)();
    TTF_Font*(SDLCALL* openFont)(const char* file, int pointSize);
    TTF_Font*(SDLCALL* openFontDpi)(const char* file, int pointSize, unsigned hdpi, unsigned vdpi);
    void(SDLCALL* closeFont)(TTF_Font* font);
    void(SDLCALL* setFontStyle)(TTF_Font* font, int style);
    void(SDLCALL* setFontOutline)(TTF_Font* font, int outline);
    int(SDLCALL* sizeUtf8)(TTF_Font* font, const char* text, int* w, int* h);
    int(SDLCALL* fontLineSkip)(const TTF_Font* font);
    SDL_Surface*(SDLCALL* renderUtf8Blended)(TTF_Font* font, const char* text, SDL_Color fg);
};

// The deflate library's zlib stream decoder, which reads an atlas page's pixels several times as
// fast as the picture library's PNG path (sdl/sdl_png.h). Its own types stay opaque here.
struct DeflateApi {
    void*(SDLCALL* allocDecompressor)();
    void(SDLCALL* freeDecompressor)(void* decompressor);
    // 0 when `in` decompressed into `out` (the count written in *written), else the reason.
    int(SDLCALL* zlibDecompress)(void* decompressor, const void* in, size_t inBytes, void* out,
                                 size_t outBytes, size_t* written);
};

// Each table, loading its library the first time (safe from any thread; later calls return at
// once). nullptr, with the reason in `why`, when the library or one of its functions is missing;
// the answer does not change afterwards.
const ImageApi* imageApi(std::string* why = nullptr);
const MixerApi* mixerApi(std::string* why = nullptr);
// nullptr where the build has no deflate library to load (the pictures then all go through the
// picture library).
const DeflateApi* deflateApi(std::string* why = nullptr);
// The font library's table, started up (TTF_Init) once it is loaded.
const FontApi* fontApi(std::string* why = nullptr);

// Starts loading the font library on a worker thread (once; later calls do nothing), so that the
// first label drawn does not wait for it on the main thread.
void loadFontsAhead();
// Shuts the font library down when it was loaded; never loads it for that.
void quitFonts();

// The picture library's calls as the engine makes them; without the library they fail as SDL
// calls do (nullptr or -1, the reason in SDL_GetError). The library is loaded and its PNG and JPEG
// support started (once, from whichever thread gets there first) by the first of them, so a run
// that decodes its first screen's pages itself never loads it on the way to its first frame.
// Quitting does nothing unless it was loaded.
void quitPictures();
SDL_Surface* loadPicture(const char* file);
int savePng(SDL_Surface* surface, const char* file);
// The PNG of a surface into memory (`out` replaced); -1 with the reason in SDL_GetError.
int encodePng(SDL_Surface* surface, std::vector<unsigned char>& out);

}  // namespace stove
