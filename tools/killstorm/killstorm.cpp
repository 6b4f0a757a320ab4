// killstorm: kills the game (SIGKILL) at random moments of its launch and play, many times over
// one save file, and checks after every kill that the save is sound and nothing flushed was
// lost. See README.md.
//
// Each round launches the desktop host headless with the autoplay bot on the save
// (`curbside --simulate --level 1:L --store FILE`, L the highest open level, so every finished
// round wins a level and writes progress) and kills it after a random delay. After the kill:
//   - the save passes SQLite's full integrity check (opened as the next launch would, which also
//     replays the write-ahead log);
//   - nothing flushed is lost: the bot only earns, so the coins, diamonds and the reach level of
//     truck 1 read from the file never fall below what the file held at any earlier check;
//   - the file was not set aside (no "*.damaged-*" file appears beside it);
//   - every tenth round, a launch left to run (a headless screenshot) starts and exits cleanly.
// A round whose game ends by itself before the kill must have exited with 0.
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
    long long kills = 200;
    uint32_t seed = 1;
    int maxDelayMs = 800;
    std::string host = CURBSIDE_HOST_PATH;
    std::string dir;
    bool keep = false;
};

struct Progress {
    long long coins = 0, diamonds = 0, reach = 0;
};

// Opens the save as the game would (replaying its write-ahead log) and checks it whole.
bool inspect(const std::string& path, Progress& out, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    bool ok = true;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK ||
        sqlite3_step(s) != SQLITE_ROW) {
        why = std::string("integrity check did not run: ") + sqlite3_errmsg(db);
        ok = false;
    } else {
        const unsigned char* t = sqlite3_column_text(s, 0);
        std::string verdict = t ? reinterpret_cast<const char*>(t) : "";
        if (verdict != "ok") {
            why = "integrity check: " + verdict;
            ok = false;
        }
    }
    sqlite3_finalize(s);
    auto read = [&](const char* key) -> long long {
        sqlite3_stmt* q = nullptr;
        long long v = 0;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key=?1", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(q) == SQLITE_ROW) v = sqlite3_column_int64(q, 0);
        }
        sqlite3_finalize(q);
        return v;
    };
    if (ok) {
        out.coins = read("GameCoin");
        out.diamonds = read("GameDiamond");
        out.reach = read("setReachLevel_1");
    }
    sqlite3_close(db);
    return ok;
}

pid_t spawnHost(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool setAsideBeside(const fs::path& save) {
    for (const auto& e : fs::directory_iterator(save.parent_path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--kills" && (v = value())) {
            o.kills = std::atoll(v);
        } else if (a == "--seed" && (v = value())) {
            o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (a == "--max-delay-ms" && (v = value())) {
            o.maxDelayMs = std::max(1, std::atoi(v));
        } else if (a == "--host" && (v = value())) {
            o.host = v;
        } else if (a == "--dir" && (v = value())) {
            o.dir = v;
        } else if (a == "--keep") {
            o.keep = true;
        } else {
            std::fprintf(stderr,
                         "usage: killstorm [--kills N] [--seed S] [--max-delay-ms MS] [--host "
                         "PATH] [--dir DIR] [--keep]\n");
            return false;
        }
    }
    return o.kills > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path dir = o.dir.empty() ? fs::temp_directory_path() /
                                       ("curbside-killstorm-" + std::to_string(getpid()))
                                 : fs::path(o.dir);
    fs::create_directories(dir);
    const fs::path save = dir / "curbside.db";
    const std::string shot = (dir / "shot.png").string();
    std::mt19937 rng(o.seed);

    Progress best;
    long long kills = 0, finished = 0, cleanLaunches = 0, corrupt = 0, lost = 0, failed = 0;
    auto fail = [&](long long round, const std::string& what) {
        std::printf("killstorm: round %lld (seed %u): %s\n", round, o.seed, what.c_str());
    };
    auto start = std::chrono::steady_clock::now();
    for (long long round = 1; kills < o.kills; ++round) {
        const long long level = std::clamp(best.reach, 1LL, 50LL);
        const std::string levelArg = "1:" + std::to_string(level);
        pid_t pid = spawnHost({o.host, "--simulate", "--level", levelArg, "--seed",
                               std::to_string(round), "--store", save.string()});
        if (pid < 0) {
            fail(round, "cannot start " + o.host);
            return 2;
        }
        const int delayUs = std::uniform_int_distribution<int>(0, o.maxDelayMs * 1000)(rng);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        int status = 0;
        pid_t gone = waitpid(pid, &status, WNOHANG);
        if (gone == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++kills;
        } else {
            ++finished;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failed;
                fail(round, "the game ended by itself with status " + std::to_string(status));
            }
        }

        Progress now;
        std::string why;
        if (fs::exists(save)) {
            if (!inspect(save.string(), now, why)) {
                ++corrupt;
                fail(round, "the save is unsound after the kill: " + why);
                break;
            }
            if (now.coins < best.coins || now.diamonds < best.diamonds || now.reach < best.reach) {
                ++lost;
                char buf[200];
                std::snprintf(buf, sizeof buf,
                              "flushed progress lost: coins %lld -> %lld, diamonds %lld -> %lld, "
                              "reach %lld -> %lld",
                              best.coins, now.coins, best.diamonds, now.diamonds, best.reach,
                              now.reach);
                fail(round, buf);
            }
            best.coins = std::max(best.coins, now.coins);
            best.diamonds = std::max(best.diamonds, now.diamonds);
            best.reach = std::max(best.reach, now.reach);
        }
        if (setAsideBeside(save)) {
            ++corrupt;
            fail(round, "the save was set aside");
            break;
        }
        if (round % 10 == 0) {
            // The same picture every time: --overwrite lets it replace the last one.
            pid_t clean = spawnHost({o.host, "--headless", "--overwrite", "--screenshot", shot,
                                     "--after", "0.2", "--store", save.string()});
            int st = 0;
            waitpid(clean, &st, 0);
            ++cleanLaunches;
            if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
                ++failed;
                fail(round, "a launch after the kills did not start and end cleanly (status " +
                                std::to_string(st) + ")");
            }
        }
        if (kills > 0 && kills % 500 == 0 && gone == 0) {
            double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("killstorm: %lld kills, %.0f s, reach %lld, coins %lld\n", kills, secs,
                        best.reach, best.coins);
        }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "killstorm: %lld kills, %lld rounds ended by themselves, %lld clean launches; %lld corrupt "
        "saves, %lld times flushed progress lost, %lld failed launches; reach %lld, coins %lld; "
        "%.0f s\n",
        kills, finished, cleanLaunches, corrupt, lost, failed, best.reach, best.coins, secs);
    if (!o.keep) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return corrupt == 0 && lost == 0 && failed == 0 ? 0 : 1;
}
