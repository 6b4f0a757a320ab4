#include "harness/harness.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backend/font_backend.h"
#include "backend/texture.h"
#include "core/log.h"
#include "core/random.h"
#include "app/Game.h"
#include "harness/recording_host.h"
#include "menus/TruckSelection.h"
#include "scene/label.h"
#include "screenkit/MenuRoute.h"
#include "services/audio.h"
#include "services/file_system.h"
#include "services/font_cache.h"
#include "services/platform.h"
#include "services/texture_cache.h"
#include "state/Globals.h"

namespace harness {

namespace {
// Holds a reference to a record owned by the Harness, so what was recorded stays readable even if
// another platform takes this one's place. The record must outlive this object.
class RecordingPlatform : public stove::Platform {
public:
    explicit RecordingPlatform(PlatformRecord& r) : record_(r) {}
    void messageBox(const std::string& title, const std::string& message) override {
        record_.messageBoxes.push_back({title, message});
    }
    void openUrl(const std::string& url) override { record_.openedUrls.push_back(url); }

private:
    PlatformRecord& record_;
};

// Adds a node before its children, so the front of `out` is the match nearest the root on the
// first matching branch. `n` must not be null.
void collectAll(stove::Node* n, const std::function<bool(stove::Node*)>& match,
                std::vector<stove::Node*>& out) {
    if (match(n)) out.push_back(n);
    for (stove::Node* c : n->getChildren()) collectAll(c, match, out);
}
}  // namespace

// Moves only when the test moves it.
class Clock : public stove::WallClock {
public:
    std::time_t now() const override { return now_; }
    std::time_t now_ = 0;
};

Harness::Harness(const Options& options) : options_(options) {
    if (options.inMemoryStore) {
        storePath_ = ":memory:";
    } else {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "curbside-test-XXXXXX").string();
        // mkdtemp overwrites the trailing XXXXXX in place, so it gets a writable copy that ends in
        // a zero byte.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) {
            storeDir_ = buf.data();
            storePath_ = storeDir_ + "/UserDefault.sqlite";
        } else {
            // Without a directory the test still runs, in memory. storeDir_ stays empty, which
            // tells the destructor there is nothing to remove.
            storePath_ = ":memory:";
        }
    }

    auto record = std::make_unique<PlatformRecord>();
    // Owned by the Harness from here on and deleted at the end of the destructor.
    platform_ = record.release();
    auto clock = std::make_unique<Clock>();
    clock->now_ = options.wallClockStart;
    // Taken before the move below hands the clock to the engine; the pointer is good only while
    // the engine keeps that clock. The same goes for host_.
    clock_ = clock.get();
    auto host = std::make_unique<RecordingHost>();
    host_ = host.get();

    stove::ServicesDesc desc;
    desc.frameWidth = options.frameWidth;
    desc.frameHeight = options.frameHeight;
    desc.logicalWidth = options.logicalWidth;
    desc.logicalHeight = options.logicalHeight;
    desc.assetRoot = CURBSIDE_ASSET_DIR;
    desc.manifestDir = CURBSIDE_ASSET_MANIFEST_DIR;
    desc.audio = std::make_unique<stove::RecordingAudioBackend>();
    desc.platform = std::make_unique<RecordingPlatform>(*platform_);
    desc.wallClock = std::move(clock);
    desc.storePath = storePath_;
    desc.seed = options.seed;
    const bool echo = options.echoLog;
    // The sink captures `this`, so the Harness must stay at its address while installed; copying
    // is deleted in the class.
    desc.logSink = [this, echo](const std::string& line) {
        log_.push_back(line);
        if (echo) std::fprintf(stderr, "%s\n", line.c_str());
    };
    game::install(std::move(desc), std::move(host));
    // Levels played in a test lead back to the truck selection, as in the game.
    setMenuSceneFactory(TruckSelection::createScene);
}

Harness::~Harness() {
    // Comes first because the platform refers to *platform_ and the log sink to log_.
    game::uninstall();
    // Code run between cases still finds a store.
    stove::store().open(":memory:");
    if (!storeDir_.empty()) {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing from the destructor.
        std::filesystem::remove_all(storeDir_, ec);
    }
    delete platform_;
}

stove::Director& Harness::director() {
    return stove::director();
}

// ---- Scenes and time -------------------------------------------------------------------------

void Harness::run(stove::Scene* scene) {
    stove::director().runWithScene(scene);
    step();
}

stove::Scene* Harness::scene() const {
    return stove::director().getRunningScene();
}

void Harness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) stove::director().tick(dt);
}

void Harness::advance(float seconds, float dt) {
    // With no positive dt, `left` would not shrink and the loop would not end.
    if (dt <= 0.0f) return;
    double left = seconds;
    // Whole frames, then a short last one so that exactly `seconds` pass.
    while (left > 1e-7) {
        // With dt 0.02, advancing 0.05 gives steps of 0.02, 0.02 and 0.01. The 1e-7 margin lets a
        // remainder that rounding left just below dt count as a whole frame, and the loop drops a
        // smaller leftover.
        float stepDt = left + 1e-7 >= dt ? dt : static_cast<float>(left);
        stove::director().tick(stepDt);
        left -= stepDt;
    }
}

bool Harness::advanceUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    double t = 0.0;
    while (!done()) {
        if (t >= maxSeconds) return false;
        stove::director().tick(dt);
        t += dt;
    }
    return true;
}

// ---- Input -----------------------------------------------------------------------------------

void Harness::queue(stove::TouchPhase phase, stove::Vec2 point, int id) {
    // The director takes touches in window pixels, so logical points are converted here and tests
    // keep their coordinates at any window size.
    stove::Vec2 px = stove::director().logicalToPixels(point);
    stove::director().queueTouch(id, phase, px.x, px.y);
}

void Harness::tap(stove::Vec2 point, int id) {
    // Both phases wait in the queue for the same frame, whereas touchDown followed by touchUp
    // spends two.
    queue(stove::TouchPhase::Began, point, id);
    queue(stove::TouchPhase::Ended, point, id);
    step();
}

void Harness::touchDown(stove::Vec2 point, int id) {
    queue(stove::TouchPhase::Began, point, id);
    step();
}

void Harness::touchMove(stove::Vec2 point, int id) {
    queue(stove::TouchPhase::Moved, point, id);
    step();
}

void Harness::touchUp(stove::Vec2 point, int id) {
    queue(stove::TouchPhase::Ended, point, id);
    step();
}

void Harness::touchCancel(stove::Vec2 point, int id) {
    queue(stove::TouchPhase::Cancelled, point, id);
    step();
}

void Harness::drag(stove::Vec2 from, stove::Vec2 to, int steps, int id) {
    touchDown(from, id);
    // Keeps the division below from being by zero.
    steps = std::max(1, steps);
    // Starts at 1 because the finger is already at `from`; the last move has i / steps equal to 1
    // and lands on `to`. Ten steps take twelve frames, counting down and up.
    for (int i = 1; i <= steps; ++i) touchMove(from.lerp(to, static_cast<float>(i) / steps), id);
    touchUp(to, id);
}

void Harness::tapNode(const stove::Node* node, int id) {
    // Visibility is not checked here: the touch goes to the point, whatever lies there.
    stove::Rect r = worldBox(node);
    tap(stove::Vec2(r.getMidX(), r.getMidY()), id);
}

void Harness::pressBack() {
    stove::director().queueKeyRelease(stove::KeyCode::Back);
    step();
}

// ---- Finding ---------------------------------------------------------------------------------

std::vector<stove::Node*> Harness::findAll(const std::function<bool(stove::Node*)>& match) const {
    std::vector<stove::Node*> out;
    // With no running scene the result is empty, which the single finders turn into null.
    if (stove::Node* root = scene()) collectAll(root, match, out);
    return out;
}

stove::Node* Harness::findByTag(int tag) const {
    auto all = findAllByTag(tag);
    return all.empty() ? nullptr : all.front();
}

stove::Node* Harness::findByName(const std::string& name) const {
    auto all = findAll([&](stove::Node* n) { return n->getName() == name; });
    return all.empty() ? nullptr : all.front();
}

std::vector<stove::Node*> Harness::findAllByTag(int tag) const {
    return findAll([tag](stove::Node* n) { return n->getTag() == tag; });
}

stove::Node* Harness::findLabel(const std::string& text) const {
    auto all = findAll([&](stove::Node* n) {
        auto* l = dynamic_cast<stove::Label*>(n);
        return l && l->getString() == text;
    });
    return all.empty() ? nullptr : all.front();
}

bool Harness::isShown(const stove::Node* node) {
    for (const stove::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // Reached with a null node too, which counts as not shown.
    return node != nullptr;
}

stove::Rect Harness::worldBox(const stove::Node* node) {
    if (!node) return {};
    // Starts from the node's own content size, so children reaching beyond it are not counted.
    return node->getNodeToWorldTransform().apply(
        stove::Rect(stove::Vec2(), node->getContentSize()));
}

// ---- Sounds, clock, store, misc --------------------------------------------------------------

stove::RecordingAudioBackend& Harness::audio() {
    // Unchecked cast that relies on the backend installed by the constructor; playCount checks the
    // type and gives 0 for another backend.
    return static_cast<stove::RecordingAudioBackend&>(stove::audio().backend());
}

bool Harness::played(const std::string& file) const {
    return playCount(file) > 0;
}

int Harness::playCount(const std::string& file) const {
    auto* r = dynamic_cast<stove::RecordingAudioBackend*>(&stove::audio().backend());
    return r ? r->playCount(file) : 0;
}

void Harness::setWallClock(std::time_t t) {
    clock_->now_ = t;
}
void Harness::advanceWallClock(std::time_t seconds) {
    clock_->now_ += seconds;
}
std::time_t Harness::wallClock() const {
    return clock_->now_;
}

stove::KeyValueStore& Harness::store() {
    return stove::store();
}

void Harness::reopenStore() {
    stove::store().close();
    stove::store().open(storePath_);
}

void Harness::crashStore() {
    stove::store().abandon();
    stove::store().open(storePath_);
}

void Harness::seed(uint32_t value) {
    stove::random().seed(value);
}

bool Harness::logged(const std::string& text) const {
    // Searches only lines captured since the last clearLog(), and matches within a single line.
    for (const std::string& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace harness
