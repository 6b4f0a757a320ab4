// Crafted save files and the places a save file lives in, each with what must become of it:
// kept as it is, repaired with a log line, or set aside (renamed, never overwritten) for a fresh
// store. Trouble around a good file (a full disk, a lock, a read-only file or folder) never sets
// it aside: the file stays untouched, the game plays on from memory, is told once, and saves
// again when the trouble clears; two games racing for a new save never move each other's file.
// Something that is not a regular file is never opened or moved.
#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "services/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using stove::KeyValueStore;

// Two table-driven tests share these outcomes. StoreFiles builds one odd or damaged file per row,
// opens a store on it in this process and works out what happened from the set-aside path and the
// captured log lines, then runs the row's own check. StorePlaces runs each row in a forked child,
// which may get its own mount or user, and reads the result back through a pipe. Helpers report in
// text, empty for success and a sentence for a failure, because a gtest failure recorded inside a
// child would be lost when that process exits.
enum class Outcome { Kept, Repaired, SetAside, Refused };

// The texts go into the failure messages and traces, so a mismatch reads as words rather than as
// enum numbers.
const char* name(Outcome o) {
    switch (o) {
        case Outcome::Kept:
            return "kept";
        case Outcome::Repaired:
            return "repaired with a log line";
        case Outcome::SetAside:
            return "set aside";
        case Outcome::Refused:
            return "refused, left alone";
    }
    // Reached only for a value outside the enumerators. The switch has no default, which lets the
    // compiler warn when a new outcome is added without a text.
    return "?";
}

// A fresh folder of its own for each case.
struct Scratch {
    fs::path dir;
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "curbside-store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer; the
        // string is copied into one and the name it made is read back from there.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        dir = mkdtemp(buf.data()) ? fs::path(buf.data()) : fs::temp_directory_path();
    }
    ~Scratch() {
        // With an error_code the filesystem calls report trouble instead of throwing, which would
        // end the program from inside a destructor.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
};

// Log lines of the store while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The sink holds this object's address, so a capture must stay where it was built and must
        // not be copied or moved. Declare it before the store it listens to: locals are destroyed
        // in reverse order, so the sink is still in place while the store goes away.
        stove::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { stove::setLogSink({}); }
    bool has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, the same as an empty file.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void writeAll(const fs::path& p, const std::string& bytes) {
    // Truncation drops what was there before, so an empty `bytes` leaves a file of length zero
    // rather than no file.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A player's save: 500 coins and level 6 of truck 1 reached.
void makeSave(const fs::path& p, int extraKeys = 0) {
    KeyValueStore s;
    s.open(p.string());
    s.setInt("GameCoin", 500);
    s.setInt("setReachLevel_1", 6);
    for (int i = 0; i < extraKeys; ++i)
        s.setString("filler_" + std::to_string(i), std::string(64, 'f'));
    s.flush();
    s.close();
}

// Runs raw SQL on a file, as another program would have written it.
void rawSql(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(p.string().c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Looks at the folder's direct entries only, so pass the folder that holds the save itself, as
// troubleStory does with the path's parent.
bool anySetAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// ---- Crafted files ---------------------------------------------------------------------------

struct Crafted {
    const char* what;
    // Gets a path in a new folder where nothing exists yet, and must leave the file as the store
    // under test is to find it.
    std::function<void(const fs::path&)> make;
    Outcome expected;
    // What the store must read afterwards; empty when all is well.
    std::function<std::string(KeyValueStore&)> check;
};

// The default given to getInt, -12345, also marks "no usable value". Asking for -12345 therefore
// passes when the key is missing or its value cannot be read as a number, and the row of wrong
// types relies on that.
std::string expectInt(KeyValueStore& s, const char* key, int want) {
    int got = s.getInt(key, -12345);
    return got == want ? ""
                       : std::string(key) + " reads " + std::to_string(got) + ", expected " +
                             std::to_string(want);
}

// Checks the two values written by makeSave and returns the first mismatch, so the level is looked
// at only when the coins are right.
std::string expectProgress(KeyValueStore& s) {
    std::string a = expectInt(s, "GameCoin", 500);
    return a.empty() ? expectInt(s, "setReachLevel_1", 6) : a;
}

// Tests for the one key that makeSave and the hand-made tables write. For a file of random bytes
// it can only show that the new store does not hold that key.
std::string expectFresh(KeyValueStore& s) {
    return s.has("GameCoin") ? "a set-aside store must start empty" : "";
}

// Pasted into a statement, the first single quote would end the literal and the text after it
// would run as SQL. Used as both key and value, it comes back unchanged only if both are passed as
// data.
const std::string kQuoted = "it's \"x\"; DROP TABLE kv; --";

std::vector<Crafted> craftedStores() {
    return {
        {"random bytes",
         [](const fs::path& p) {
             // The fixed seed gives the same 65,536 bytes on every run, so a failure can be
             // repeated.
             std::mt19937 rng(7);
             std::string bytes(64 * 1024, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             writeAll(p, bytes);
         },
         Outcome::SetAside, expectFresh},
        {"a save cut to half its length",
         [](const fs::path& p) {
             // The database header still counts the pages of the full file, while half of them are
             // gone. The 3000 extra keys make sure that the cut falls among pages that hold data.
             makeSave(p, 3000);
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         Outcome::SetAside, expectFresh},
        {"junk over the first pages",
         [](const fs::path& p) {
             makeSave(p, 200);
             std::string bytes = readAll(p);
             // The first 8192 bytes include the file header, so SQLite no longer recognises the
             // file as a database. The second bound keeps the loop inside a file shorter than
             // that.
             for (size_t i = 0; i < 8192 && i < bytes.size(); ++i) bytes[i] = 'x';
             writeAll(p, bytes);
         },
         Outcome::SetAside, expectFresh},
        {"an empty file", [](const fs::path& p) { writeAll(p, ""); }, Outcome::Kept,
         [](KeyValueStore& s) {
             // SQLite takes a file of length zero as a valid empty database, so this row expects
             // no log line and then checks that a value can be written.
             s.setInt("GameCoin", 3);
             s.flush();
             return expectInt(s, "GameCoin", 3);
         }},
        {"a database of something else, with no table of values",
         [](const fs::path& p) {
             // The file is a sound database that merely lacks the kv table. It is expected to stay
             // in place with a log line, and the check then writes a value to show that the store
             // is usable.
             rawSql(p, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES('hi');");
         },
         Outcome::Repaired,
         [](KeyValueStore& s) {
             s.setInt("GameCoin", 4);
             s.flush();
             return expectInt(s, "GameCoin", 4);
         }},
        {"values of the wrong types",
         [](const fs::path& p) {
             makeSave(p);
             rawSql(p,
                    "INSERT OR REPLACE INTO kv VALUES('Blob', x'00ff00');"
                    "INSERT OR REPLACE INTO kv VALUES('Word', 'maybe');"
                    "INSERT OR REPLACE INTO kv VALUES('Half', 2.5);"
                    "INSERT OR REPLACE INTO kv VALUES('Nothing', NULL);");
         },
         Outcome::Kept,
         [](KeyValueStore& s) {
             for (const char* k : {"Blob", "Word", "Nothing"}) {
                 // None of the three can be used as a number, so each must give back the default.
                 // 'Half' is tested apart because 2.5 is a number and is expected to read as 2.
                 std::string e = expectInt(s, k, -12345);
                 if (!e.empty()) return e + " (an unusable value reads as the default)";
             }
             std::string e = expectInt(s, "Half", 2);
             return e.empty() ? expectProgress(s) : e;
         }},
        {"huge and negative numbers",
         [](const fs::path& p) {
             makeSave(p);
             rawSql(p,
                    "INSERT OR REPLACE INTO kv VALUES('Huge', 9223372036854775807);"
                    "INSERT OR REPLACE INTO kv VALUES('Tiny', -9223372036854775807);"
                    "INSERT OR REPLACE INTO kv VALUES('HugeReal', 1e300);"
                    "INSERT OR REPLACE INTO kv VALUES('Negative', -5);");
         },
         Outcome::Kept,
         [](KeyValueStore& s) {
             // The element type comes from the first pair, which is why that one is spelled out
             // and the others can be plain braces. Values beyond the range of int must stop at its
             // nearest end: 9223372036854775807 and 1e300 read as INT_MAX, -9223372036854775807 as
             // INT_MIN, while -5 passes through unchanged.
             for (auto [k, v] : {std::pair{"Huge", INT_MAX},
                                 {"Tiny", INT_MIN},
                                 {"HugeReal", INT_MAX},
                                 {"Negative", -5}}) {
                 std::string e = expectInt(s, k, v);
                 if (!e.empty()) return e;
             }
             return expectProgress(s);
         }},
        {"quotes and SQL in keys and values",
         [](const fs::path& p) {
             makeSave(p);
             KeyValueStore s;
             s.open(p.string());
             s.setString(kQuoted, kQuoted);
             s.flush();
         },
         Outcome::Kept,
         [](KeyValueStore& s) {
             if (s.getString(kQuoted) != kQuoted) return std::string("the quoted value changed");
             return expectProgress(s);
         }},
        {"a 10 MB value",
         [](const fs::path& p) {
             makeSave(p);
             KeyValueStore s;
             s.open(p.string());
             s.setString("Big", std::string(10 * 1024 * 1024, 'b'));
             s.flush();
         },
         Outcome::Kept,
         [](KeyValueStore& s) {
             // The length is compared rather than the text, so a failure does not put ten
             // megabytes into the message.
             if (s.getString("Big").size() != 10u * 1024 * 1024)
                 return std::string("the 10 MB value did not read back whole");
             return expectProgress(s);
         }},
        // Tables that take writes but do not keep them: set aside like any other damage.
        {"a table of values without its primary key",
         [](const fs::path& p) {
             // Without the primary key nothing makes `key` unique, so an insert meant to replace a
             // row has no conflict to act on and would add a second one.
             rawSql(p,
                    "CREATE TABLE kv (key TEXT, value);"
                    "INSERT INTO kv VALUES('GameCoin', 500);");
         },
         Outcome::SetAside, expectFresh},
        {"a table of values with a CHECK on the value's type",
         [](const fs::path& p) {
             // The column has no declared type, so an integer is stored as an integer and fails
             // the CHECK. The text '500' already in the table passes it, which means the trouble
             // shows only when a number is written.
             rawSql(p,
                    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value "
                    "CHECK(typeof(value) = 'text'));"
                    "INSERT INTO kv VALUES('GameCoin', '500');");
         },
         Outcome::SetAside, expectFresh},
        {"a trigger that deletes the rows written",
         [](const fs::path& p) {
             makeSave(p);
             // The INSERT itself succeeds and the row is removed just after it, so the result code
             // alone does not reveal the loss; the row has to be looked for again.
             rawSql(p,
                    "CREATE TRIGGER eat AFTER INSERT ON kv BEGIN DELETE FROM kv WHERE "
                    "key = NEW.key; END;");
         },
         Outcome::SetAside,
         [](KeyValueStore& s) {
             std::string e = expectFresh(s);
             if (!e.empty()) return e;
             // Writing after the set-aside shows that the new store works and did not inherit the
             // trigger.
             s.setInt("GameCoin", 7);
             s.flush();
             return expectInt(s, "GameCoin", 7);
         }},
        {"a torn write-ahead log beside a good save",
         [](const fs::path& p) {
             makeSave(p);
             // 5000 bytes of 'w' do not begin with a valid log header, so SQLite finds no frames
             // in them to replay. The row expects the save's values unchanged and no log line.
             writeAll(p.string() + "-wal", std::string(5000, 'w'));
         },
         Outcome::Kept, expectProgress},
    };
}

TEST(StoreFiles, EachCraftedFileIsKeptRepairedOrSetAsideAsItDeserves) {
    for (const Crafted& c : craftedStores()) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const fs::path path = scratch.dir / "save.db";
        c.make(path);
        // Installed after the file is made, so that lines logged while making it do not count, and
        // before the store opens, so that its opening lines do.
        LogCapture log;
        KeyValueStore s;
        ASSERT_TRUE(s.open(path.string()));
        // The set-aside path is tested first because setting a file aside also logs, and would
        // otherwise be taken for a repair. With no such path, a single log line means Repaired and
        // silence means Kept. This is worked out before the row's check runs, so writes made there
        // cannot change it.
        Outcome got = !s.setAsidePath().empty() ? Outcome::SetAside
                      : !log.lines.empty()      ? Outcome::Repaired
                                                : Outcome::Kept;
        EXPECT_STREQ(name(got), name(c.expected)) << log.all();
        EXPECT_TRUE(s.saving()) << "a file that was dealt with is saved to again";
        if (got == Outcome::SetAside) {
            EXPECT_TRUE(fs::exists(s.setAsidePath())) << "the damaged file is kept";
            EXPECT_TRUE(log.has("is damaged")) << log.all();
        }
        EXPECT_EQ(c.check(s), "");
        std::string why;
        EXPECT_TRUE(s.checkIntegrity(&why)) << why;
    }
}

// ---- Where the file lives --------------------------------------------------------------------

// Runs body in a child process (its own mounts and user when the case needs them) and hands back
// its verdict: empty for a pass, "SKIP: ..." when the machine does not allow the case.
struct Isolation {
    bool tmpfs = false;     // a small tmpfs of its own at the scratch folder
    bool asNobody = false;  // permissions bind root too: drop to an ordinary user first
};

// The body must open its own store inside the child, because an SQLite connection may not be
// carried across a fork. The child changes its mounts and user without touching the test process,
// and its verdict is whatever text arrives before the pipe closes.
std::string inChild(const fs::path& dir, Isolation iso,
                    const std::function<std::string(const fs::path&)>& body) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid < 0) {
        // Never a case passed without being run.
        const int failure = errno;
        close(pipeFd[0]);
        close(pipeFd[1]);
        return "cannot start the case's own process: " + std::string(std::strerror(failure));
    }
    if (pid == 0) {
        close(pipeFd[0]);
        auto finish = [&](const std::string& verdict) {
            // _exit skips destructors and exit handlers, so the child neither deletes the parent's
            // scratch folder nor flushes output that the parent had buffered before the fork. The
            // exit code is 0 even for a failed case; the text carries the result.
            ssize_t n = write(pipeFd[1], verdict.data(), verdict.size());
            (void)n;
            _exit(0);
        };
        if (iso.tmpfs) {
            // Taken before unshare, because inside a new user namespace with no mapping yet these
            // calls return the overflow id instead of the real one.
            const uid_t uid = geteuid();
            const gid_t gid = getegid();
            // Root may make a mount namespace directly. An ordinary user needs a user namespace
            // with it, which grants the right to mount inside.
            int flags = CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER);
            if (unshare(flags) != 0)
                finish("SKIP: cannot make a mount namespace for a small tmpfs (" +
                       std::string(std::strerror(errno)) + ")");
            if (uid != 0) {
                // The kernel refuses an unprivileged gid_map until setgroups is denied, so this
                // comes first. Each temporary stream closes at the end of its statement, so every
                // write has reached the kernel before the next begins. The maps make the user
                // appear as id 0 inside.
                std::ofstream("/proc/self/setgroups") << "deny";
                std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
                std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
            }
            // Mounts are made private first so that the tmpfs does not spread to the rest of the
            // machine. It covers the scratch folder for this child alone and goes away with the
            // namespace when the child exits.
            if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0)
                finish("SKIP: this machine does not let the test mount a small tmpfs (" +
                       std::string(std::strerror(errno)) + ")");
        }
        if (iso.asNobody && geteuid() == 0) {
            const uid_t nobody = 65534;
            // The order matters: the folder is handed over while still root, and the group is
            // changed before the user, since after setuid the process may no longer change its
            // group.
            if (chown(dir.c_str(), nobody, nobody) != 0 || setgid(nobody) != 0 ||
                setuid(nobody) != 0)
                finish("SKIP: cannot drop to an ordinary user for a permission case");
        }
        finish(body(dir));
    }
    // The parent must close its own write end, or the read loop below would never see the end of
    // the pipe.
    close(pipeFd[1]);
    std::string verdict;
    char buffer[1024];
    // Read to the end before waiting: a verdict carrying a long log could fill the pipe, and the
    // child would then block in write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        verdict.append(buffer, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return "the case's process died (signal " + std::to_string(WTERMSIG(status)) + ")";
    return verdict;
}

// The common story of trouble around a good save: the store opens, reads the progress, plays on
// from memory with the file untouched, says so once, and saves again once `clear` has run.
// `during` brings trouble that starts while the game is already playing.
std::string troubleStory(const fs::path& path, const std::function<void()>& clear,
                         const std::function<void()>& during = {}) {
    // Taken once the save exists and any trouble present from the start is in place, so the later
    // comparison covers everything the store does, from opening to the refused saves.
    const std::string before = readAll(path);
    LogCapture log;
    KeyValueStore s;
    if (!s.open(path.string())) return "the store did not open at all";
    if (std::string e = expectProgress(s); !e.empty())
        return "progress lost: " + e + "\n" + log.all();
    // Runs after the store has opened and read the save, so the trouble meets a store that is
    // already in use.
    if (during) during();
    s.setInt("GameCoin", 600);
    s.flush();
    s.setInt("setReachLevel_1", 7);
    s.flush();
    if (s.saving()) return "the store says it is saving\n" + log.all();
    if (!s.takeNotSavingNotice()) return "the player was not told";
    // Changed after the notice was taken, with the trouble still there. This flush must not raise
    // a second notice, and the 9 must still reach the file later along with 600 and 7.
    s.setInt("GameDiamond", 9);
    s.flush();
    if (s.takeNotSavingNotice()) return "the player was told twice";
    if (s.getInt("GameCoin") != 600 || s.getInt("setReachLevel_1") != 7)
        return "the progress of this session is not kept in memory";
    if (readAll(path) != before) return "the file was changed";
    if (anySetAside(path.parent_path()) || !s.setAsidePath().empty())
        return "the file was set aside";
    if (!log.has("left as it is")) return "no log line names the trouble\n" + log.all();
    clear();
    if (!s.retrySaving()) return "saving did not resume once the trouble cleared\n" + log.all();
    s.close();
    // A second store, opened after the first has closed, has to read from the file, so values held
    // in the first one's memory cannot pass the check.
    KeyValueStore again;
    again.open(path.string());
    if (again.getInt("GameCoin") != 600 || again.getInt("setReachLevel_1") != 7 ||
        again.getInt("GameDiamond") != 9)
        return "what was played meanwhile did not reach the file";
    return "";
}

void fillDisk(const fs::path& filler) {
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    std::string block(4096, 'z');
    // A write may be shortened near the limit and still return a positive count, so the loop goes
    // on until one fails. On the 512 KB tmpfs that is at most 128 full blocks of 4096 bytes, fewer
    // with the save already there.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

std::string fullDisk(const fs::path& dir) {
    const fs::path path = dir / "save.db";
    makeSave(path);
    const fs::path filler = dir / "filler";
    // Filled after makeSave, which needs room to write, and before the story opens the store.
    fillDisk(filler);
    return troubleStory(path, [&] { fs::remove(filler); });
}

std::string diskFillsWhilePlaying(const fs::path& dir) {
    const fs::path path = dir / "save.db";
    makeSave(path);
    const fs::path filler = dir / "filler";
    return troubleStory(
        path, [&] { fs::remove(filler); }, [&] { fillDisk(filler); });
}

std::string readOnlyFile(const fs::path& dir) {
    const fs::path path = dir / "save.db";
    makeSave(path);
    fs::permissions(path, fs::perms::owner_read);
    return troubleStory(
        path, [&] { fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write); });
}

std::string readOnlyFolder(const fs::path& dir) {
    const fs::path sub = dir / "data";
    fs::create_directory(sub);
    const fs::path path = sub / "save.db";
    makeSave(path);
    // Read and execute still let the save be found and opened, but without write permission no
    // file can be created beside it, such as a journal or a log. The save's own permissions are
    // unchanged.
    fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
    return troubleStory(path, [&] { fs::permissions(sub, fs::perms::owner_all); });
}

// Another process holds the save's write lock for longer than the store waits.
std::string lockedByAnotherProcess(const fs::path& dir) {
    const fs::path path = dir / "save.db";
    makeSave(path);
    // One pipe in each direction: `ready` tells the test that the lock is held, and `release`
    // tells the locker to let go.
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return "pipe failed";
    pid_t locker = fork();
    if (locker == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // BEGIN IMMEDIATE takes the write lock at once while others can still read, so the store
        // can load the progress but cannot save.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char c = 1;
        ssize_t n = write(ready[1], &c, 1);
        n = read(release[0], &c, 1);
        (void)n;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    char c = 0;
    if (read(ready[0], &c, 1) != 1) return "the locking process did not start";
    std::string verdict = troubleStory(path, [&] {
        ssize_t n = write(release[1], &c, 1);
        (void)n;
        // Waiting for the locker to exit makes sure that the lock is gone before the story calls
        // retrySaving.
        waitpid(locker, nullptr, 0);
    });
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
    return verdict;
}

// Something that is not a regular file at the save's path is neither opened nor moved.
std::string notAFile(const fs::path& dir, const std::function<void(const fs::path&)> make,
                     bool (*stillThere)(const fs::path&)) {
    const fs::path path = dir / "save.db";
    make(path);
    LogCapture log;
    KeyValueStore s;
    if (!s.open(path.string())) return "the store did not open at all";
    s.setInt("GameCoin", 5);
    s.flush();
    if (s.getInt("GameCoin") != 5) return "the session does not play on from memory";
    if (s.saving() || !s.takeNotSavingNotice()) return "the player is not told";
    // The object is still at the path, so a retry must fail too, unlike in troubleStory, where the
    // trouble has been cleared by then.
    if (s.retrySaving()) return "it was used after all";
    if (!stillThere(path) || anySetAside(dir) || !s.setAsidePath().empty())
        return "it was moved or replaced\n" + log.all();
    if (!log.has("not a usable save file")) return "no clear log line\n" + log.all();
    return "";
}

// Two games started at the same moment on a save that does not exist yet: whichever loses the
// race for the new file plays on from memory; neither moves the other's file.
std::string twoGamesOnANewSave(const fs::path& dir) {
    for (int trial = 0; trial < 20; ++trial) {
        const fs::path path = dir / ("save-" + std::to_string(trial) + ".db");
        int go[2];
        if (pipe(go) != 0) return "pipe failed";
        pid_t games[2];
        for (pid_t& g : games) {
            g = fork();
            if (g == 0) {
                char c = 0;
                // Each child blocks here until the parent writes two bytes, one for each game.
                // Both processes already exist by then, so their opens fall close together; the 20
                // trials, each with a new path, give the race more chances to show.
                ssize_t n = read(go[0], &c, 1);
                (void)n;
                KeyValueStore s;
                s.open(path.string());
                s.setInt("GameCoin", 100);
                s.flush();
                // The exit code carries this back to the parent: 1 when this game moved a file
                // aside, 0 otherwise.
                const bool setAside = !s.setAsidePath().empty();
                s.close();
                _exit(setAside ? 1 : 0);
            }
        }
        char start[2] = {1, 1};
        ssize_t n = write(go[1], start, 2);
        (void)n;
        close(go[0]);
        close(go[1]);
        for (pid_t g : games) {
            int status = 0;
            waitpid(g, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return "a game set the other's new save aside (trial " + std::to_string(trial) +
                       ")";
        }
        if (anySetAside(dir)) return "a set-aside file appeared";
        KeyValueStore check;
        check.open(path.string());
        // Both games write 100, so the value is the same whichever of them won the file.
        if (check.getInt("GameCoin") != 100 || !check.checkIntegrity())
            return "the new save does not hold the games' progress";
    }
    return "";
}

struct Environment {
    const char* what;
    Isolation isolation;
    std::function<std::string(const fs::path&)> run;
    Outcome expected;
};

TEST(StorePlaces, TroubleAroundAGoodSaveNeverSetsItAsideAndNonFilesAreRefused) {
    // The full-disk rows need a disk small enough to fill, hence the tmpfs. The read-only rows run
    // as an ordinary user, because root is not held back by permission bits. The other rows need
    // neither.
    const std::vector<Environment> cases = {
        {"a full disk at launch (small tmpfs)", {.tmpfs = true}, fullDisk, Outcome::Kept},
        {"a disk that fills up while playing (small tmpfs)",
         {.tmpfs = true},
         diskFillsWhilePlaying,
         Outcome::Kept},
        {"a read-only file", {.asNobody = true}, readOnlyFile, Outcome::Kept},
        {"a read-only folder", {.asNobody = true}, readOnlyFolder, Outcome::Kept},
        {"a lock held by another process", {}, lockedByAnotherProcess, Outcome::Kept},
        {"two games started together on a new save", {}, twoGamesOnANewSave, Outcome::Kept},
        {"a character device (a null device) at the path",
         {},
         [](const fs::path& d) -> std::string {
             // A trial node under another name shows whether this user may make devices at all;
             // without the right, the row is skipped rather than failed.
             if (mknod((d / "probe").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return "SKIP: this user may not make a device node";
             return notAFile(
                 d, [](const fs::path& p) { mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); },
                 [](const fs::path& p) { return fs::is_character_file(p); });
         },
         Outcome::Refused},
        {"a named pipe at the path",
         {},
         [](const fs::path& d) {
             return notAFile(
                 d, [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
                 [](const fs::path& p) { return fs::is_fifo(p); });
         },
         Outcome::Refused},
        {"a folder at the path",
         {},
         [](const fs::path& d) {
             return notAFile(
                 d, [](const fs::path& p) { fs::create_directory(p); },
                 [](const fs::path& p) { return fs::is_directory(p); });
         },
         Outcome::Refused},
    };
    for (const Environment& c : cases) {
        // The expected outcome only labels the trace here; the verdict text decides whether the
        // row passes.
        SCOPED_TRACE(std::string(c.what) + ": expected " + name(c.expected));
        Scratch scratch;
        std::string verdict = inChild(scratch.dir, c.isolation, c.run);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix. The 6 below steps over "SKIP: " with its space, leaving the reason. A skipped
        // row is printed and does not fail the test.
        if (verdict.rfind("SKIP:", 0) == 0) {
            std::printf("[ SKIPPED  ] %s: %s\n", c.what, verdict.c_str() + 6);
            continue;
        }
        EXPECT_EQ(verdict, "");
    }
}

}  // namespace
