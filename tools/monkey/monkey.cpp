// monkey: seeded random play over every screen of the game, checking after every event that the
// saved state still makes sense. See README.md.
//
// A run is a row of episodes. Episode k of a run with seed S has the seed S + k: a new save file,
// a launch, then random events drawn from that seed alone (taps on whatever is on screen, random
// taps, drags, the back key, background and foreground with time away, rewarded videos done and
// failed, window resizes, time passing, a jump into a level, a return to the title) with a few
// frames after each. After every event: coins, diamonds and booster stocks >= 0, energy 0 to 10,
// reach levels never falling, a running scene, and the save passing its integrity check. Each
// episode runs in a child process of its own, so a crash is caught and every episode starts from
// the same state; a failure prints the episode's seed and event number, and `monkey --seed S`
// replays that episode exactly, in-process.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "app/Game.h"
#include "app/NativeBridge.h"
#include "backend/audio_backend.h"
#include "bot/level_run.h"
#include "content/TruckRegistry.h"
#include "core/log.h"
#include "core/random.h"
#include "runtime/director.h"
#include "runtime/event_dispatcher.h"
#include "scene/node.h"
#include "scene/scene.h"
#include "services/audio.h"
#include "services/key_value_store.h"
#include "services/platform.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

struct Options {
    uint64_t seed = 1;
    long long events = 100000;
    long long episodeEvents = 20000;
    int jobs = 1;
    bool single = false;  // --seed given alone: one episode, in this process
    long long stopAt = -1;
    bool verbose = false;
    std::string manifest = CURBSIDE_ASSET_MANIFEST_DIR;
};

// What an episode's child reports to the run through shared memory.
struct Shared {
    std::atomic<long long> event{0};
    std::atomic<long long> frames{0};
    char failure[512];
    char screens[8192];
};

Shared* gShared = nullptr;
uint64_t gSeed = 0;

// With the leak checker built in (and on), whether the episode just torn down leaked; an
// episode's child ends with _exit, which skips the checker's own run at exit.
bool leaked() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

// A crash inside an episode: say where, then die as the signal would.
void onFatalSignal(int sig) {
    char line[160];
    int n = std::snprintf(line, sizeof line, "monkey: FAILED seed %llu event %lld: signal %d\n",
                          static_cast<unsigned long long>(gSeed),
                          gShared ? gShared->event.load() : -1LL, sig);
    if (n > 0) {
        ssize_t w = write(2, line, static_cast<size_t>(n));
        (void)w;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// Calendar time that moves with the game and jumps while the game is away.
class MonkeyClock : public stove::WallClock {
public:
    explicit MonkeyClock(double* seconds) : seconds_(seconds) {}
    std::time_t now() const override { return kStart + static_cast<std::time_t>(*seconds_); }
    std::tm toLocal(std::time_t t) const override {
        std::tm out{};
        gmtime_r(&t, &out);
        return out;
    }
    std::time_t fromLocal(std::tm local) const override { return timegm(&local); }

private:
    static constexpr std::time_t kStart = 1767268800;  // 2026-01-01 12:00 UTC
    double* seconds_;
};

// Message boxes and web pages are only noted.
class QuietPlatform : public stove::Platform {
public:
    void messageBox(const std::string&, const std::string&) override {}
    void openUrl(const std::string&) override {}
};

std::string className(const stove::Node* n) {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : typeid(*n).name();
    std::free(d);
    return out;
}

class Episode {
public:
    Episode(uint64_t seed, const Options& o, const std::string& storePath)
        : seed_(seed), options_(o), rng_(static_cast<uint32_t>(seed * 2654435761u + 17)) {
        stove::ServicesDesc services = bot::headlessServices(o.manifest, storePath);
        services.audio = std::make_unique<stove::SilentAudioBackend>();
        services.wallClock = std::make_unique<MonkeyClock>(&wallSeconds_);
        services.platform = std::make_unique<QuietPlatform>();
        // The game's debug lines are kept, the last few, to go with a failure.
        services.logSink = [this](const std::string& line) {
            lastLines_[lineCount_++ % kKeptLines] = line;
        };
        services.seed = static_cast<uint32_t>(seed);
        game::install(std::move(services), nullptr);
        game::resizeWindow(1136, 640);
        game::launch();
        frames(1);
    }

    ~Episode() { game::uninstall(); }
    Episode(const Episode&) = delete;
    Episode& operator=(const Episode&) = delete;

    // Runs `count` events; returns the failure, or "" when every invariant held.
    std::string run(long long count) {
        if (std::string f = check(); !f.empty()) return "after launch: " + f;
        for (long long e = 1; e <= count; ++e) {
            if (gShared) gShared->event = e;
            event_ = e;
            std::string what = step();
            if (options_.verbose) std::printf("%lld %s\n", e, what.c_str());
            if (std::string f = check(); !f.empty())
                return what + ": " + f + "\n  the game's last log lines:\n" + lastLines();
            noteScreens();
            if (e == options_.stopAt) break;
        }
        return "";
    }

    long long frameCount() const { return frames_; }
    std::string lastLines() const {
        std::string out;
        for (size_t i = lineCount_ > kKeptLines ? lineCount_ - kKeptLines : 0; i < lineCount_; ++i)
            out += "    " + lastLines_[i % kKeptLines] + "\n";
        return out;
    }
    const std::set<std::string>& screens() const { return screens_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            game::frame(dt);
            if (!away_) wallSeconds_ += dt;
            ++frames_;
        }
        if (gShared) gShared->frames = frames_;
    }

    // Window pixels of a logical point.
    stove::Vec2 pixels(stove::Vec2 p) { return stove::director().logicalToPixels(p); }

    void touch(stove::TouchPhase phase, stove::Vec2 p) {
        stove::Vec2 px = pixels(p);
        game::touch(0, phase, px.x, px.y);
    }

    // Every node on screen that a finger could be aimed at: visible all the way up, of some size.
    void collect(stove::Node* n, std::vector<stove::Rect>& out) {
        if (!n->isVisible()) return;
        stove::Size s = n->getContentSize();
        if (s.width >= 4 && s.height >= 4) {
            stove::Vec2 a = n->convertToWorldSpace({0, 0});
            stove::Vec2 b = n->convertToWorldSpace({s.width, s.height});
            stove::Rect r(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                          std::abs(b.y - a.y));
            stove::Size win = stove::director().getWinSize();
            if (r.size.width > 0 && r.size.height > 0 && r.origin.x < win.width &&
                r.origin.y < win.height && r.origin.x + r.size.width > 0 &&
                r.origin.y + r.size.height > 0 && r.size.width < win.width * 0.9f)
                out.push_back(r);
        }
        for (stove::Node* c : n->getChildren()) collect(c, out);
    }

    stove::Vec2 somewhere() {
        stove::Size win = stove::director().getWinSize();
        return {real(0, win.width), real(0, win.height)};
    }

    stove::Vec2 onSomething() {
        std::vector<stove::Rect> targets;
        if (stove::Scene* s = stove::director().getRunningScene()) collect(s, targets);
        if (targets.empty()) return somewhere();
        const stove::Rect& r =
            targets[static_cast<size_t>(pick(0, static_cast<int>(targets.size()) - 1))];
        return {r.origin.x + real(0.2f, 0.8f) * r.size.width,
                r.origin.y + real(0.2f, 0.8f) * r.size.height};
    }

    void tap(stove::Vec2 p) {
        touch(stove::TouchPhase::Began, p);
        frames(pick(1, 3));
        touch(stove::TouchPhase::Ended, p);
        frames(pick(1, 6));
    }

    std::string step() {
        const int roll = pick(0, 999);
        char what[96];
        if (roll < 560) {
            stove::Vec2 p = onSomething();
            std::snprintf(what, sizeof what, "tap on (%.0f,%.0f)", p.x, p.y);
            tap(p);
        } else if (roll < 660) {
            stove::Vec2 p = somewhere();
            std::snprintf(what, sizeof what, "tap at (%.0f,%.0f)", p.x, p.y);
            tap(p);
        } else if (roll < 710) {
            stove::Vec2 a = onSomething(), b = somewhere();
            std::snprintf(what, sizeof what, "drag (%.0f,%.0f)-(%.0f,%.0f)", a.x, a.y, b.x, b.y);
            touch(stove::TouchPhase::Began, a);
            frames(1);
            const int steps = pick(1, 6);
            for (int i = 1; i <= steps; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(steps);
                touch(stove::TouchPhase::Moved, a + (b - a) * t);
                frames(1);
            }
            touch(pick(0, 9) == 0 ? stove::TouchPhase::Cancelled : stove::TouchPhase::Ended, b);
            frames(pick(1, 4));
        } else if (roll < 745) {
            std::snprintf(what, sizeof what, "back key");
            game::key(stove::KeyCode::Back);
            frames(pick(1, 6));
        } else if (roll < 770) {
            // Away for a moment or for hours: energy refills by the calendar.
            const int seconds = pick(0, 3) == 0 ? pick(600, 4 * 3600) : pick(1, 30);
            std::snprintf(what, sizeof what, "background %d s", seconds);
            game::enterBackground();
            away_ = true;
            frames(pick(1, 4));
            wallSeconds_ += seconds;
            away_ = false;
            game::enterForeground();
            frames(pick(1, 4));
        } else if (roll < 795) {
            std::snprintf(what, sizeof what, "video done");
            Native::VideoDone();
            frames(pick(1, 6));
        } else if (roll < 820) {
            std::snprintf(what, sizeof what, "video failed");
            Native::VideoFail();
            frames(pick(1, 6));
        } else if (roll < 835) {
            static const int sizes[][2] = {{1136, 640}, {1386, 640}, {960, 640},  {2340, 1080},
                                           {1024, 768}, {800, 480},  {1280, 800}, {2048, 1536}};
            const auto& s = sizes[pick(0, 7)];
            std::snprintf(what, sizeof what, "resize %dx%d", s[0], s[1]);
            game::resizeWindow(s[0], s[1]);
            frames(1);
        } else if (roll < 840) {
            std::snprintf(what, sizeof what, "banner %s", roll % 2 ? "loaded" : "gone");
            Native::ScaleMyView(roll % 2 != 0);
            frames(1);
        } else if (roll < 975) {
            // Time passes in the steps a host may feed: 1/60 s up to the windowed host's 0.1 s.
            static const float steps[] = {kFrame, 1.0f / 30.0f, 0.1f};
            const float dt = steps[pick(0, 2)];
            const int n = pick(0, 7) == 0 ? pick(20, 200) : pick(3, 20);
            std::snprintf(what, sizeof what, "wait %d frames of %.3f s", n,
                          static_cast<double>(dt));
            frames(n, dt);
        } else if (roll < 985) {
            // Back to the title, as a relaunch would: from there Play leads to the truck
            // selection with its top bar (settings, boosters, wallet) rather than a level map.
            std::snprintf(what, sizeof what, "title");
            game::showTitle();
            frames(pick(1, 10));
        } else {
            const int truck = pick(1, 3), level = pick(1, 50);
            // One jump in five opens the level first, as if the levels before it were won.
            const bool open = pick(0, 4) == 0;
            std::snprintf(what, sizeof what, "jump to level %d:%d%s", truck, level,
                          open ? ", opened" : "");
            game::startLevel(truck, level, {.openLevel = open, .replaceRunning = true});
            frames(pick(1, 10));
        }
        return what;
    }

    std::string check() {
        stove::KeyValueStore& s = stove::store();
        char buf[160];
        for (const char* key : {"GameCoin", "GameDiamond"}) {
            if (int v = s.getInt(key); v < 0) {
                std::snprintf(buf, sizeof buf, "%s is %d", key, v);
                return buf;
            }
        }
        if (int e = s.getInt("GameEnergy"); e < 0 || e > 10) {
            std::snprintf(buf, sizeof buf, "GameEnergy is %d", e);
            return buf;
        }
        for (int b = 701; b <= 709; ++b) {
            if (int v = s.getInt("BoosterCounter_" + std::to_string(b)); v < 0) {
                std::snprintf(buf, sizeof buf, "BoosterCounter_%d is %d", b, v);
                return buf;
            }
        }
        reach_.resize(static_cast<size_t>(truckCount()) + 1, 0);
        for (int t = 1; t <= truckCount(); ++t) {
            int& seen = reach_[static_cast<size_t>(t)];
            int reach = s.getInt("setReachLevel_" + std::to_string(t));
            if (reach < seen) {
                std::snprintf(buf, sizeof buf, "setReachLevel_%d fell from %d to %d", t, seen,
                              reach);
                return buf;
            }
            seen = reach;
        }
        if (!stove::director().getRunningScene()) return "no running scene";
        std::string why;
        if (!s.checkIntegrity(&why)) return "the save fails its integrity check: " + why;
        return "";
    }

    // The screens and popups met: the game's own classes anywhere in the running scene (popups
    // open on top of other popups, so they can sit deep). Each class is named once.
    void noteScreens() {
        stove::Scene* s = stove::director().getRunningScene();
        if (s) note(s);
    }
    void note(stove::Node* n) {
        for (stove::Node* c : n->getChildren()) {
            if (seenTypes_.insert(std::type_index(typeid(*c))).second) {
                std::string name = className(c);
                if (name.rfind("stove::", 0) != 0) screens_.insert(name);
            }
            note(c);
        }
    }

    uint64_t seed_;
    Options options_;
    std::mt19937 rng_;
    double wallSeconds_ = 0;
    bool away_ = false;
    long long frames_ = 0;
    long long event_ = 0;
    // The highest reach level seen, by truck number.
    std::vector<int> reach_;
    std::set<std::string> screens_;
    std::unordered_set<std::type_index> seenTypes_;
    static constexpr size_t kKeptLines = 12;
    std::string lastLines_[kKeptLines];
    size_t lineCount_ = 0;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](long long& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            out = std::strtoll(argv[++i], &end, 10);
            return end && *end == '\0' && out >= 0;
        };
        long long v = 0;
        if (a == "--seed" && next(v)) {
            o.seed = static_cast<uint64_t>(v);
            o.single = true;
        } else if (a == "--run-seed" && next(v)) {
            o.seed = static_cast<uint64_t>(v);
        } else if (a == "--events" && next(v)) {
            o.events = v;
        } else if (a == "--episode-events" && next(v) && v > 0) {
            o.episodeEvents = v;
        } else if (a == "--jobs" && next(v) && v > 0 && v <= 64) {
            o.jobs = static_cast<int>(v);
        } else if (a == "--stop-at" && next(v)) {
            o.stopAt = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            std::fprintf(stderr,
                         "usage: monkey [--run-seed S] [--events N] [--episode-events E] "
                         "[--jobs J]\n"
                         "       monkey --seed S [--episode-events E] [--stop-at N] [--verbose]\n"
                         "  A run plays N events in episodes of E (default 100000, 20000), episode "
                         "k with seed S + k.\n"
                         "  --seed replays one episode exactly, in this process.\n");
            return false;
        }
    }
    return true;
}

std::string scratchStore(uint64_t seed) {
    fs::path dir = fs::temp_directory_path() /
                   ("curbside-monkey-" + std::to_string(getpid()) + "-" + std::to_string(seed));
    fs::create_directories(dir);
    return (dir / "curbside.db").string();
}

void removeScratch(const std::string& store) {
    std::error_code ec;
    fs::remove_all(fs::path(store).parent_path(), ec);
}

// One episode in this process (a replay).
int replay(const Options& o) {
    gSeed = o.seed;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, onFatalSignal);
    static Shared shared;
    gShared = &shared;
    std::string store = scratchStore(o.seed);
    std::string failure;
    long long frames = 0;
    std::string state;
    {
        Episode ep(o.seed, o, store);
        failure = ep.run(o.episodeEvents);
        frames = ep.frameCount();
        // What the save holds at the end, so two replays can be compared at a glance.
        stove::KeyValueStore& s = stove::store();
        char buf[160];
        std::snprintf(buf, sizeof buf, "coins %d, diamonds %d, energy %d, reach %d/%d/%d",
                      s.getInt("GameCoin"), s.getInt("GameDiamond"), s.getInt("GameEnergy"),
                      s.getInt("setReachLevel_1"), s.getInt("setReachLevel_2"),
                      s.getInt("setReachLevel_3"));
        state = buf;
    }
    removeScratch(store);
    if (failure.empty() && leaked()) failure = "memory leaked (see the report above)";
    if (!failure.empty()) {
        std::printf("monkey: FAILED seed %llu event %lld: %s\n",
                    static_cast<unsigned long long>(o.seed), shared.event.load(), failure.c_str());
        return 1;
    }
    std::printf("monkey: seed %llu: %lld events, %lld frames, every invariant held; %s\n",
                static_cast<unsigned long long>(o.seed), shared.event.load(), frames,
                state.c_str());
    return 0;
}

struct Running {
    pid_t pid;
    uint64_t seed;
    Shared* shared;
    std::string store;
};

int runMany(const Options& o) {
    const long long episodes = (o.events + o.episodeEvents - 1) / o.episodeEvents;
    auto start = std::chrono::steady_clock::now();
    long long done = 0, events = 0, frames = 0, failures = 0;
    std::set<std::string> screens;
    std::vector<Running> running;
    long long nextEpisode = 0;
    auto launchOne = [&]() {
        const uint64_t seed = o.seed + static_cast<uint64_t>(nextEpisode);
        const long long count = std::min(o.episodeEvents, o.events - nextEpisode * o.episodeEvents);
        ++nextEpisode;
        void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        auto* shared = new (mem) Shared();
        std::string store = scratchStore(seed);
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            gShared = shared;
            gSeed = seed;
            for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, onFatalSignal);
            std::string failure;
            {
                Episode ep(seed, o, store);
                failure = ep.run(count);
                std::string list;
                for (const std::string& s : ep.screens()) list += s + "\n";
                std::snprintf(shared->screens, sizeof shared->screens, "%s", list.c_str());
            }
            if (failure.empty() && leaked()) failure = "memory leaked (see the report above)";
            std::snprintf(shared->failure, sizeof shared->failure, "%s", failure.c_str());
            std::fflush(stdout);
            _exit(failure.empty() ? 0 : 1);
        }
        running.push_back({pid, seed, shared, store});
    };
    while (nextEpisode < episodes || !running.empty()) {
        while (nextEpisode < episodes && static_cast<int>(running.size()) < o.jobs) launchOne();
        int status = 0;
        pid_t pid = wait(&status);
        auto it = std::find_if(running.begin(), running.end(),
                               [pid](const Running& r) { return r.pid == pid; });
        if (it == running.end()) continue;
        Shared* sh = it->shared;
        events += sh->event.load();
        frames += sh->frames.load();
        ++done;
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            ++failures;
            std::string why = sh->failure[0] ? sh->failure
                              : WIFSIGNALED(status)
                                  ? "killed by signal " + std::to_string(WTERMSIG(status))
                                  : "exit code " + std::to_string(WEXITSTATUS(status));
            std::printf(
                "monkey: FAILED seed %llu event %lld: %s\n  replay: monkey --seed %llu "
                "--episode-events %lld\n",
                static_cast<unsigned long long>(it->seed), sh->event.load(), why.c_str(),
                static_cast<unsigned long long>(it->seed), o.episodeEvents);
        }
        for (const char* p = sh->screens; *p;) {
            const char* nl = std::strchr(p, '\n');
            if (!nl) break;
            screens.insert(std::string(p, nl));
            p = nl + 1;
        }
        removeScratch(it->store);
        munmap(sh, sizeof(Shared));
        running.erase(it);
        if (done % 10 == 0 || done == episodes) {
            double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf(
                "monkey: %lld/%lld episodes, %lld events, %lld frames, %lld failures, %.0f s\n",
                done, episodes, events, frames, failures, secs);
            std::fflush(stdout);
        }
    }
    std::printf("monkey: screens and popups met (%zu):", screens.size());
    for (const std::string& s : screens) std::printf(" %s", s.c_str());
    std::printf(
        "\nmonkey: %lld events in %lld episodes (seeds %llu to %llu), %lld frames, %lld "
        "failures\n",
        events, done, static_cast<unsigned long long>(o.seed),
        static_cast<unsigned long long>(o.seed + static_cast<uint64_t>(episodes) - 1), frames,
        failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return o.single ? replay(o) : runMany(o);
}
