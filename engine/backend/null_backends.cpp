// The headless backends: stand-in font metrics, silent audio and recording audio.
#include <algorithm>
#include <climits>
#include <cmath>

#include "backend/audio_backend.h"
#include "backend/font_backend.h"
#include "backend/texture.h"

namespace stove {

// ---- Fonts -----------------------------------------------------------------------------------

namespace {
// Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" adds one.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

float NullFontBackend::measureLine(const FontSpec& font, const std::string& text) {
    // Five characters in bold at size 20 measure 5 * 20 * 0.6 = 60.
    return static_cast<float>(codePoints(text)) * font.size * (font.bold ? 0.6f : 0.55f);
}

float NullFontBackend::lineHeight(const FontSpec& font) {
    return font.size * 1.25f;
}

std::shared_ptr<Texture> NullFontBackend::renderLine(const FontSpec& font,
                                                     const std::string& text) {
    // The outline counts on both sides: a measured width of 60 with an outline of 2 gives a
    // texture 64 wide.
    float w = measureLine(font, text) + 2.0f * font.outlineWidth;
    float h = lineHeight(font) + 2.0f * font.outlineWidth;
    return std::make_shared<Texture>(text, Size(w, h));
}

// ---- Audio -----------------------------------------------------------------------------------

int SilentAudioBackend::play(const std::string&, bool, float) {
    // Goes from INT_MAX back to 1, which avoids signed overflow and skips 0, the failure value.
    next_ = next_ == INT_MAX ? 1 : next_ + 1;
    return next_;
}

int RecordingAudioBackend::play(const std::string& file, bool loop, float volume) {
    // The same handle goes into the log and into live_, so a test can match a later Stop to its
    // Play.
    int h = next_++;
    calls_.push_back({AudioCall::Kind::Play, file, loop, volume, h});
    live_.push_back(h);
    return h;
}

void RecordingAudioBackend::stop(int handle) {
    calls_.push_back({AudioCall::Kind::Stop, "", false, 0.0f, handle});
    // A handle that isn't live is still logged, but removes nothing.
    std::erase(live_, handle);
}

void RecordingAudioBackend::stopAll() {
    calls_.push_back({AudioCall::Kind::StopAll, "", false, 0.0f, 0});
    // Leaves paused_ alone, so isPaused() can stay true after everything has stopped.
    live_.clear();
}

void RecordingAudioBackend::pauseAll() {
    calls_.push_back({AudioCall::Kind::PauseAll, "", false, 0.0f, 0});
    // live_ is kept, so paused sounds still count as playing.
    paused_ = true;
}

void RecordingAudioBackend::resumeAll() {
    calls_.push_back({AudioCall::Kind::ResumeAll, "", false, 0.0f, 0});
    paused_ = false;
}

void RecordingAudioBackend::setVolume(int handle, float volume) {
    // Only logged: the Play entry keeps its starting volume.
    calls_.push_back({AudioCall::Kind::SetVolume, "", false, volume, handle});
}

std::vector<std::string> RecordingAudioBackend::played() const {
    std::vector<std::string> out;
    for (const AudioCall& c : calls_)
        if (c.kind == AudioCall::Kind::Play) out.push_back(c.file);
    return out;
}

int RecordingAudioBackend::playCount(const std::string& file) const {
    // Counts exact name matches in the log, so plays before the last clear() are left out.
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
        return c.kind == AudioCall::Kind::Play && c.file == file;
    }));
}

bool RecordingAudioBackend::isPlaying(int handle) const {
    // Reads live_ rather than the log, so clear() doesn't change the answer.
    return std::find(live_.begin(), live_.end(), handle) != live_.end();
}

}  // namespace stove
