/*
 * Launches the game on a test harness and checks what the launch does to the screen, the save, the
 * clock, the sound and the player's messages. Most tests build a harness, call launch() to create
 * the application object, then drive time with the harness and read results back from the store,
 * the audio record or the running scene. Reopening the store tells values that reached the file
 * from those held only in memory. Two tests bring in another process, one to read the save from
 * outside and one to hold its write lock, and pipes carry the output or the signals between them.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/NativeBridge.h"
#include "app/ScreenFit.h"
#include "bridge/CommonClass.h"
#include "harness/harness.h"
#include "scene/scene.h"
#include "services/audio.h"
#include "state/Boosters.h"
#include "state/Globals.h"
#include "state/StoreKeys.h"
#include "state/Wallet.h"

// POSIX leaves this declaration to the program. runProgram hands it to the child so that it runs
// with the same environment as the test.
extern char** environ;

namespace {

// Runs a program and returns what it wrote to its standard output.
std::string runProgram(const std::vector<std::string>& args) {
    // out[0] is the end this process reads and out[1] the end the child writes.
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The pointers refer to the strings in args, which outlive the call. The cast is needed
    // because posix_spawnp takes char* rather than const char*, and the list must end with a null
    // pointer.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up on PATH. A failed start leaves no writer on the pipe, so the read
    // loop below ends at once and the result is an empty string.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // This process must let go of its own write end before reading. While it stays open the pipe
    // never reports end of file, and the loop would wait forever after the child has finished.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    // Waiting comes after reading to the end: a child with more output than the pipe can hold
    // would block on its write, and waiting first would block both. pid is meaningful only if the
    // start succeeded.
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return text;
}

// Launches the game the way a host does, on the harness's engine and store.
AppDelegate& launch() {
    // Each call puts a new application object in place of the last, so a reference kept from an
    // earlier launch no longer names the current one.
    AppDelegate& app = startApplication();
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    return app;
}

}  // namespace

TEST(ScreenFitTest, LogicalSizeTakesTheDeviceAspectAndNeverShrinks) {
    struct Case {
        float frameW, frameH;
        float width, height, widthAdjust, heightAdjust;
    };
    const Case cases[] = {
        {1920, 1080, 1137.78f, 640, 0.89f, 0}, {2340, 1080, 1386.67f, 640, 125.33f, 0},
        {2048, 1536, 1136, 852, 0, 106},       {800, 480, 1136, 681.6f, 0, 20.8f},
        {1136, 640, 1136, 640, 0, 0},          {2272, 1280, 1136, 640, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH);
        ScreenFit fit = fitScreen(c.frameW, c.frameH);
        EXPECT_NEAR(fit.width, c.width, 0.01);
        EXPECT_NEAR(fit.height, c.height, 0.01);
        EXPECT_NEAR(fit.widthAdjust, c.widthAdjust, 0.005);
        EXPECT_NEAR(fit.heightAdjust, c.heightAdjust, 0.005);
        // One uniform scale maps the whole logical area onto the frame.
        EXPECT_NEAR(fit.scale, c.frameW / fit.width, 1e-6);
        // The scale is taken from the width, so this checks that the height agrees with it: 800 x
        // 480 gives 800 / 1136 = 0.7042, and 681.6 * 0.7042 = 480.
        EXPECT_NEAR(fit.height * fit.scale, c.frameH, 0.01);
    }
    EXPECT_FLOAT_EQ(fitScreen(2272, 1280).scale, 2.0f);
    // A width that is zero, negative or not a number falls back to the base area of 1136 x 640.
    // NAN needs its own case because every ordered comparison with it is false, so a test for "not
    // above zero" written as <= 0 would let it through.
    for (float bad : {0.0f, -5.0f, NAN}) {
        ScreenFit fit = fitScreen(bad, 640);
        EXPECT_EQ(fit.width, 1136.0f);
        EXPECT_EQ(fit.height, 640.0f);
    }
}

TEST(LaunchTest, FitsTheDirectorToTheDevice) {
    harness::Options tablet;
    tablet.frameWidth = 2048;
    tablet.frameHeight = 1536;
    harness::Harness h(tablet);
    launch();
    EXPECT_FLOAT_EQ(h.director().getWinSize().width, 1136.0f);
    EXPECT_FLOAT_EQ(h.director().getWinSize().height, 852.0f);
    EXPECT_FLOAT_EQ(WidthAdjust, 0.0f);
    EXPECT_FLOAT_EQ(HeightAdjust, 106.0f);
    EXPECT_FLOAT_EQ(h.director().getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_NE(h.director().getRunningScene(), nullptr);
}

// The amounts spent between the launches make a second seeding visible: 100 - 60 = 40 coins, 10 -
// 1 = 9 energy and 4 - 1 = 3 candy. The banner values are the exception, since every launch puts
// them back to "no banner".
TEST(LaunchTest, FirstLaunchSeedsTheSaveAndLaterLaunchesKeepIt) {
    harness::Harness h;
    EXPECT_EQ(getCoin(), 0) << "a fresh installation before launch reads defaults";
    EXPECT_FALSE(h.store().getBool(StoreKey::isFirstTimeSet));
    launch();
    EXPECT_TRUE(h.logged("main"));
    h.step();
    EXPECT_EQ(getCoin(), 100);
    EXPECT_EQ(getDiamond(), 20);
    EXPECT_EQ(getEnergy(), 10);
    for (int id : kBoosterShopOrder) EXPECT_EQ(getBoosterCounter(id), 4) << id;

    // Play a while: spend, win, a banner loads.
    DECCoin(60);
    DECEnergy(1);
    DECBooster(BoosterId::Candy, 1);
    EnableBooster(BoosterId::DoubleCoin);
    h.store().setInt(StoreKey::setReachLevel(2), 9);
    Native::ScaleMyView(true);
    h.reopenStore();

    // The old pointer is kept only to be compared, never followed.
    AppDelegate* first = application();
    launch();
    EXPECT_NE(application(), first) << "the start-up hook replaces the application object";
    EXPECT_EQ(getCoin(), 40);
    EXPECT_EQ(getEnergy(), 9);
    EXPECT_EQ(getBoosterCounter(BoosterId::Candy), 3);
    EXPECT_EQ(h.store().getInt(StoreKey::setReachLevel(2)), 9);
    EXPECT_TRUE(isEnableBooster(BoosterId::DoubleCoin)) << "later launches do not ResetAll";
    EXPECT_FLOAT_EQ(h.store().getFloat(StoreKey::AdScaleRatio), 1.0f);
    EXPECT_FALSE(h.store().getBool(StoreKey::isAdLoaded));
}

// The page opens the save only after the title's first frame is out. Whatever opens it (the host
// on the next frame, a banner reported meanwhile, the title's own first-time hint), the launch's
// seeding comes first, so a new player's save ends as an eager launch leaves it.
TEST(LaunchTest, ASaveOpenedAfterTheFirstFrameIsSeededBeforeAnythingReadsIt) {
    struct Case {
        const char* opener;
        std::function<void(harness::Harness&)> open;
        // Seeding writes false to isAdLoaded, so this flag shows the order: the banner's true
        // survives only if the seeding ran before the banner's own write.
        bool bannerLoaded;
    };
    const std::vector<Case> cases = {
        {"the host, on the next frame", [](harness::Harness& h) { h.store().openNow(); }, false},
        {"a banner loading", [](harness::Harness&) { Native::ScaleMyView(true); }, true},
        {"the title's first-time hint", [](harness::Harness& h) { h.advance(4.0f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        harness::Harness h;
        h.store().openLater(h.storePath());
        launch();
        h.step();
        EXPECT_TRUE(h.store().opensLater()) << "the title's first frame does not touch the save";
        c.open(h);
        EXPECT_FALSE(h.store().opensLater());
        EXPECT_EQ(getCoin(), 100);
        EXPECT_EQ(getEnergy(), 10);
        EXPECT_TRUE(h.store().getBool(StoreKey::isFirstTimeSet));
        EXPECT_EQ(h.store().getBool(StoreKey::isAdLoaded), c.bannerLoaded);
        h.reopenStore();
        EXPECT_EQ(getCoin(), 100) << "the seeding reached the file";
    }
}

// The store is still open here, so the other process sees only what the launch has committed.
// Comparing typeof(value) as well as the value pins the stored form, for example real 1.0 rather
// than integer 1.
TEST(LaunchTest, ASecondProcessReadsExactlyTheSeededSave) {
    harness::Harness h;
    launch();
    std::string dump = runProgram({"sqlite3", "-separator", "|", h.storePath(),
                                   "SELECT key, typeof(value), value FROM kv ORDER BY key;"});

    std::map<std::string, std::string> expected = {
        {"AdScaleRatio", "real|1.0"},    {"isAdLoaded", "integer|0"},
        {"isFirstTimeSet", "integer|1"}, {"GameCoin", "integer|100"},
        {"GameDiamond", "integer|20"},   {"GameEnergy", "integer|10"},
        {"FailReason", "integer|0"},
    };
    for (int truck = 1; truck <= 7; ++truck) expected[StoreKey::setReachLevel(truck)] = "integer|1";
    for (int id : kBeforeLevelOrder) expected[StoreKey::BoosterEnable(id)] = "integer|0";
    for (int id : kFirstStockOrder) expected[StoreKey::BoosterCounter(id)] = "integer|4";

    std::map<std::string, std::string> actual;
    size_t start = 0;
    // Each line is cut at its first bar only: "GameCoin|integer|100" becomes the key "GameCoin"
    // with "integer|100". The comparison of whole maps then fails on an unexpected key as well as
    // on a missing one.
    for (size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = dump.substr(start, end - start);
        size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        actual[line.substr(0, bar)] = line.substr(bar + 1);
    }
    // Tells a sqlite3 command that could not run or read the file from a save with wrong contents.
    ASSERT_FALSE(actual.empty()) << "sqlite3 read nothing from " << h.storePath();
    EXPECT_EQ(actual, expected);
}

// Crafted saves, each launched once: a first-run flag that reads false or not at all over real
// progress keeps that progress, and values outside their ranges read back within them (written
// back so, with a log line naming the key).
TEST(LaunchTest, CraftedSavedValuesAreKeptOrReadIntoTheirRanges) {
    struct Case {
        const char* what;
        // The literal goes into the SQL as written, so text carries its own quotes and a number
        // has none.
        std::vector<std::pair<std::string, std::string>> stored;  // key, SQL literal
        // With the flag set, a key left out of the save reads as 0, as candy does in "energy -3".
        // With the flag unreadable or false, missing keys get their first-run amounts (energy 10,
        // candy 4) while the stored 500 coins and level 6 stay.
        int coins, energy, candy, reachLevel1;
        bool repairLogged;
    };
    const std::string candy = StoreKey::BoosterCounter(BoosterId::Candy);
    const std::string reach1 = StoreKey::setReachLevel(1);
    const std::vector<Case> cases = {
        {"flag \"maybe\" over progress",
         {{StoreKey::isFirstTimeSet, "'maybe'"}, {reach1, "6"}, {StoreKey::GameCoin, "500"}},
         500,
         10,
         4,
         6,
         true},
        {"flag false over progress",
         {{StoreKey::isFirstTimeSet, "0"}, {reach1, "6"}, {StoreKey::GameCoin, "500"}},
         500,
         10,
         4,
         6,
         true},
        {"energy -3",
         {{StoreKey::isFirstTimeSet, "1"}, {StoreKey::GameEnergy, "-3"}, {reach1, "2"}},
         0,
         0,
         0,
         2,
         true},
        {"energy 1000",
         {{StoreKey::isFirstTimeSet, "1"}, {StoreKey::GameEnergy, "1000"}, {reach1, "2"}},
         0,
         10,
         0,
         2,
         true},
        {"booster stock -5",
         {{StoreKey::isFirstTimeSet, "1"}, {candy, "-5"}, {StoreKey::GameEnergy, "5"}},
         0,
         5,
         0,
         0,
         true},
        {"coins -5",
         {{StoreKey::isFirstTimeSet, "1"}, {StoreKey::GameCoin, "-5"}, {StoreKey::GameEnergy, "5"}},
         0,
         5,
         0,
         0,
         true},
        {"a new installation", {}, 100, 10, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::Harness h;
        for (const auto& [key, literal] : c.stored) {
            // The rows are written through a separate connection, past the store's own setters,
            // and the reopening below makes the store read them from the file.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(h.storePath().c_str(), &db), SQLITE_OK);
            std::string sql = "INSERT OR REPLACE INTO kv VALUES('" + key + "', " + literal + ");";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        h.reopenStore();
        launch();
        h.step();
        EXPECT_EQ(getCoin(), c.coins);
        EXPECT_EQ(getEnergy(), c.energy);
        EXPECT_EQ(getBoosterCounter(BoosterId::Candy), c.candy);
        EXPECT_EQ(h.store().getInt(reach1), c.reachLevel1);
        EXPECT_TRUE(h.store().getBool(StoreKey::isFirstTimeSet));
        EXPECT_EQ(h.logged("repaired"), c.repairLogged);
        h.reopenStore();
        EXPECT_EQ(h.store().getInt(StoreKey::GameCoin), c.coins) << "the repair reached the file";
    }
}

TEST(LaunchTest, BackgroundFreezesTheClockAndTheSound) {
    harness::Harness h;
    AppDelegate& app = launch();
    auto* node = stove::Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    h.scene()->addChild(node);
    int fryer = stove::audio().play("FrySound.mp3", true, EffectVolume);
    // The extra 0.05 s keeps the checks clear of the tick boundaries. The node's clock stands at
    // 2.05 here, at 3.05 after the foreground second and at 4.05 after the last one, which gives
    // 2, 3 and 4 ticks; the 30 s and 5 s pauses add nothing.
    h.advance(2.05f);
    ASSERT_EQ(ticks, 2);

    h.audio().clear();
    app.applicationDidEnterBackground();
    h.advance(30.0f);
    EXPECT_EQ(ticks, 2) << "nothing on the engine's clock advances in the background";
    ASSERT_FALSE(h.audio().calls().empty());
    EXPECT_EQ(h.audio().calls().back().kind, stove::AudioCall::Kind::PauseAll);
    EXPECT_TRUE(h.audio().isPaused());

    // A video that ends meanwhile sets its flag at once; the screen pays it when it runs again.
    CommonClass::VideoAd(StoreKey::FreePlay);
    // The key given to VideoAd is the flag that VideoDone sets, and it is set while the clock is
    // still stopped.
    Native::VideoDone();
    EXPECT_TRUE(h.store().getBool(StoreKey::FreePlay));

    app.applicationWillEnterForeground();
    EXPECT_EQ(h.audio().calls().back().kind, stove::AudioCall::Kind::ResumeAll);
    EXPECT_TRUE(h.audio().isPlaying(fryer)) << "the looping sound goes on where it stopped";
    h.advance(1.0f);
    EXPECT_EQ(ticks, 3);

    // The host's own pause stops the clock but leaves the sound alone.
    h.audio().clear();
    // The audio record was cleared just before, so the empty list at the end proves that neither
    // Pause nor Resume reached the sound.
    Native::Pause();
    h.advance(5.0f);
    EXPECT_EQ(ticks, 3);
    Native::Resume();
    h.advance(1.0f);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(h.audio().calls().empty());
}

TEST(LaunchTest, ALoadedBannerSqueezesOnlyTheRunningScene) {
    harness::Harness h;
    Native::ScaleMyView(true);
    EXPECT_TRUE(h.store().getBool(StoreKey::isAdLoaded)) << "before any scene: marked loaded";
    EXPECT_FALSE(h.store().has(StoreKey::AdScaleRatio));

    launch();
    stove::Scene* title = h.scene();
    Native::ScaleMyView(false);
    // The launch has already put the flag back to false, and a report of false must leave it so.
    EXPECT_FALSE(h.store().getBool(StoreKey::isAdLoaded)) << "a banner that did not load: nothing";
    EXPECT_FLOAT_EQ(title->getScaleY(), 1.0f);

    Native::ScaleMyView(true);
    EXPECT_TRUE(h.store().getBool(StoreKey::isAdLoaded));
    EXPECT_FLOAT_EQ(h.store().getFloat(StoreKey::AdScaleRatio), 0.85f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.85f);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);

    // The squeeze belongs to the scene that was running when the banner loaded; the stored 0.85 is
    // not applied to a scene run afterwards.
    h.run(stove::Scene::create());
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f) << "a later scene keeps its full height";
}

// Another program holds the save's write lock when the game starts (a backup tool, a second copy
// of the game): the save is not replaced, the game plays on with the player's progress, says
// once that it is not being saved, and saves again when the lock is gone.
TEST(LaunchTest, ASaveLockedByAnotherProgramKeepsItsProgressAndThePlayerIsToldOnce) {
    harness::Harness h;
    launch();
    DECCoin(60);
    h.store().setInt(StoreKey::setReachLevel(1), 6);
    h.store().flush();
    // Closed before the fork because an open SQLite connection must not be carried into a child
    // process.
    h.store().close();

    // Two one-way signals: the child writes to ready once it has tried for the lock, and the
    // parent writes to release when the child should let go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t locker = fork();
    if (locker == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(h.storePath().c_str(), &db);
        // IMMEDIATE takes the write lock at once, without waiting for a first write, so the child
        // can block others while changing nothing itself.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char c = 1;
        ssize_t n = write(ready[1], &c, 1);
        n = read(release[0], &c, 1);
        (void)n;
        sqlite3_close(db);
        // _exit leaves without running the exit handlers and static destructors copied from the
        // test process.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has signalled, so that the open below cannot run ahead of the lock.
    ASSERT_EQ(read(ready[0], &c, 1), 1);

    h.store().open(h.storePath());
    launch();
    h.step();
    EXPECT_EQ(getCoin(), 40) << "the player's progress, not a new game";
    EXPECT_EQ(h.store().getInt(StoreKey::setReachLevel(1)), 6);
    DECCoin(5);
    DECEnergy(1);
    EXPECT_EQ(getCoin(), 35);
    // Two changes were made under the lock, coins and energy, yet only one message may appear.
    ASSERT_EQ(h.platformRecord().messageBoxes.size(), 1u);
    EXPECT_EQ(h.platformRecord().messageBoxes[0].message,
              "Your progress is not being saved right now!");
    EXPECT_TRUE(h.store().setAsidePath().empty());

    ASSERT_EQ(write(release[1], &c, 1), 1);
    // Once the child is gone its lock is gone too, so what still delays saving after this is the
    // interval between tries.
    waitpid(locker, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
    // The next change a few seconds later saves again, with everything played meanwhile.
    DECCoin(1);
    EXPECT_FALSE(h.store().saving()) << "tries are a few seconds apart";
    // The interval is measured on the wall clock, not the engine's clock, so stepping frames would
    // not bring on the next try. The coins run 40 - 5 - 1 - 1 = 33, and the last change carries
    // the earlier ones to the file.
    h.advanceWallClock(6);
    DECCoin(1);
    EXPECT_TRUE(h.store().saving());
    h.reopenStore();
    EXPECT_EQ(getCoin(), 33) << "what was played under the lock reached the file";
    EXPECT_EQ(h.store().getInt(StoreKey::setReachLevel(1)), 6);
    EXPECT_EQ(h.platformRecord().messageBoxes.size(), 1u);
}
