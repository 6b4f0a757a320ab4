// killstorm: kills the game (SIGKILL) at random moments of its launch and play, many times over
// one save file, and checks after every kill that the save is sound and nothing flushed was
// lost. See README.md.
//
// The rounds take turns. A level round launches the desktop host headless with the autoplay bot
// on the save (`curbside --simulate --level 1:L --store FILE`, L the highest open level, so every
// finished round wins a level and writes progress). A shop round plays a script of taps through
// the menus (`curbside --headless --input SCRIPT`): two boosters bought for diamonds (three taps),
// a full energy meter bought for diamonds, or one upgrade of the juice machine paid in coins;
// before it the storm tops up what the round spends (diamonds, coins, an energy meter below full
// with its refill timer just started, the item's level and price), straight into the save. Each
// round is killed after a random delay within the time such rounds take. After the kill:
//   - the save passes SQLite's full integrity check (opened as the next launch would, which also
//     replays the write-ahead log);
//   - what the player owns is conserved: the diamonds spent are 100 for every two boosters or
//     every full meter received, the coins spent are the price of the upgrade received (one level
//     and a next price 1.4 to 1.8 times the old), a won level pays its coins with its 5 diamonds
//     and its next level, or nothing of them; nothing else moves;
//   - nothing flushed is lost: a level round never lowers the coins, diamonds or reach level;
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
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    int twinRaces = 0;
};

struct Progress {
    long long coins = 0, diamonds = 0, reach = 0, energy = 0, boosters = 0;
    long long itemLevel = 0, itemPrice = 0, levelCoins = 0;
};

enum class Kind { Level, Boosters, Energy, Upgrade };
constexpr int kKinds = 4;
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Level:
            return "level";
        case Kind::Boosters:
            return "booster purchase";
        case Kind::Energy:
            return "energy refill";
        default:
            return "upgrade";
    }
}

// The scripts of the shop rounds: design points of the menus at the 1136 x 640 window, times in
// game seconds from launch (the title's play button, then the shop or the upgrade shelf).
const char* kBoosterScript =
    "at 1.5 tap 878 221\n"   // title: play
    "at 3.0 tap 1084 470\n"  // top bar: the booster shop
    "at 4.0 tap 775 442\n"   // Burn Proof: buy 2 for 100 diamonds, three times
    "at 4.8 tap 775 442\n"
    "at 5.6 tap 775 442\n"
    "at 6.5 quit\n";
const char* kEnergyScript =
    "at 1.5 tap 878 221\n"
    "at 3.0 tap 738 574\n"  // top bar: the energy shop
    "at 5.0 tap 573 143\n"  // full energy for 100 diamonds
    "at 6.5 tap 573 143\n"  // a second tap, refused at full energy
    "at 8.5 quit\n";
const char* kUpgradeScript =
    "at 1.5 tap 878 221\n"
    "at 3.0 tap 568 312\n"   // truck 1: its level map
    "at 5.5 tap 343 388\n"   // level 1: its start screen
    "at 8.0 tap 330 421\n"   // the upgrade shelf
    "at 9.0 tap 651 436\n"   // the juice machine's price
    "at 10.0 tap 574 180\n"  // upgrade
    "at 12.5 quit\n";
constexpr const char* kItemLevel = "setItemLevel_1_667";
constexpr const char* kItemPrice = "setItemUpgradeCoin_1_667";
constexpr const char* kBooster = "BoosterCounter_705";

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
        out.energy = read("GameEnergy");
        out.boosters = read(kBooster);
        out.itemLevel = read(kItemLevel);
        out.itemPrice = read(kItemPrice);
        out.levelCoins = read("setTotalCoinEarn");
    }
    sqlite3_close(db);
    return ok;
}

// Writes values into the save between rounds (what a shop round will spend), as one commit that
// also moves the save's commit mark on, as the game's own commits do.
bool topUp(const std::string& path, const std::vector<std::pair<std::string, long long>>& values) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(db, 5000);
    ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                  &put, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : values) {
        if (!ok) break;
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(put, 2, value);
        ok = sqlite3_step(put) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_exec(db, "UPDATE store_mark SET seq = seq + 1", nullptr, nullptr, nullptr);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The refill timer's start, now, as the game stores it (local calendar time).
std::vector<std::pair<std::string, long long>> timerStartedNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {{"setTimerStatus_1", 1},       {"SaveTime_Year_1", t.tm_year},
            {"SaveTime_Month_1", t.tm_mon}, {"SaveTime_Day_1", t.tm_mday},
            {"SaveTime_Hour_1", t.tm_hour}, {"SaveTime_Min_1", t.tm_min},
            {"SaveTime_Sec_1", t.tm_sec}};
}

// What a round of `kind` may have changed between `a` and `b`; empty when it is conserved.
std::string unconserved(Kind kind, const Progress& a, const Progress& b) {
    char buf[300];
    auto same = [&](long long x, long long y) { return x == y; };
    switch (kind) {
        case Kind::Level: {
            const long long won = b.diamonds - a.diamonds;
            const bool nothing = won == 0 && same(a.coins, b.coins) && same(a.reach, b.reach);
            const bool paid = won == 5 && b.coins - a.coins == b.levelCoins &&
                              b.reach - a.reach == (a.reach <= 50 ? 1 : 0);
            if (nothing || paid) return "";
            std::snprintf(buf, sizeof buf,
                          "a level paid coins %lld -> %lld (earned %lld), diamonds %lld -> %lld, "
                          "reach %lld -> %lld",
                          a.coins, b.coins, b.levelCoins, a.diamonds, b.diamonds, a.reach, b.reach);
            return buf;
        }
        case Kind::Boosters: {
            const long long got = b.boosters - a.boosters, spent = a.diamonds - b.diamonds;
            if (got >= 0 && got % 2 == 0 && spent == 50 * got && same(a.coins, b.coins)) return "";
            std::snprintf(buf, sizeof buf, "diamonds %lld -> %lld for boosters %lld -> %lld",
                          a.diamonds, b.diamonds, a.boosters, b.boosters);
            return buf;
        }
        case Kind::Energy: {
            const long long spent = a.diamonds - b.diamonds;
            if ((spent == 0 && b.energy == a.energy) || (spent == 100 && b.energy == 10)) return "";
            std::snprintf(buf, sizeof buf, "diamonds %lld -> %lld for energy %lld -> %lld",
                          a.diamonds, b.diamonds, a.energy, b.energy);
            return buf;
        }
        case Kind::Upgrade: {
            const long long spent = a.coins - b.coins;
            const bool nothing = spent == 0 && same(a.itemLevel, b.itemLevel) &&
                                 same(a.itemPrice, b.itemPrice);
            const bool bought = spent == a.itemPrice && b.itemLevel == a.itemLevel + 1 &&
                                b.itemPrice >= a.itemPrice * 14 / 10 &&
                                b.itemPrice <= a.itemPrice * 18 / 10;
            if ((nothing || bought) && same(a.diamonds, b.diamonds)) return "";
            std::snprintf(buf, sizeof buf,
                          "coins %lld -> %lld for item level %lld -> %lld (price %lld -> %lld)",
                          a.coins, b.coins, a.itemLevel, b.itemLevel, a.itemPrice, b.itemPrice);
            return buf;
        }
    }
    return "";
}

// Starts the host with no input and its output into `out` and `err` (thrown away unless named).
pid_t spawnHost(const std::vector<std::string>& args, const std::string& out = "/dev/null",
                const std::string& err = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two games launched at the same moment on a save that does not exist yet, `races` times. Each
// game either plays its level (and its result line says what it earned) or refuses to start
// because the other holds the save; the save must then hold the first launch's wallet plus what
// every game that played earned: both games' progress, never one written over the other.
int twinRaces(const Options& o, const fs::path& dir, int races) {
    int overwritten = 0, refused = 0, bothPlayed = 0, failed = 0;
    for (int race = 1; race <= races; ++race) {
        const fs::path save = dir / ("twins-" + std::to_string(race) + ".db");
        pid_t games[2];
        std::string out[2], err[2];
        for (int g = 0; g < 2; ++g) {
            out[g] = (dir / ("twin-" + std::to_string(g) + ".out")).string();
            err[g] = (dir / ("twin-" + std::to_string(g) + ".err")).string();
            games[g] = spawnHost({o.host, "--simulate", "--level", "1:1", "--seed",
                                  std::to_string(race * 2 + g), "--store", save.string()},
                                 out[g], err[g]);
        }
        long long earned = 0, diamonds = 0;
        int played = 0;
        for (int g = 0; g < 2; ++g) {
            int status = 0;
            waitpid(games[g], &status, 0);
            const std::string text = slurp(out[g]);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (code == 0 && text.find("\"won\":true") != std::string::npos) {
                const size_t at = text.find("\"coins\":");
                earned += at == std::string::npos ? 0 : std::atoll(text.c_str() + at + 8);
                diamonds += 5;
                ++played;
            } else if (code == 1 && slurp(err[g]).find("in use by another game") !=
                                        std::string::npos) {
                ++refused;
            } else {
                ++failed;
                std::printf("killstorm: race %d: a game neither played nor refused (status %d)\n",
                            race, status);
            }
        }
        if (played == 2) ++bothPlayed;
        Progress p;
        std::string why;
        if (!inspect(save.string(), p, why)) {
            ++failed;
            std::printf("killstorm: race %d: the save is unsound: %s\n", race, why.c_str());
            continue;
        }
        // The first launch gives 100 coins and 20 diamonds.
        if (p.coins != 100 + earned || p.diamonds != 20 + diamonds) {
            ++overwritten;
            std::printf("killstorm: race %d: %d games played and earned %lld coins and %lld "
                        "diamonds, but the save holds %lld coins and %lld diamonds\n",
                        race, played, earned, diamonds, p.coins, p.diamonds);
        }
    }
    std::printf("killstorm: %d twin races: %d times one game refused, %d times both played one "
                "after the other, %d times progress written over, %d failures\n",
                races, refused, bothPlayed, overwritten, failed);
    return overwritten == 0 && failed == 0 ? 0 : 1;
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
        } else if (a == "--twin-races" && (v = value())) {
            o.twinRaces = std::max(1, std::atoi(v));
        } else if (a == "--keep") {
            o.keep = true;
        } else {
            std::fprintf(stderr,
                         "usage: killstorm [--kills N] [--seed S] [--max-delay-ms MS] [--host "
                         "PATH] [--dir DIR] [--keep] [--twin-races N]\n");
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
    if (o.twinRaces > 0) {
        const int code = twinRaces(o, dir, o.twinRaces);
        if (!o.keep) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
        return code;
    }
    const fs::path save = dir / "curbside.db";
    const std::string shot = (dir / "shot.png").string();
    const std::array<std::string, kKinds> scripts = {"", (dir / "boosters.txt").string(),
                                                     (dir / "energy.txt").string(),
                                                     (dir / "upgrade.txt").string()};
    for (auto [file, text] : {std::pair{scripts[1], kBoosterScript},
                              std::pair{scripts[2], kEnergyScript},
                              std::pair{scripts[3], kUpgradeScript}})
        std::ofstream(file) << text;
    std::mt19937 rng(o.seed);

    Progress best;
    long long kills = 0, finished = 0, cleanLaunches = 0, corrupt = 0, lost = 0, failed = 0,
              broken = 0;
    std::array<long long, kKinds> killsOf{}, roundsOf{};
    // How long an uninterrupted round of each kind takes (microseconds), so that kills land
    // inside rounds rather than after them; starts at the longest delay allowed.
    std::array<double, kKinds> typicalUs;
    typicalUs.fill(o.maxDelayMs * 1000.0);
    auto fail = [&](long long round, const std::string& what) {
        std::printf("killstorm: round %lld (seed %u): %s\n", round, o.seed, what.c_str());
    };
    auto start = std::chrono::steady_clock::now();
    for (long long round = 1; kills < o.kills; ++round) {
        // The save's first launch seeds it; shop rounds start once it exists.
        const Kind kind = fs::exists(save) ? static_cast<Kind>((round - 1) % kKinds) : Kind::Level;
        const int k = static_cast<int>(kind);
        Progress before;
        std::string why;
        const bool existed = fs::exists(save);
        if (kind != Kind::Level) {
            std::vector<std::pair<std::string, long long>> values;
            if (kind == Kind::Boosters) values = {{"GameDiamond", 350}};
            if (kind == Kind::Energy) {
                values = timerStartedNow();
                values.push_back({"GameDiamond", 250});
                values.push_back(
                    {"GameEnergy", std::uniform_int_distribution<int>(0, 9)(rng)});
            }
            if (kind == Kind::Upgrade)
                values = {{"GameCoin", 100000},
                          {kItemLevel, std::uniform_int_distribution<int>(1, 3)(rng)},
                          {kItemPrice, std::uniform_int_distribution<int>(50, 5000)(rng)}};
            if (!topUp(save.string(), values)) {
                fail(round, "cannot top up the save before a " + std::string(kindName(kind)));
                return 2;
            }
        }
        if (fs::exists(save) && !inspect(save.string(), before, why)) {
            ++corrupt;
            fail(round, "the save is unsound before the round: " + why);
            break;
        }
        const long long level = std::clamp(best.reach, 1LL, 50LL);
        std::vector<std::string> args =
            kind == Kind::Level
                ? std::vector<std::string>{o.host, "--simulate", "--level",
                                           "1:" + std::to_string(level), "--seed",
                                           std::to_string(round), "--store", save.string()}
                : std::vector<std::string>{o.host, "--headless", "--input", scripts[k],
                                           "--seed", std::to_string(round), "--store",
                                           save.string()};
        const auto launched = std::chrono::steady_clock::now();
        pid_t pid = spawnHost(args);
        if (pid < 0) {
            fail(round, "cannot start " + o.host);
            return 2;
        }
        const int cap = std::min<int>(o.maxDelayMs * 1000, static_cast<int>(typicalUs[k]));
        const int delayUs = std::uniform_int_distribution<int>(0, std::max(1, cap))(rng);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        int status = 0;
        pid_t gone = waitpid(pid, &status, WNOHANG);
        ++roundsOf[k];
        if (gone == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++kills;
            ++killsOf[k];
        } else {
            ++finished;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failed;
                fail(round, "the game ended by itself with status " + std::to_string(status));
            }
            // It ended before the delay: such rounds are about this long (and a little more).
            const double took = std::chrono::duration<double, std::micro>(
                                    std::chrono::steady_clock::now() - launched)
                                    .count();
            typicalUs[k] = 0.7 * typicalUs[k] + 0.3 * took;
        }

        Progress now;
        if (fs::exists(save)) {
            if (!inspect(save.string(), now, why)) {
                ++corrupt;
                fail(round, "the save is unsound after the kill: " + why);
                break;
            }
            // The first launch seeds the wallet: there is nothing before it to compare with.
            if (std::string bad = existed ? unconserved(kind, before, now) : "";
                !bad.empty()) {
                ++broken;
                fail(round, std::string(kindName(kind)) + " round not conserved: " + bad);
            }
            if (kind == Kind::Level &&
                (now.coins < before.coins || now.diamonds < before.diamonds ||
                 now.reach < before.reach)) {
                ++lost;
                char buf[200];
                std::snprintf(buf, sizeof buf,
                              "flushed progress lost: coins %lld -> %lld, diamonds %lld -> %lld, "
                              "reach %lld -> %lld",
                              before.coins, now.coins, before.diamonds, now.diamonds,
                              before.reach, now.reach);
                fail(round, buf);
            }
            best.reach = std::max(best.reach, now.reach);
            best.coins = now.coins;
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
        "killstorm: %lld kills (levels %lld, booster purchases %lld, energy refills %lld, "
        "upgrades %lld), %lld rounds ended by themselves, %lld clean launches; %lld corrupt "
        "saves, %lld times flushed progress lost, %lld rounds not conserved, %lld failed "
        "launches; reach %lld, coins %lld; %.0f s\n",
        kills, killsOf[0], killsOf[1], killsOf[2], killsOf[3], finished, cleanLaunches, corrupt,
        lost, broken, failed, best.reach, best.coins, secs);
    if (!o.keep) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return corrupt == 0 && lost == 0 && broken == 0 && failed == 0 ? 0 : 1;
}
