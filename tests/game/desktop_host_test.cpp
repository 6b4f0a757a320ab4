// The desktop host's own rules: its command line, the timing of the simulated ads, and the
// analytics log it keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop_host.h"
#include "host_options.h"
#include "simulated_ads.h"

namespace fs = std::filesystem;
using desktop::HostOptions;
using desktop::parseHostOptions;
using desktop::SimulatedAds;

namespace {

// Exercises three parts of the desktop host by calling them directly. The option tests cut a line
// into words with split, hand them to parseHostOptions and look at the parsed fields or the error
// text. The ad tests collect the reports of SimulatedAds in an AdLog and move its clock by hand
// through run, so no real time is waited for. The analytics tests give DesktopHost a log path in a
// temporary folder named after the process id, then look at what reached that path.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string::npos) j = line.size();
        // An empty piece is dropped, so "" gives no arguments at all and a doubled space adds no
        // empty one.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

TEST(DesktopOptions, GoodCommandLines) {
    struct Case {
        const char* line;
        int truck, level;
        bool headless, simulate;
    };
    // Zeros mean that no level was asked for. A bare "--level 4" falls to truck 1, while "--truck
    // 3 --level 50" reads as 3:50. --simulate turns headless on without the word being given.
    const Case cases[] = {
        {"", 0, 0, false, false},
        {"--level 2:17", 2, 17, false, false},
        {"--truck 3 --level 50", 3, 50, false, false},
        {"--level 4", 1, 4, false, false},
        {"--simulate --truck 2 --level 5 --seed 9", 2, 5, true, true},
        {"--headless --screenshot a.png --after 0", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        auto r = parseHostOptions(split(c.line));
        ASSERT_EQ(r.error, "") << c.line;
        EXPECT_EQ(r.options.truck, c.truck) << c.line;
        EXPECT_EQ(r.options.level, c.level) << c.line;
        EXPECT_EQ(r.options.headless, c.headless) << c.line;
        EXPECT_EQ(r.options.simulate, c.simulate) << c.line;
    }

    // The seed is the largest 32-bit value; one more, 4294967296, is in the refused list below.
    auto all = parseHostOptions(split(
        "--store /tmp/s.db --seed 4294967295 --screenshot out.png --after 2.5 --size 1386x640 "
        "--video-fails --analytics-log /tmp/a.log"));
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.options.storePath, "/tmp/s.db");
    EXPECT_EQ(all.options.seed, 4294967295u);
    EXPECT_EQ(all.options.screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(all.options.screenshotAfter, 2.5);
    EXPECT_EQ(all.options.windowWidth, 1386);
    EXPECT_EQ(all.options.windowHeight, 640);
    EXPECT_TRUE(all.options.videosFail);
    EXPECT_EQ(all.options.analyticsLog, "/tmp/a.log");
    // The seed is optional, so a run without one can be told from a run given seed 0.
    EXPECT_FALSE(parseHostOptions({}).options.seed.has_value());
    EXPECT_EQ(parseHostOptions({}).options.pace, "full");
    EXPECT_EQ(parseHostOptions(split("--simulate --level 1:2 --pace human")).options.pace,
              "human");
    EXPECT_FALSE(parseHostOptions({}).options.hints);
    EXPECT_TRUE(parseHostOptions(split("--simulate --level 1:1 --hints")).options.hints);

    auto scripted = parseHostOptions(split("--input play.txt --record bug.txt"));
    ASSERT_EQ(scripted.error, "");
    EXPECT_EQ(scripted.options.inputPath, "play.txt");
    EXPECT_EQ(scripted.options.recordPath, "bug.txt");
}

TEST(DesktopOptions, BadCommandLinesAreRefusedWithAReason) {
    // The refused values sit just past the limits: trucks run from 1 to 3 and levels from 1 to 50,
    // so 0:3, 4:1 and 1:51 all fail. Contradictions fail too: a truck named twice, a level given
    // twice, a truck or --simulate without a level, and one file used for both input and
    // recording.
    const char* bad[] = {
        "--level",
        "--level 0:3",
        "--level 4:1",
        "--level 1:51",
        "--level 1:x",
        "--level 2:",
        "--level 60",
        "--truck 0 --level 3",
        "--truck 2",
        "--truck 2 --level 1:3",
        "--level 1:3 --level 4",
        "--seed -1",
        "--seed 12abc",
        "--seed 4294967296",
        "--after -1",
        "--after soon",
        "--size 1136",
        "--size 10x10",
        "--size 1136x640x2",
        "--store",
        "--screenshot",
        "--simulate",
        "--fullscreen",
        "--pace",
        "--simulate --level 1:1 --pace slow",
        "--input",
        "--record",
        "--input a.txt --record a.txt",
    };
    for (const char* line : bad) {
        auto r = parseHostOptions(split(line));
        EXPECT_NE(r.error, "") << line;
    }
}

// Reports are counted rather than flagged, so one made twice shows up as 2. The covered list keeps
// the order of the changes as well.
struct AdLog {
    int banners = 0, done = 0, failed = 0;
    std::vector<bool> covered;
};

// The callbacks hold a reference to log, so the log has to outlive the ads returned here.
SimulatedAds makeAds(AdLog& log, bool fail) {
    SimulatedAds::Reports r;
    r.bannerLoaded = [&log] { ++log.banners; };
    r.videoDone = [&log] { ++log.done; };
    r.videoFailed = [&log] { ++log.failed; };
    r.covered = [&log](bool c) { log.covered.push_back(c); };
    return SimulatedAds(std::move(r), fail);
}

void run(SimulatedAds& ads, double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 2 s is 120 steps, and a product of
    // 119.9999 would still give 120.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) ads.update(1.0 / 60);
}

TEST(DesktopAds, BannerReportsLoadedOnceAfterItsDelay) {
    AdLog log;
    SimulatedAds ads = makeAds(log, false);
    ads.showBanner();
    EXPECT_TRUE(ads.bannerVisible());
    run(ads, SimulatedAds::kBannerLoadSeconds / 2);
    EXPECT_EQ(log.banners, 0);
    // Together with the half delay above this makes one and a half delays, well past the moment of
    // loading.
    run(ads, SimulatedAds::kBannerLoadSeconds);
    EXPECT_EQ(log.banners, 1);
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerVisible());
    ads.showBanner();
    run(ads, 2);
    EXPECT_EQ(log.banners, 1);
    EXPECT_TRUE(log.covered.empty());  // a banner covers nothing
}

TEST(DesktopAds, VideoCountdownShowsWholeSecondsLeft) {
    AdLog log;
    SimulatedAds ads = makeAds(log, false);
    ads.showRewardedVideo();
    // The number is read before its second is played, so the last pass reads 1 and then runs the
    // video out, which brings the one report.
    for (int s = static_cast<int>(SimulatedAds::kVideoSeconds); s > 0; --s) {
        EXPECT_EQ(ads.videoSecondsLeft(), s);
        run(ads, 1.0);
    }
    EXPECT_EQ(log.done, 1);
}

TEST(DesktopAds, InterstitialCoversTheGameAndClosesItself) {
    AdLog log;
    SimulatedAds ads = makeAds(log, false);
    ads.showInterstitial();
    ads.update(0);
    EXPECT_TRUE(ads.coversGame());
    // The extra 0.1 s is six frames, so rounding in the summed 1/60 steps cannot leave the ad
    // open.
    run(ads, SimulatedAds::kInterstitialSeconds + 0.1);
    EXPECT_FALSE(ads.coversGame());
    EXPECT_EQ(log.covered, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.done + log.failed, 0);
}

TEST(DesktopAds, RewardedVideoCountsDownThenReportsOnceAfterUncovering) {
    for (bool fail : {false, true}) {
        AdLog log;
        // Whether the game was still covered when the result reached it.
        const SimulatedAds* self = nullptr;
        // Starts as true so that the check below fails if no report arrives.
        bool coveredAtReport = true;
        SimulatedAds::Reports r;
        r.covered = [&](bool c) { log.covered.push_back(c); };
        r.videoDone = [&] {
            ++log.done;
            coveredAtReport = self->coversGame();
        };
        r.videoFailed = [&] {
            ++log.failed;
            coveredAtReport = self->coversGame();
        };
        SimulatedAds ads(std::move(r), fail);
        // The reports must exist before the ads do, so the pointer is filled in afterwards; the
        // callbacks captured it by reference and see the new value.
        self = &ads;
        ads.showRewardedVideo();
        ads.update(0);
        double length = fail ? SimulatedAds::kVideoFailSeconds : SimulatedAds::kVideoSeconds;
        EXPECT_EQ(ads.videoSecondsLeft(), static_cast<int>(length));
        run(ads, length / 2);
        EXPECT_TRUE(ads.coversGame());
        ads.showRewardedVideo();  // a second request while one plays changes nothing
        // This completes exactly one length. Had the second request restarted the video, half of
        // it would still be left and nothing would be reported yet.
        run(ads, length / 2);
        EXPECT_EQ(log.done, fail ? 0 : 1);
        EXPECT_EQ(log.failed, fail ? 1 : 0);
        EXPECT_FALSE(coveredAtReport);
        EXPECT_EQ(log.covered, (std::vector<bool>{true, false}));
        // A further full length would bring out a second video, had the extra request been queued.
        run(ads, length);
        EXPECT_EQ(log.done + log.failed, 1);
    }
}

TEST(DesktopHostBridge, AnalyticsEventsAreAppendedOneALine) {
    fs::path dir = fs::temp_directory_path() / ("curbside_analytics_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path file = dir / "deep" / "analytics.log";
    AdLog log;
    SimulatedAds ads = makeAds(log, false);
    {
        // The folder "deep" does not exist yet, so the host has to make it. The braces end this
        // host before the next one opens the same file, which must add to it and not empty it.
        desktop::DesktopHost host(ads, file.string());
        host.analyticsEvent("LevelSuccess_T1_L30");
        host.analyticsEvent("FinalTotalCoin_C100_D20");
    }
    desktop::DesktopHost(ads, file.string()).analyticsEvent("LevelFail_T2_L7_Coin200_40");
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    // The leading space in the search text requires something before the event name on its line.
    EXPECT_NE(lines[0].find(" LevelSuccess_T1_L30"), std::string::npos);
    EXPECT_NE(lines[2].find(" LevelFail_T2_L7_Coin200_40"), std::string::npos);
    fs::remove_all(dir);
}

// A pipe at the log's path, with nobody reading it or with a reader, is never opened to wait on
// nor written into: the level's end goes on at once.
TEST(DesktopHostBridge, AnAnalyticsLogThatIsAPipeIsNeverWaitedOn) {
    fs::path dir = fs::temp_directory_path() / ("curbside_analytics_pipe_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path pipe = dir / "analytics.log";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    AdLog log;
    SimulatedAds ads = makeAds(log, false);
    desktop::DesktopHost host(ads, pipe.string());
    host.analyticsEvent("LevelSuccess_T1_L30");
    // Opened without blocking, the reading end returns at once although nobody is writing.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    host.analyticsEvent("LevelSuccess_T1_L40");
    char byte = 0;
    // With an empty pipe, read gives 0 when no writer has it open and -1 when one does; a 1 would
    // mean that a byte was written.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing is written into a pipe";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
    fs::remove_all(dir);
}

}  // namespace
