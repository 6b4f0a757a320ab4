/*
 * Fills a single table of sound library functions on the first call to mixerApi() and gives the
 * same answer from then on. One of two load() versions is compiled: one opens the shared library
 * and resolves each name, the other takes the addresses of linked functions. Either result is kept
 * in a static, so the returned table stays valid until the program's statics are destroyed.
 */
#include "sdl/sdl_mixer_api.h"

#include <mutex>

#ifdef STOVE_MIXER_LIBRARY
#include <dlfcn.h>
#endif

namespace stove {

namespace {

struct Loaded {
    MixerApi api{};
    bool ok = false;
    std::string why;
};

#ifdef STOVE_MIXER_LIBRARY

template <class F>
bool resolve(void* library, const char* name, F& into, std::string& why) {
    into = reinterpret_cast<F>(dlsym(library, name));
    // Only the first missing name is recorded; later misses leave `why` as it is.
    if (!into && why.empty()) why = std::string(STOVE_MIXER_LIBRARY) + " has no " + name;
    return into != nullptr;
}

Loaded load() {
    Loaded l;
    // Kept for the whole run: its mixing thread and decoded chunks outlive any one backend.
    void* library = dlopen(STOVE_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* e = dlerror();
        l.why = e ? e : "cannot load " STOVE_MIXER_LIBRARY;
        // `ok` is still false here, so mixerApi() returns nullptr with this reason.
        return l;
    }
    MixerApi& a = l.api;
    bool ok = resolve(library, "Mix_Init", a.init, l.why);
    // resolve() stands to the left of && so that it runs even after an earlier miss; the other way
    // round, short-circuiting would skip the remaining lookups.
    ok = resolve(library, "Mix_Quit", a.quit, l.why) && ok;
    ok = resolve(library, "Mix_OpenAudio", a.openAudio, l.why) && ok;
    ok = resolve(library, "Mix_CloseAudio", a.closeAudio, l.why) && ok;
    ok = resolve(library, "Mix_AllocateChannels", a.allocateChannels, l.why) && ok;
    ok = resolve(library, "Mix_LoadWAV_RW", a.loadWavRw, l.why) && ok;
    ok = resolve(library, "Mix_FreeChunk", a.freeChunk, l.why) && ok;
    ok = resolve(library, "Mix_PlayChannelTimed", a.playChannelTimed, l.why) && ok;
    ok = resolve(library, "Mix_HaltChannel", a.haltChannel, l.why) && ok;
    ok = resolve(library, "Mix_Volume", a.volume, l.why) && ok;
    ok = resolve(library, "Mix_Pause", a.pause, l.why) && ok;
    ok = resolve(library, "Mix_Resume", a.resume, l.why) && ok;
    ok = resolve(library, "Mix_Playing", a.playing, l.why) && ok;
    l.ok = ok;
    return l;
}

#else

Loaded load() {
    Loaded l;
    // Matched to MixerApi by position, so a field added or moved there must be added or moved
    // here.
    l.api = {
        Mix_Init,       Mix_Quit,      Mix_OpenAudio,        Mix_CloseAudio,  Mix_AllocateChannels,
        Mix_LoadWAV_RW, Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel, Mix_Volume,
        Mix_Pause,      Mix_Resume,    Mix_Playing};
    l.ok = true;
    return l;
}

#endif

}  // namespace

const MixerApi* mixerApi(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace stove
