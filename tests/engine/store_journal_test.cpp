// A journal beside the save is applied only when it is the save's own. A write-ahead log left by
// a game killed mid-session is replayed (its progress kept); a log or a hot rollback journal
// left there by another database (another save, another program's file) is moved aside with a
// log line and never applied, so the save stays the player's.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/log.h"
#include "services/key_value_store.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path dir;
    Scratch() {
        char tmpl[] = "/tmp/curbside-journal-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::string gLog;
void capture(const std::string& line) {
    gLog += line;
    gLog += '\n';
}

// The player's save, closed cleanly: 600 coins, level 7 open.
void makeSave(const fs::path& path) {
    stove::KeyValueStore s;
    s.open(path.string());
    s.setInt("GameCoin", 600);
    s.setInt("setReachLevel_1", 7);
    s.flush();
    s.close();
}

// Runs `write` on an open database at `path` and copies its journal (suffix) away while the
// database is still open, as a process killed at that moment leaves it; returns the copy.
fs::path journalOf(const fs::path& path, const char* suffix,
                   const std::function<void()>& write, const fs::path& copy) {
    write();
    std::error_code ec;
    fs::copy_file(path.string() + suffix, copy, fs::copy_options::overwrite_existing, ec);
    return ec ? fs::path() : copy;
}

void exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

bool anyMovedAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".foreign-") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(StoreJournals, OnlyTheSavesOwnJournalIsAppliedAndAForeignOneIsMovedAside) {
    struct Case {
        const char* what;
        // Makes a journal in `dir` and returns it with the suffix it takes beside the save.
        std::function<std::pair<fs::path, const char*>(const fs::path& dir)> make;
        bool own;
    };
    const Case cases[] = {
        {"the save's own log, left by a game killed after it saved",
         [](const fs::path& dir) -> std::pair<fs::path, const char*> {
             const fs::path save = dir / "save.db";
             stove::KeyValueStore s;
             s.open(save.string());
             fs::path copy = journalOf(save, "-wal",
                                       [&] {
                                           s.setInt("GameCoin", 750);
                                           s.setInt("setReachLevel_1", 8);
                                           s.flush();
                                       },
                                       dir / "kept-wal");
             // The save file as the kill leaves it: the new progress only in the log.
             fs::copy_file(save, dir / "kept.db");
             s.abandon();
             fs::copy_file(dir / "kept.db", save, fs::copy_options::overwrite_existing);
             fs::remove(save.string() + "-wal");
             return {copy, "-wal"};
         },
         true},
        {"another save's log (coins 5, reach 1)",
         [](const fs::path& dir) -> std::pair<fs::path, const char*> {
             const fs::path other = dir / "other.db";
             stove::KeyValueStore s;
             s.open(other.string());
             fs::path copy = journalOf(other, "-wal",
                                       [&] {
                                           s.setInt("GameCoin", 5);
                                           s.setInt("setReachLevel_1", 1);
                                           s.flush();
                                       },
                                       dir / "other-wal");
             s.abandon();
             return {copy, "-wal"};
         },
         false},
        {"another program's log",
         [](const fs::path& dir) -> std::pair<fs::path, const char*> {
             const fs::path other = dir / "notes.db";
             sqlite3* db = nullptr;
             sqlite3_open(other.c_str(), &db);
             exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE notes(t TEXT);");
             fs::path copy = journalOf(other, "-wal",
                                       [&] {
                                           for (int i = 0; i < 50; ++i)
                                               exec(db, "INSERT INTO notes VALUES('a note')");
                                       },
                                       dir / "notes-wal");
             sqlite3_close(db);
             return {copy, "-wal"};
         },
         false},
        {"another database's hot rollback journal",
         [](const fs::path& dir) -> std::pair<fs::path, const char*> {
             const fs::path other = dir / "old.db";
             sqlite3* db = nullptr;
             sqlite3_open(other.c_str(), &db);
             exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE t(x);");
             exec(db, "PRAGMA cache_size=2; BEGIN;");
             fs::path copy = journalOf(other, "-journal",
                                       [&] {
                                           for (int i = 0; i < 400; ++i)
                                               exec(db, "INSERT INTO t VALUES(randomblob(300))");
                                       },
                                       dir / "old-journal");
             exec(db, "ROLLBACK");
             sqlite3_close(db);
             return {copy, "-journal"};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const fs::path save = scratch.dir / "save.db";
        makeSave(save);
        auto [journal, suffix] = c.make(scratch.dir);
        ASSERT_FALSE(journal.empty()) << "no journal to leave beside the save";
        if (!c.own) {
            // The player's save as the last clean exit left it, with the stray file beside it.
            for (const char* side : {"-wal", "-shm", "-journal"})
                fs::remove(save.string() + side);
        }
        fs::copy_file(journal, save.string() + suffix, fs::copy_options::overwrite_existing);

        gLog.clear();
        stove::setLogSink(capture);
        stove::KeyValueStore s;
        s.open(save.string());
        const int coins = s.getInt("GameCoin");
        const int reach = s.getInt("setReachLevel_1");
        const bool sound = s.checkIntegrity();
        s.close();
        stove::setLogSink(nullptr);
        EXPECT_TRUE(sound);
        if (c.own) {
            EXPECT_EQ(coins, 750) << "the progress in the save's own log is kept";
            EXPECT_EQ(reach, 8);
            EXPECT_FALSE(anyMovedAside(scratch.dir)) << gLog;
        } else {
            EXPECT_EQ(coins, 600) << "the save is still the player's\n" << gLog;
            EXPECT_EQ(reach, 7);
            EXPECT_NE(gLog.find("does not belong to it"), std::string::npos) << gLog;
            EXPECT_TRUE(anyMovedAside(scratch.dir)) << "kept beside the save, not deleted";
        }
    }
}
