// The test harness: boots the engine headless and drives it the way a player would.
//
// Constructing a Harness resets the engine and installs: a 1136 x 640 window and logical size,
// the null renderer, an image loader that knows picture sizes from the asset manifest, the
// stand-in font metrics, recording audio, a fresh store in a temporary file, a fixed random seed,
// a virtual wall clock, a recording platform (message boxes, opened web addresses) and a log
// capture; it also resets the game's process-wide variables and installs a recording host. The
// destructor tears the engine down and puts the defaults back. One Harness at a time.
//
//     #include "harness/harness.h"
//     harness::Harness h;
//     h.run(MyScene::create());
//     h.tap({568, 320});
//     h.advance(2.0f);
//     EXPECT_TRUE(h.played("Tap.mp3"));
//     auto* label = h.findByName<stove::Label>("coins");
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "backend/audio_backend.h"
#include "core/math.h"
#include "runtime/director.h"
#include "scene/node.h"
#include "scene/scene.h"
#include "services/key_value_store.h"

class RecordingHost;

namespace harness {

struct Options {
    // Window size in pixels and logical resolution; a bigger window scales uniformly.
    int frameWidth = 1136;
    int frameHeight = 640;
    float logicalWidth = 1136.0f;
    float logicalHeight = 640.0f;
    uint32_t seed = 12345;
    // Virtual wall clock start (seconds since the epoch, UTC): 2026-01-01 12:00:00.
    std::time_t wallClockStart = 1767268800;
    // True keeps the store in memory (no file, no reopen).
    bool inMemoryStore = false;
    // Echo captured log lines to stderr as well.
    bool echoLog = false;
};

// Message boxes and opened web addresses, in order.
struct PlatformRecord {
    struct Box {
        std::string title;
        std::string message;
    };
    std::vector<Box> messageBoxes;
    std::vector<std::string> openedUrls;
};

class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Harness(const Options& options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    stove::Director& director();

    // ---- Scenes and time ---------------------------------------------------------------------
    // Runs the scene and steps one frame so it is entered and drawn.
    void run(stove::Scene* scene);
    stove::Scene* scene() const;
    // Steps `frames` frames of dt each.
    void step(int frames = 1, float dt = kFrame);
    // Steps frames of dt until `seconds` have passed (the last step is shortened to land exactly).
    void advance(float seconds, float dt = kFrame);
    // Steps frames until the predicate holds or `maxSeconds` pass; returns whether it held.
    bool advanceUntil(const std::function<bool()>& done, float maxSeconds, float dt = kFrame);

    // ---- Input (design / logical points) -----------------------------------------------------
    // Touch down and up at the point, then one frame.
    void tap(stove::Vec2 point, int touchId = 1);
    void touchDown(stove::Vec2 point, int touchId = 1);
    void touchMove(stove::Vec2 point, int touchId = 1);
    void touchUp(stove::Vec2 point, int touchId = 1);
    void touchCancel(stove::Vec2 point, int touchId = 1);
    // Down, `steps` moves along the line (a frame each), up.
    void drag(stove::Vec2 from, stove::Vec2 to, int steps = 10, int touchId = 1);
    // Taps the centre of a node's bounding box in world space.
    void tapNode(const stove::Node* node, int touchId = 1);
    // The back key, released; then one frame.
    void pressBack();

    // ---- Finding nodes (in the running scene, depth first in child order) --------------------
    stove::Node* findByTag(int tag) const;
    stove::Node* findByName(const std::string& name) const;
    std::vector<stove::Node*> findAllByTag(int tag) const;
    std::vector<stove::Node*> findAll(const std::function<bool(stove::Node*)>& match) const;
    template <class T>
    T* find() const {
        auto all = findAll([](stove::Node* n) { return dynamic_cast<T*>(n) != nullptr; });
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    template <class T>
    std::vector<T*> findAllOf() const {
        std::vector<T*> out;
        for (auto* n : findAll([](stove::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
            out.push_back(static_cast<T*>(n));
        return out;
    }
    template <class T>
    T* findByTag(int tag) const {
        for (auto* n : findAllByTag(tag))
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    template <class T>
    T* findByName(const std::string& name) const {
        for (auto* n : findAll([&](stove::Node* n) { return n->getName() == name; }))
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    // The first label showing exactly this text.
    stove::Node* findLabel(const std::string& text) const;
    // A node and all its ancestors are visible.
    static bool isShown(const stove::Node* node);
    // The node's bounding box in world space.
    static stove::Rect worldBox(const stove::Node* node);

    // ---- Sounds ------------------------------------------------------------------------------
    stove::RecordingAudioBackend& audio();
    bool played(const std::string& file) const;
    int playCount(const std::string& file) const;

    // ---- Wall clock --------------------------------------------------------------------------
    void setWallClock(std::time_t t);
    void advanceWallClock(std::time_t seconds);
    std::time_t wallClock() const;

    // ---- Store -------------------------------------------------------------------------------
    stove::KeyValueStore& store();
    const std::string& storePath() const { return storePath_; }
    // Flushes, closes and opens the same file again (a restart).
    void reopenStore();
    // Closes without flushing and opens again (a crash).
    void crashStore();

    // ---- Random, log, platform ---------------------------------------------------------------
    void seed(uint32_t value);
    const std::vector<std::string>& logLines() const { return log_; }
    // Some captured line contains the text.
    bool logged(const std::string& text) const;
    void clearLog() { log_.clear(); }
    const PlatformRecord& platformRecord() const { return *platform_; }
    // The game's host (ads, videos, analytics), recording.
    RecordingHost& host() { return *host_; }

private:
    void queue(stove::TouchPhase phase, stove::Vec2 point, int id);

    Options options_;
    std::string storeDir_;
    std::string storePath_;
    std::vector<std::string> log_;
    PlatformRecord* platform_ = nullptr;
    class Clock* clock_ = nullptr;
    RecordingHost* host_ = nullptr;
};

}  // namespace harness
