#include "sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>

#include "core/log.h"
#include "core/work.h"
#include "sdl/sdl_libraries.h"
#include "services/file_system.h"

namespace stove {

namespace {

constexpr int kChannels = 32;

int mixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::min(volume, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The mixer marks a channel paused with SDL's clock in milliseconds, and a mark of 0 reads as not
// paused: within the first millisecond after SDL starts, a pause would not hold.
void pauseChannel(const MixerApi& mix, int channel) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    mix.pause(channel);
}

}  // namespace

SdlAudio::SdlAudio(Opening opening) {
    if (opening == Opening::Later) return;
    mix_ = mixerApi();
    if (mix_)
        openMixer();
    else
        withoutLibrary();
}

SdlAudio::~SdlAudio() {
    // The loading thread touches nothing of ours, but it must be done before we are.
    if (loading_.valid()) loading_.wait();
    if (!mix_) return;
    if (open_) {
        mix_->haltChannel(-1);
        mix_->closeAudio();
    }
    for (auto& [name, c] : chunks_) mix_->freeChunk(c);
    mix_->quit();
}

void SdlAudio::openInBackground() {
    if (mix_ || failed_ || loading_.valid()) return;
    loading_ = startWork([] { return mixerApi(); });
}

void SdlAudio::update() {
    if (open_ || failed_ || !loading_.valid()) return;
    if (!workReady(loading_)) return;
    mix_ = loading_.get();
    if (!mix_) return withoutLibrary();
    openMixer();
}

void SdlAudio::withoutLibrary() {
    std::string why;
    mixerApi(&why);  // the reason the load gave, kept with the table
    log("audio: the sound library cannot be loaded (%s); the game plays without sound",
        why.c_str());
    failed_ = true;
    waiting_.clear();
}

void SdlAudio::openMixer() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: %s", SDL_GetError());
    }
    mix_->init(MIX_INIT_MP3);
    auto openDevice = [this] { return mix_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0; };
    open_ = openDevice();
    if (!open_) {
        // No sound device (a server, a container): keep playing silently on the dummy driver so
        // that handles, loops and pauses behave the same.
        log("audio: no sound device (%s); sounds are silent", Mix_GetError());
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) open_ = openDevice();
    }
    if (!open_) {
        log("audio: the mixer could not be opened; the game plays without sound");
        failed_ = true;
        waiting_.clear();
        return;
    }
    mix_->allocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    looping_.assign(kChannels, false);
    // Oldest first, so that with every channel busy the newest still win, as they would have.
    std::vector<Waiting> due;
    due.swap(waiting_);
    for (const Waiting& w : due) start(w.handle, w.file, w.loop, w.volume);
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    if (unplayable_.count(file)) return nullptr;
    std::string path = assetPath(file);
    const bool exists = !path.empty() && assetExists(file);
    Mix_Chunk* c = exists ? mix_->loadWavRw(SDL_RWFromFile(path.c_str(), "rb"), 1) : nullptr;
    if (!c) {
        log("audio: cannot play \"%s\": %s", file.c_str(),
            exists ? Mix_GetError() : "no such sound file");
        unplayable_.insert(file);
        return nullptr;
    }
    chunks_.emplace(file, c);
    return c;
}

bool SdlAudio::start(int handle, const std::string& file, bool loop, float volume) {
    Mix_Chunk* c = chunk(file);
    if (!c) return false;
    int ch = mix_->playChannelTimed(-1, c, loop ? -1 : 0, -1);
    if (ch < 0) {
        // Every channel busy: the newest effect takes the channel of the oldest one-shot.
        int oldest = -1;
        for (int i = 0; i < static_cast<int>(owner_.size()); ++i) {
            if (looping_[static_cast<size_t>(i)]) continue;
            if (oldest < 0 || owner_[static_cast<size_t>(i)] < owner_[static_cast<size_t>(oldest)])
                oldest = i;
        }
        if (oldest < 0) return false;
        mix_->haltChannel(oldest);
        ch = mix_->playChannelTimed(oldest, c, loop ? -1 : 0, -1);
        if (ch < 0) return false;
    }
    mix_->volume(ch, mixVolume(volume));
    // A sound started while everything is paused waits for resumeAll like the others.
    if (paused_) pauseChannel(*mix_, ch);
    owner_[static_cast<size_t>(ch)] = handle;
    looping_[static_cast<size_t>(ch)] = loop;
    return true;
}

int SdlAudio::play(const std::string& file, bool loop, float volume) {
    update();
    if (open_) {
        int handle = nextHandle_;
        if (!start(handle, file, loop, volume)) return 0;
        ++nextHandle_;
        return handle;
    }
    if (failed_) return 0;
    // A file that is not there is known now; one that cannot be decoded only once it is loaded.
    if (unplayable_.count(file)) return 0;
    if (assetPath(file).empty() || !assetExists(file)) {
        log("audio: cannot play \"%s\": no such sound file", file.c_str());
        unplayable_.insert(file);
        return 0;
    }
    if (waiting_.size() >= static_cast<size_t>(kChannels)) {
        // As many waiting as there are channels: the oldest one-shot makes room, as it would on
        // the mixer.
        auto oldest = std::find_if(waiting_.begin(), waiting_.end(),
                                   [](const Waiting& w) { return !w.loop; });
        if (oldest == waiting_.end()) return 0;
        waiting_.erase(oldest);
    }
    int handle = nextHandle_++;
    waiting_.push_back({handle, file, loop, volume});
    return handle;
}

int SdlAudio::channelOf(int handle) const {
    if (handle <= 0 || !open_) return -1;
    auto it = std::find(owner_.begin(), owner_.end(), handle);
    if (it == owner_.end()) return -1;
    int ch = static_cast<int>(it - owner_.begin());
    return mix_->playing(ch) ? ch : -1;
}

void SdlAudio::stop(int handle) {
    update();
    std::erase_if(waiting_, [handle](const Waiting& w) { return w.handle == handle; });
    int ch = channelOf(handle);
    if (ch < 0) return;
    mix_->haltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
}

void SdlAudio::stopAll() {
    update();
    waiting_.clear();
    if (!open_) return;
    mix_->haltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
}

void SdlAudio::pauseAll() {
    update();
    paused_ = true;
    if (open_) pauseChannel(*mix_, -1);
}

void SdlAudio::resumeAll() {
    update();
    paused_ = false;
    if (open_) mix_->resume(-1);
}

void SdlAudio::setVolume(int handle, float volume) {
    update();
    for (Waiting& w : waiting_)
        if (w.handle == handle) w.volume = volume;
    int ch = channelOf(handle);
    if (ch >= 0) mix_->volume(ch, mixVolume(volume));
}

bool SdlAudio::isPlaying(int handle) const {
    for (const Waiting& w : waiting_)
        if (w.handle == handle) return true;
    return channelOf(handle) >= 0;
}

}  // namespace stove
