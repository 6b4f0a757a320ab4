// Shared set-up of the saved-state tests: a fresh store (in memory, or a file that can be closed
// and reopened as a restarted game would), a virtual wall clock in a fixed time zone, a
// recording host and the process-wide variables at their start values.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "state/Globals.h"
#include "bridge/Host.h"
#include "harness/recording_host.h"
#include "services/key_value_store.h"
#include "services/platform.h"

// A clock that only moves when a test moves it; local time follows the process's TZ rules.
class VirtualClock : public stove::WallClock {
public:
    std::time_t now() const override { return now_; }
    void set(std::time_t t) { now_ = t; }
    void advance(double seconds) { now_ += static_cast<std::time_t>(seconds); }

private:
    std::time_t now_ = 0;
};

// Local calendar time to a point in time under the current TZ (the test's own arithmetic).
inline std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
        setZone("UTC0");
        auto c = std::make_unique<VirtualClock>();
        clock = c.get();
        stove::setWallClock(std::move(c));
        clock->set(localTime(2026, 6, 15, 12, 0, 0));
        resetGlobals();
        recorder = &installRecordingHost();
        dir_ = std::filesystem::temp_directory_path() /
               ("curbside_state_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(stove::store().open(storePath()));
    }

    void TearDown() override {
        stove::store().open(":memory:");
        stove::setWallClock(nullptr);
        setHost(nullptr);
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static void setZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

    std::string storePath() const { return (dir_ / "curbside.db").string(); }

    // The game ends (everything flushed is on disk) and starts again on the same file.
    void restartGame() {
        stove::store().close();
        resetGlobals();
        ASSERT_TRUE(stove::store().open(storePath()));
    }
    // The process is killed: writes not yet flushed are lost.
    void killAndRestart() {
        stove::store().abandon();
        resetGlobals();
        ASSERT_TRUE(stove::store().open(storePath()));
    }

    VirtualClock* clock = nullptr;
    RecordingHost* recorder = nullptr;

private:
    std::filesystem::path dir_;
    std::string oldTz_;
    bool hadTz_ = false;
};
