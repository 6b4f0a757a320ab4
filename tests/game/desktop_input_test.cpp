// The desktop host's input scripts and recordings: the format's rules, scripted input reaching the
// game at design points whatever the window, video answers, every reward the shops ask a video
// for, and a recorded run replayed to the same pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/CommonClass.h"
#include "desktop_app.h"
#include "input_script.h"
#include "kitchen_fixture.h"
#include "level/LevelView.h"
#include "runtime/director.h"
#include "runtime/event_dispatcher.h"
#include "scene/scene.h"
#include "services/key_value_store.h"
#include "simulated_ads.h"
#include "state/Globals.h"
#include "state/StoreKeys.h"

namespace fs = std::filesystem;
using desktop::DesktopApp;
using desktop::HostOptions;
using desktop::InputEvent;
using desktop::parseInputScript;
using Kind = desktop::InputEvent::Kind;

namespace {

// Tests the text format of input scripts, then whole runs of the desktop app driven by them. The
// format tests hand strings to parseInputScript; the others use a fixture that gives them an
// emptied folder, a store path in it, a headless run and a fixed seed. Some step the app by hand
// in frames of 1/60 s and look at the scene, the ads or the store between steps, while others call
// run or start the host as its own process and judge what it leaves behind. A store file is opened
// for checking once the app has saved it or gone.
TEST(InputScriptFormat, EveryEventCommentsAndBlankLines) {
    // The text mixes in what a hand-edited file may hold: leading blanks, a tab between words, a
    // carriage return, a comment after an event and no newline at the end. Two events may share a
    // time, as down and move do at 2, and finger 3 goes down before it moves or lifts.
    auto s = parseInputScript(
        "# a bug report\n"
        "\n"
        "at 0 tap 568 320   # the middle\n"
        "at 1.5 drag 10 20 300 400 0.75\n"
        "  at 2 down 5 6\t3\n"
        "at 2 move 7 8 3\n"
        "at 2.25 up 9 10 3\r\n"
        "at 3 back\n"
        "at 3 background\n"
        "at 4 foreground\n"
        "at 5 video-done\n"
        "at 6 video-fail\n"
        "at 7 resize 1386 640\n"
        "at 8 quit",
        "bug.txt");
    ASSERT_EQ(s.error, "");
    std::vector<Kind> kinds;
    for (const InputEvent& e : s.events) kinds.push_back(e.kind);
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::Tap, Kind::Drag, Kind::Down, Kind::Move, Kind::Up,
                                 Kind::Back, Kind::Background, Kind::Foreground, Kind::VideoDone,
                                 Kind::VideoFail, Kind::Resize, Kind::Quit}));
    EXPECT_DOUBLE_EQ(s.events[0].x1, 568);
    EXPECT_EQ(s.events[0].line, 3);
    const InputEvent& drag = s.events[1];
    EXPECT_DOUBLE_EQ(drag.at, 1.5);
    EXPECT_DOUBLE_EQ(drag.x2, 300);
    EXPECT_DOUBLE_EQ(drag.y2, 400);
    EXPECT_DOUBLE_EQ(drag.duration, 0.75);
    EXPECT_EQ(s.events[2].finger, 3);
    EXPECT_EQ(s.events[4].line, 7);

    // What --record writes reads back as the same events.
    std::string written;
    for (const InputEvent& e : s.events) written += desktop::formatInputEvent(e) + "\n";
    auto again = parseInputScript(written, "again");
    ASSERT_EQ(again.error, "") << written;
    // Asserted, because the loop below indexes both lists by the same number.
    ASSERT_EQ(again.events.size(), s.events.size());
    for (size_t i = 0; i < s.events.size(); ++i) {
        EXPECT_EQ(again.events[i].kind, s.events[i].kind) << i;
        EXPECT_DOUBLE_EQ(again.events[i].at, s.events[i].at) << i;
        EXPECT_DOUBLE_EQ(again.events[i].x1, s.events[i].x1) << i;
        EXPECT_EQ(again.events[i].finger, s.events[i].finger) << i;
    }
}

TEST(InputScriptFormat, AMalformedLineIsRefusedByNumberAndNothingIsPlayed) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Each entry pairs a bad line with a piece of the message it must bring. "nan" and "inf" are
    // there because the C number functions accept them as numbers. Moving or lifting finger 0 or 4
    // fails since the line before them is a complete tap, which leaves no finger down.
    const Case cases[] = {
        {"tap 5 5", "expected \"at SECONDS EVENT"},
        {"at", "expected \"at SECONDS EVENT"},
        {"at soon tap 5 5", "not a number of seconds"},
        {"at -1 tap 5 5", "not a number of seconds"},
        {"at nan tap 5 5", "not a number of seconds"},
        {"at 2 tip 5 5", "unknown event \"tip\""},
        {"at 2 tap 5", "expected \"tap X Y\""},
        {"at 2 tap 5 5 5", "expected \"tap X Y\""},
        {"at 2 tap 5 x", "\"x\" is not a number"},
        {"at 2 tap 5 inf", "\"inf\" is not a number"},
        {"at 2 drag 1 2 3 4", "expected \"drag X1 Y1 X2 Y2 DURATION\""},
        {"at 2 drag 1 2 3 4 -1", "duration"},
        {"at 2 back now", "expected \"back\""},
        {"at 2 down 5 5 100", "finger"},
        {"at 2 down 5 5 1.5", "finger"},
        {"at 2 move 5 5", "finger 0 is not down"},
        {"at 2 up 5 5 4", "finger 4 is not down"},
        {"at 2 resize 10 10", "window size"},
        {"at 0.5 back", "the time goes back"},
        {"at 2 TAP 5 5", "unknown event"},
    };
    for (const Case& c : cases) {
        std::string text = "# header\nat 1 tap 10 10\n" + std::string(c.line) + "\nat 9 back\n";
        auto s = parseInputScript(text, "bug.txt");
        EXPECT_TRUE(s.events.empty()) << c.line;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(s.error.rfind("bug.txt line 3: ", 0), 0u) << s.error;
        EXPECT_NE(s.error.find(c.why), std::string::npos) << s.error;
        EXPECT_NE(s.error.find(c.line), std::string::npos) << "the line is quoted: " << s.error;
    }
    auto twice = parseInputScript("at 1 down 1 1 2\nat 2 down 1 1 2\n", "x");
    EXPECT_EQ(twice.error, "x line 2: finger 2 is already down: \"at 2 down 1 1 2\"");
    EXPECT_NE(desktop::loadInputScript("/nonexistent/script.txt").error, "");
}

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound device is needed with the dummy driver; it has to be chosen before an app
        // starts SDL's audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("curbside_input_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.headless = true;
        options_.storePath = (dir_ / "curbside.db").string();
        // The recording test looks for this number in the header of its file.
        options_.seed = 5;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string script(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before an app reads it.
        std::ofstream(p) << text;
        return p.string();
    }
    std::unique_ptr<DesktopApp> boot(const HostOptions& o) {
        auto app = std::make_unique<DesktopApp>(o);
        std::string error;
        // A failed boot is reported but the app is still returned, since a fatal assertion cannot
        // be used in a function that returns a value. Tests that want boot to fail build the app
        // themselves.
        EXPECT_TRUE(app->boot(&error)) << error;
        return app;
    }
    static void frames(DesktopApp& app, double seconds) {
        // Steps the app without going through run. The count is rounded to the nearest frame, so
        // 0.65 s is 39 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) app.frame(1.0f / 60);
    }
    // A missing file reads as an empty string, so a search in the result fails and nothing is
    // thrown.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The lines of a recording that are events (its comments name paths and seeds).
    static std::string events(const std::string& path) {
        std::string out;
        std::istringstream in(read(path));
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') out += l + "\n";
        return out;
    }

    fs::path dir_;
    HostOptions options_;
};

TEST_F(DesktopInputTest, ABadScriptStopsTheHostBeforeTheGameStarts) {
    options_.inputPath = script("bad.txt", "at 1 tap 5 5\nat 2 tap 5\n");
    DesktopApp app(options_);
    std::string error;
    EXPECT_FALSE(app.boot(&error));
    // Position 0 means that the message opens with the script's path and the line at fault, the
    // second.
    EXPECT_EQ(error.find(options_.inputPath + " line 2: "), 0u) << error;
    EXPECT_FALSE(fs::exists(options_.storePath)) << "no store was opened, no game launched";
}

// What the running scene receives, in design points (the screen fit's offsets taken off).
struct Received {
    // Both lists grow together in keep, so the same index gives a touch and the game time it came
    // at.
    std::vector<std::pair<stove::TouchPhase, stove::Vec2>> touches;
    std::vector<double> touchTimes;
    int backs = 0;
};

stove::Scene* listeningScene(Received& got, const DesktopApp& app) {
    stove::Scene* scene = stove::Scene::create();
    stove::TouchListener* l = scene->addTouchListener();
    // The listeners below copy keep, but it refers to got and app themselves; both must still
    // exist whenever the scene hands out a touch.
    auto keep = [&got, &app](stove::TouchPhase p, const stove::Touch& t) {
        got.touches.push_back({p, t.getLocation() - stove::Vec2{WidthAdjust, HeightAdjust}});
        got.touchTimes.push_back(app.gameTime());
    };
    l->onTouchBegan = [keep](const stove::Touch& t) {
        keep(stove::TouchPhase::Began, t);
        return true;
    };
    l->onTouchMoved = [keep](const stove::Touch& t) { keep(stove::TouchPhase::Moved, t); };
    l->onTouchEnded = [keep](const stove::Touch& t) { keep(stove::TouchPhase::Ended, t); };
    scene->addKeyListener()->onKeyReleased = [&got](stove::KeyCode k) {
        // The comparison adds 1 for the back key and 0 for any other.
        got.backs += k == stove::KeyCode::Back;
    };
    return scene;
}

TEST_F(DesktopInputTest, ScriptedTouchesLandOnTheSameDesignPointWhateverTheWindow) {
    const std::string text =
        "at 0.5 tap 100 590\n"
        "at 1 drag 200 100 800 100 0.5\n"
        "at 2 back\n"
        "at 2.5 background\n"
        "at 3 foreground\n";
    options_.inputPath = script("touches.txt", text);
    // The sizes are the plain one, its double, a wider one and a 4:3 one, so both scaling and the
    // offsets of the fit come into play.
    for (auto [w, h] : {std::pair{1136, 640}, {2272, 1280}, {1386, 640}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        HostOptions o = options_;
        o.windowWidth = w;
        o.windowHeight = h;
        auto app = boot(o);
        Received got;
        stove::director().runWithScene(listeningScene(got, *app));
        // Stops between the back key at 2 s and the background line at 2.5 s, so the game is still
        // running when the touches are checked.
        frames(*app, 2.4);
        // The tap gives two touches and the drag at least two more; fewer would make the fixed
        // indexes below run past the end.
        ASSERT_GE(got.touches.size(), 4u);
        EXPECT_EQ(got.touches[0].first, stove::TouchPhase::Began);
        EXPECT_NEAR(got.touches[0].second.x, 100, 0.05);
        EXPECT_NEAR(got.touches[0].second.y, 590, 0.05);
        EXPECT_EQ(got.touches[1].first, stove::TouchPhase::Ended);
        EXPECT_NEAR(got.touchTimes[0], 0.5, 0.5 / 60)
            << "dispatched in the frame starting at 0.5 s";

        // The drag: down at its start, moves along the line, up at its end after its duration.
        EXPECT_EQ(got.touches[2].first, stove::TouchPhase::Began);
        EXPECT_NEAR(got.touches[2].second.x, 200, 0.05);
        const auto& last = got.touches.back();
        EXPECT_EQ(last.first, stove::TouchPhase::Ended);
        EXPECT_NEAR(last.second.x, 800, 0.05);
        EXPECT_NEAR(last.second.y, 100, 0.05);
        // The down and the up each wait for a frame, so the measured 0.5 s may be off by a frame
        // and a little more.
        EXPECT_NEAR(got.touchTimes.back() - got.touchTimes[2], 0.5, 1.5 / 60);
        float x = 200;
        // Index 2 is the drag's down and the last touch its up, so everything between must be a
        // move that never goes back to the left.
        for (size_t i = 3; i + 1 < got.touches.size(); ++i) {
            EXPECT_EQ(got.touches[i].first, stove::TouchPhase::Moved);
            EXPECT_GE(got.touches[i].second.x, x);
            EXPECT_NEAR(got.touches[i].second.y, 100, 0.05);
            x = got.touches[i].second.x;
        }
        EXPECT_EQ(got.backs, 1);
        // Now at 2.8 s, between the background line at 2.5 and the foreground line at 3; the next
        // 0.5 s reaches 3.3.
        frames(*app, 0.4);
        EXPECT_TRUE(stove::director().isPaused()) << "the background line";
        frames(*app, 0.5);
        EXPECT_FALSE(stove::director().isPaused()) << "the foreground line";
    }
}

TEST_F(DesktopInputTest, ScriptedVideoAnswersEndTheVideoAtTheirTime) {
    struct Case {
        bool videosFail;
        const char* answer;
        bool paid;
    };
    // The script's answer wins over the simulated video's own, whatever that would have been.
    for (const Case& c : {Case{false, "video-done", true}, Case{false, "video-fail", false},
                          Case{true, "video-done", true}}) {
        SCOPED_TRACE(c.answer);
        // A reward paid in the case before would otherwise still be in the store and pass for this
        // one's.
        fs::remove(options_.storePath);
        HostOptions o = options_;
        o.videosFail = c.videosFail;
        o.inputPath = script("video.txt", std::string("at 1.2 ") + c.answer + "\n");
        auto app = boot(o);
        stove::director().setRenderer(nullptr);
        frames(*app, 0.5);
        CommonClass::VideoAd(StoreKey::FreePlay);
        // Asked for at 0.5 s, the video is looked at at 1.15 s, just before the answer, and again
        // at 1.25 s, just after. Its own length must therefore be over 0.65 s, even for the
        // failing one.
        frames(*app, 0.65);
        EXPECT_TRUE(app->ads().videoOpen());
        frames(*app, 0.1);
        EXPECT_FALSE(app->ads().videoOpen()) << "closed by the answer at 1.2 s";
        EXPECT_EQ(stove::store().getBool(StoreKey::FreePlay), c.paid);
        EXPECT_EQ(app->showingNotice(), !c.paid) << "\"Video Ads not available!\"";
        // Long enough for the video's own end to have come as well, which must neither pay nor
        // take back anything.
        frames(*app, desktop::SimulatedAds::kVideoSeconds);
        EXPECT_EQ(stove::store().getBool(StoreKey::FreePlay), c.paid) << "answered once";
    }
}

TEST_F(DesktopInputTest, TheSimulatedVideoServesEveryRewardTheScreensAskFor) {
    for (bool fail : {false, true}) {
        fs::remove(options_.storePath);
        HostOptions o = options_;
        o.videosFail = fail;
        auto app = boot(o);
        stove::director().setRenderer(nullptr);
        const double length =
            fail ? desktop::SimulatedAds::kVideoFailSeconds : desktop::SimulatedAds::kVideoSeconds;
        // Holds the same pointers that the key list gives, so std::find can compare addresses
        // instead of text.
        std::vector<const char*> served;
        // All rewards are asked for in one run on one store, so flags paid in earlier rounds stay
        // set; that is why the inner check skips the keys already served.
        for (const char* key : StoreKey::RewardFlags) {
            SCOPED_TRACE(std::string(key) + (fail ? " with --video-fails" : ""));
            CommonClass::VideoAd(key);
            frames(*app, 0.1);
            EXPECT_TRUE(app->ads().videoOpen());
            EXPECT_TRUE(stove::director().isPaused()) << "the video covers the game";
            // With the 0.1 s already played this ends a little after the video does.
            frames(*app, length);
            EXPECT_FALSE(app->ads().videoOpen());
            EXPECT_EQ(stove::store().getBool(key), !fail);
            // Only the flag asked for: the rewards not asked for yet are still unpaid.
            served.push_back(key);
            for (const char* other : StoreKey::RewardFlags) {
                if (std::find(served.begin(), served.end(), other) == served.end()) {
                    EXPECT_FALSE(stove::store().getBool(other)) << other;
                }
            }
            EXPECT_EQ(app->showingNotice(), fail);
            // A notice left over from this round could otherwise answer for the next one.
            if (fail) frames(*app, 3.1);  // the notice fades
        }
    }
}

// A player's taps over a level, from a seed: stations of truck 1 and anywhere on the screen,
// drags, the back key, leaving and coming back.
std::string randomPlay(unsigned seed) {
    // The same seed gives the same numbers, so a failing run can be repeated. The draws inside the
    // output statements below keep their order too, because C++17 evaluates chained << from left
    // to right.
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const stove::Vec2 stations[] = {
        T1Point::Vegetables, T1Point::PavPan[0],    T1Point::PavPan[1],     T1Point::PavPlate[0],
        T1Point::Pav,        T1Point::Glass[0],     T1Point::Glass[1],      T1Point::Sausage,
        T1Point::Bun,        T1Point::HotdogPan[0], T1Point::HotdogPlate[0]};
    std::ostringstream s;
    // Fixed notation with three decimals writes times to the millisecond and keeps exponents out
    // of the script.
    s.setf(std::ios::fixed);
    s.precision(3);
    double t = 5.0;  // after the target screen
    // A step averages 0.275 s, so 70 of them add about 19 s to the first 5, and on average the
    // script outlasts the 20 s the recording test plays.
    for (int i = 0; i < 70; ++i) {
        // At least 0.05 s is added per round, so the times written never go back, which the parser
        // would refuse.
        t += uniform(0.05, 0.5);
        double r = uniform(0, 1);
        // One draw picks the kind: 80% taps near a station, 10% drags, 5% leaving and returning,
        // 5% taps anywhere.
        if (r < 0.8) {
            stove::Vec2 p = stations[rng() % std::size(stations)];
            s << "at " << t << " tap " << p.x + uniform(-6, 6) << " " << p.y + uniform(-6, 6)
              << "\n";
        } else if (r < 0.9) {
            s << "at " << t << " drag " << uniform(100, 1000) << " " << uniform(40, 400) << " "
              << uniform(100, 1000) << " " << uniform(40, 400) << " " << uniform(0, 0.4) << "\n";
            // 0.4 s is the longest drag, so the next event starts after the finger has lifted;
            // without this, events could fall inside a drag.
            t += 0.4;
        } else if (r < 0.95) {
            s << "at " << t << " background\nat " << t + 0.3 << " foreground\n";
            // The foreground line was written 0.3 s ahead of t, so t catches up before the next
            // event.
            t += 0.3;
        } else {
            s << "at " << t << " tap " << uniform(200, 1000) << " " << uniform(60, 560) << "\n";
        }
    }
    return s.str();
}

// What two runs are compared by: the level's score, the coins in the store and the final picture.
struct RunResult {
    game::LevelView::Score score;
    std::vector<Uint32> pixels;
    int coins = 0;
};

TEST_F(DesktopInputTest, ARecordedRunReplaysToTheSamePixelsAndScore) {
    options_.truck = 1;
    options_.level = 2;
    // The random script has no quit line, so the picture taken at 20 s is what lets run return.
    options_.screenshotAfter = 20;
    auto play = [&](const std::string& input, const std::string& record, const std::string& tag) {
        // Both runs must start from no save; the second would otherwise begin with the first one's
        // coins.
        fs::remove(options_.storePath);
        HostOptions o = options_;
        o.inputPath = input;
        o.recordPath = record;
        o.screenshotPath = (dir_ / (tag + ".png")).string();
        auto app = boot(o);
        EXPECT_EQ(app->run(), 0);
        RunResult r;
        // Read while the app still exists, as it is destroyed when this lambda returns.
        r.score = game::LevelView::running().score();
        r.coins = stove::store().getInt(StoreKey::GameCoin);
        SDL_Surface* shot = IMG_Load(o.screenshotPath.c_str());
        EXPECT_NE(shot, nullptr);
        if (shot) {
            // Brings the picture to one known format of four bytes a pixel, so that pixels compare
            // as whole numbers.
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
            const Uint32* p = static_cast<const Uint32*>(rgb->pixels);
            // The pitch is the bytes in a row, so height times pitch over 4 counts the pixels: 640
            // rows of 4544 bytes make 727040.
            r.pixels.assign(p, p + rgb->h * rgb->pitch / 4);
            SDL_FreeSurface(rgb);
            SDL_FreeSurface(shot);
        }
        return r;
    };
    const std::string played = script("play.txt", randomPlay(11));
    const std::string first = (dir_ / "first.txt").string();
    const std::string second = (dir_ / "second.txt").string();
    RunResult a = play(played, first, "a");
    // The replay is fed the first run's recording, not the original script, so both writing and
    // reading back are tested.
    RunResult b = play(first, second, "b");

    // Two runs in which nothing happened would also match, so the level must have seen customers
    // served or lost.
    EXPECT_GT(a.score.served + a.score.lost, 0) << "the taps did play the level";
    EXPECT_EQ(a.score.served, b.score.served);
    EXPECT_EQ(a.score.lost, b.score.lost);
    EXPECT_EQ(a.score.progress, b.score.progress);
    EXPECT_EQ(a.score.coins, b.score.coins);
    EXPECT_EQ(a.coins, b.coins);
    ASSERT_FALSE(a.pixels.empty());
    EXPECT_TRUE(a.pixels == b.pixels) << "the replay's picture differs";
    // The replay, recorded in turn, is the same run event for event.
    EXPECT_EQ(events(first), events(second));
    EXPECT_NE(read(first).find("--seed 5"), std::string::npos) << "the header names the seed";
}

}  // namespace

namespace {

#ifdef CURBSIDE_HOST_BINARY
// The host as a player's desktop runs it, stopped the way a session ends it: SIGTERM (the same
// road as closing the window: the loop ends at the frame, the store is saved, the process goes).
TEST_F(DesktopInputTest, SigtermEndsTheHostWithItsStoreSavedAndClosed) {
    const std::string store = (dir_ / "kept.db").string();
    // Into a level, a juice poured: the store has seen writes since launch.
    const std::string input = script("play.txt", "at 2 tap 880 225\nat 8 tap 1093 125\n");
    const std::string shot = (dir_ / "never.png").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set after the fork, so the driver choice stays in the child and the test's own
        // environment is unchanged.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Quiet: the game's log would mix into the test's output.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(CURBSIDE_HOST_BINARY, CURBSIDE_HOST_BINARY, "--headless", "--store", store.c_str(),
              "--input", input.c_str(), "--screenshot", shot.c_str(), "--after", "3600", "--seed",
              "3", static_cast<char*>(nullptr));
        // Reached only if execl failed. It leaves without running the exit handlers copied from
        // the test program, and 127 then fails the exit status check below.
        _exit(127);
    }
    // Until the game has launched and played on a little (the store exists from launch on). A
    // headless run draws only its picture's frame and runs far ahead of real time, so the
    // picture is asked for at the latest game time allowed and the signal comes soon.
    for (int i = 0; i < 600 && !fs::exists(store); ++i) usleep(50000);
    usleep(100000);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    // Reported, not judged: the figure depends on the machine's load.
    RecordProperty("exit_seconds_after_sigterm", std::to_string(seconds));
    std::printf("host exited %.3f s after SIGTERM\n", seconds);

    // Without a handler SIGTERM would kill the process, and this would be false; a normal exit
    // shows that the host ended its loop itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(shot)) << "stopped long before its picture";
    // Closed, not abandoned: no write-ahead log is left beside the file.
    EXPECT_FALSE(fs::exists(store + "-wal"));
    // Opening the file again in this process shows that what the host wrote did reach the disk:
    // the launch flag, some coins and a reached level.
    stove::KeyValueStore kept;
    ASSERT_TRUE(kept.open(store));
    EXPECT_EQ(kept.setAsidePath(), "") << "the file is sound";
    EXPECT_TRUE(kept.getBool(StoreKey::isFirstTimeSet));
    EXPECT_GT(kept.getInt(StoreKey::GameCoin), 0);
    EXPECT_GE(kept.getInt(StoreKey::setReachLevel(1)), 1);
    kept.close();
}
#endif

}  // namespace

namespace {

TEST_F(DesktopInputTest, ARecordingKeepsACopyOfTheSaveItStartedFrom) {
    {
        // Makes a save with a recognizable 777 coins and closes it before the app opens the same
        // file.
        stove::KeyValueStore earlier;
        ASSERT_TRUE(earlier.open(options_.storePath));
        earlier.setBool(StoreKey::isFirstTimeSet, true);
        earlier.setInt(StoreKey::GameCoin, 777);
        earlier.close();
    }
    HostOptions o = options_;
    o.recordPath = (dir_ / "bug.txt").string();
    {
        auto app = boot(o);
        frames(*app, 0.2);
        // Written and flushed to the live store, so a copy taken late would show 5 instead of 777.
        stove::store().setInt(StoreKey::GameCoin, 5);  // the run goes on changing the save
        stove::store().flush();
    }
    // The copy takes the recording's full name plus ".db", here bug.txt.db.
    const std::string copy = o.recordPath + ".db";
    ASSERT_TRUE(fs::exists(copy));
    stove::KeyValueStore kept;
    ASSERT_TRUE(kept.open(copy));
    EXPECT_EQ(kept.getInt(StoreKey::GameCoin), 777) << "the save as the run found it";
    kept.close();
    EXPECT_NE(read(o.recordPath).find("--store replay.db"), std::string::npos)
        << read(o.recordPath);

    // Recording again onto the same files is refused: the old recording and its copy stay.
    fs::remove(options_.storePath);
    {
        DesktopApp again(o);
        std::string error;
        EXPECT_FALSE(again.boot(&error));
        EXPECT_NE(error.find("--overwrite"), std::string::npos) << error;
    }
    // The refused boot must not have touched either file before it gave up.
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_NE(read(o.recordPath).find("--store replay.db"), std::string::npos);

    // Told to overwrite them: a first run has no save to copy, and the old copy beside the
    // recording is not left to mislead.
    o.overwrite = true;
    { auto app = boot(o); }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_NE(read(o.recordPath).find("fresh store"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(DesktopInputTest, ClosingTheWindowEndsTheLoopInTheFrameItArrives) {
    HostOptions o = options_;
    o.screenshotPath = (dir_ / "never.png").string();
    // Far beyond the test, so the picture cannot be what ends the loop.
    o.screenshotAfter = 600;
    o.recordPath = (dir_ / "closed.txt").string();
    auto app = boot(o);
    frames(*app, 0.5);
    stove::store().setInt(StoreKey::GameCoin, 4321);  // not flushed yet
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before run is called, so the first frame that run plays finds it.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(app->run(), 0);
    // 30 frames were stepped by hand and run adds one, about 0.517 s. The tolerance is half a
    // frame, so neither 30 nor 32 frames would pass.
    EXPECT_NEAR(app->gameTime(), 0.5 + 1.0 / 60, 0.5 / 60) << "one more frame, no more";
    // The app is still alive here, so the save is asked for before the file is opened a second
    // time.
    app->saveForExit();
    EXPECT_FALSE(fs::exists(o.screenshotPath));
    stove::KeyValueStore kept;
    ASSERT_TRUE(kept.open(options_.storePath));
    EXPECT_EQ(kept.getInt(StoreKey::GameCoin), 4321) << "flushed on the way out";
    kept.close();
    // The recording ends with the frame the run stopped in.
    EXPECT_NE(read(o.recordPath).find("at 0.500 quit"), std::string::npos) << read(o.recordPath);
}

}  // namespace
