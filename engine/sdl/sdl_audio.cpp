#include "sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "core/log.h"
#include "services/file_system.h"

namespace stove {

namespace {

constexpr int kChannels = 32;

int mixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::min(volume, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool openMixer() {
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

}  // namespace

SdlAudio::SdlAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: %s", SDL_GetError());
    }
    Mix_Init(MIX_INIT_MP3);
    open_ = openMixer();
    if (!open_) {
        // No sound device (a server, a container): keep playing silently on the dummy driver so
        // that handles, loops and pauses behave the same.
        log("audio: no sound device (%s); sounds are silent", Mix_GetError());
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) open_ = openMixer();
    }
    if (open_) {
        Mix_AllocateChannels(kChannels);
        owner_.assign(kChannels, 0);
        looping_.assign(kChannels, false);
    } else {
        log("audio: the mixer could not be opened; the game plays without sound");
    }
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    Mix_Quit();
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    std::string path = assetPath(file);
    Mix_Chunk* c = (path.empty() || !assetExists(file)) ? nullptr : Mix_LoadWAV(path.c_str());
    if (!c) {
        log("audio: cannot play \"%s\": %s", file.c_str(),
            path.empty() || !assetExists(file) ? "no such sound file" : Mix_GetError());
        failed_.insert(file);
        return nullptr;
    }
    chunks_.emplace(file, c);
    return c;
}

int SdlAudio::play(const std::string& file, bool loop, float volume) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: the newest effect takes the channel of the oldest one-shot.
        int oldest = -1;
        for (int i = 0; i < static_cast<int>(owner_.size()); ++i) {
            if (looping_[static_cast<size_t>(i)]) continue;
            if (oldest < 0 || owner_[static_cast<size_t>(i)] < owner_[static_cast<size_t>(oldest)])
                oldest = i;
        }
        if (oldest < 0) return 0;
        Mix_HaltChannel(oldest);
        ch = Mix_PlayChannel(oldest, c, loop ? -1 : 0);
        if (ch < 0) return 0;
    }
    Mix_Volume(ch, mixVolume(volume));
    // A sound started while everything is paused waits for resumeAll like the others.
    if (paused_) Mix_Pause(ch);
    int handle = nextHandle_++;
    owner_[static_cast<size_t>(ch)] = handle;
    looping_[static_cast<size_t>(ch)] = loop;
    return handle;
}

int SdlAudio::channelOf(int handle) const {
    if (handle <= 0) return -1;
    auto it = std::find(owner_.begin(), owner_.end(), handle);
    if (it == owner_.end()) return -1;
    int ch = static_cast<int>(it - owner_.begin());
    return Mix_Playing(ch) ? ch : -1;
}

void SdlAudio::stop(int handle) {
    int ch = channelOf(handle);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
}

void SdlAudio::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
}

void SdlAudio::pauseAll() {
    paused_ = true;
    if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
    paused_ = false;
    if (open_) Mix_Resume(-1);
}

void SdlAudio::setVolume(int handle, float volume) {
    int ch = channelOf(handle);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudio::isPlaying(int handle) const {
    return channelOf(handle) >= 0;
}

}  // namespace stove
