#include <gtest/gtest.h>

#include <memory>

#include "backend/audio_backend.h"
#include "services/audio.h"

using namespace stove;

namespace {
bool isSilent(Audio& a) {
    return dynamic_cast<SilentAudioBackend*>(&a.backend()) != nullptr;
}
}  // namespace

// With no sound device (headless tools, bot runs) the service falls back to a backend that keeps
// nothing, so a run of any length does not grow; recording is only for tests that install it.
TEST(AudioFallbackTest, WithoutADeviceSoundsAreDroppedNotRecorded) {
    Audio fresh;
    EXPECT_TRUE(isSilent(fresh)) << "a service nobody set up plays silently";

    Audio a;
    auto recording = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* rec = recording.get();
    a.setBackend(std::move(recording));
    a.play("Fry.mp3");
    ASSERT_EQ(rec->calls().size(), 1u) << "an installed recording backend still records";
    a.setBackend(nullptr);
    ASSERT_TRUE(isSilent(a)) << "removing a backend falls back to the silent one";
    EXPECT_EQ(dynamic_cast<RecordingAudioBackend*>(&a.backend()), nullptr);

    // A long run of sound calls: every handle is a live one (> 0), the same backend serves them
    // all, and nothing is recorded anywhere.
    AudioBackend* fallback = &a.backend();
    int last = 0;
    for (int i = 0; i < 200000; ++i) {
        int h = a.play(i % 2 ? "Fry.mp3" : "Coin.mp3", i % 7 == 0, 0.5f);
        ASSERT_GT(h, 0) << "call " << i;
        ASSERT_NE(h, last) << "call " << i;
        last = h;
        a.setVolume(h, 0.25f);
        if (i % 3 == 0) a.stop(h);
        if (i % 1000 == 0) {
            a.pauseAll();
            a.resumeAll();
            a.stopAll();
        }
    }
    EXPECT_EQ(&a.backend(), fallback);
    EXPECT_TRUE(isSilent(a));
}
