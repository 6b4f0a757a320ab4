#include "services/key_value_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cfloat>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <random>
#include <utility>
#include <vector>

#include "core/from_chars.h"
#include "core/log.h"
#include "services/platform.h"
#include "services/store_journal.h"

namespace stove {

namespace {

// Seconds between two tries to save again while the store plays on from memory.
constexpr std::time_t kRetrySeconds = 5;

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Steers open(): Damaged moves the file aside and starts a new one, Unavailable plays from memory
// and may try the file again later, and NotAFile plays from memory with no further tries.
enum class Opening { Opened, Damaged, Unavailable, NotAFile };

// The save's own mark: a number drawn when the save was made, and a count of commits. Every
// commit rewrites the row, so each of the save's log transactions carries its page.
constexpr const char* kMarkTable =
    "CREATE TABLE IF NOT EXISTS store_mark (id INTEGER NOT NULL, seq INTEGER NOT NULL);";

long long newMarkId() {
    std::random_device rd;
    long long id = (static_cast<long long>(rd()) << 31) ^ static_cast<long long>(rd());
    return id == 0 ? 1 : id;
}

// The log is copied back into the save every 100 pages (about 400 KB) and cut back to 256 KB
// after, so it never grows far past half a megabyte however long the game is played.
constexpr const char* kLogLimits = "PRAGMA wal_autocheckpoint=100; PRAGMA journal_size_limit=262144;";

// A result code that means the file's content is bad, as opposed to trouble around the file.
bool isDamage(int rc) {
    // SQLite puts the primary code in the low byte and details above it: 267 is 11 + 256, a
    // special case of SQLITE_CORRUPT (11), so the mask lets such codes count as damage too.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Statements must be finalized before this call, because sqlite3_close refuses a connection that
// still has some. The pointer is taken by reference so that the caller's own copy becomes null;
// closing null does nothing.
void closeQuietly(sqlite3*& db) {
    sqlite3_close(db);
    db = nullptr;
}

// What is wrong with the shape of the table of values, or empty when it is exactly
// kv(key TEXT PRIMARY KEY NOT NULL, value) with no CHECK and no trigger: a table without its key
// takes duplicate rows, a CHECK refuses writes and a trigger may undo them, so any of those
// loses progress without a word.
std::string tableShapeFault(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    std::string sql;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type='table' AND name='kv'", -1,
                           &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // A failed prepare leaves st null, and finalizing null does nothing, so success and failure
    // can share this call.
    sqlite3_finalize(st);
    std::string upper;
    // SQLite keeps the text of the CREATE statement much as it was typed, so it is put in upper
    // case to find "check" in whatever case it was written.
    for (char c : sql) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("CHECK") != std::string::npos) return "the table of values has a CHECK";
    if (upper.find("WITHOUT ROWID") != std::string::npos)
        return "the table of values is not of the usual kind";

    struct Column {
        std::string name, type;
        int notNull, pk;
    };
    std::vector<Column> columns;
    // A question that cannot be asked says nothing about the shape; the checks after it decide.
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &st, nullptr) != SQLITE_OK) return "";
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        // Columns 1, 2, 3 and 5 of table_info are the name, the declared type, the NOT NULL flag
        // and the place in the primary key, counted from 1, with 0 for a column outside it. A key
        // made of both columns would give pk 1 and 2, so the test below for 1 and 0 demands that
        // key stands alone.
        columns.push_back({text(1), text(2), sqlite3_column_int(st, 3), sqlite3_column_int(st, 5)});
    }
    sqlite3_finalize(st);
    auto same = [](const std::string& a, const char* b) {
        return sqlite3_stricmp(a.c_str(), b) == 0;
    };
    if (columns.size() != 2 || !same(columns[0].name, "key") || !same(columns[0].type, "TEXT") ||
        columns[0].notNull != 1 || columns[0].pk != 1 || !same(columns[1].name, "value") ||
        !columns[1].type.empty() || columns[1].notNull != 0 || columns[1].pk != 0)
        return "the table of values does not have the columns key TEXT PRIMARY KEY NOT NULL, "
               "value";

    // Triggers have rows of their own in sqlite_master and do not appear in the table's CREATE
    // text, hence a separate query.
    int triggers = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*) FROM sqlite_master WHERE type='trigger' AND "
                           "tbl_name='kv' COLLATE NOCASE",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        triggers = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return triggers > 0 ? "the table of values has a trigger" : "";
}

// Opens the file at path for reading and writing and checks that it is a sound store. On
// anything but Opened, *out is null and why says what went wrong.
Opening openChecked(const std::string& path, sqlite3** out, std::string& why, int busyMs) {
    *out = nullptr;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        return Opening::NotAFile;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        closeQuietly(db);
        return isDamage(rc) ? Opening::Damaged : Opening::Unavailable;
    }
    sqlite3_busy_timeout(db, busyMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
        closeQuietly(db);
        return Opening::Unavailable;
    }
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                      nullptr);
    // A database of something else, with no table of values: the table is added beside it.
    int objects = 0, tables = 0;
    auto count = [](void* out, int, char** row, char**) {
        *static_cast<int*>(out) = row[0] ? std::atoi(row[0]) : 0;
        return 0;
    };
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", count, &objects, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='kv'",
                          count, &tables, nullptr);
    if (rc == SQLITE_OK && tables == 0) {
        // Another process may make the table at the same moment: IF NOT EXISTS, so that the
        // second of two new games finds the first's table instead of failing.
        rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value);",
                          nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && objects > 0)
            log("store: \"%s\" held no table of values; a new one was added", path.c_str());
    }
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        closeQuietly(db);
        return isDamage(rc) ? Opening::Damaged : Opening::Unavailable;
    }
    if (std::string fault = tableShapeFault(db); !fault.empty()) {
        why = fault;
        closeQuietly(db);
        return Opening::Damaged;
    }
    // A table that exists but whose pages are damaged shows only when read.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    Opening result = Opening::Opened;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        if (verdict != "ok") {
            why = "integrity check: " + verdict;
            result = Opening::Damaged;
        }
    } else {
        why = sqlite3_errmsg(db);
        result = isDamage(rc) ? Opening::Damaged : Opening::Unavailable;
    }
    sqlite3_finalize(check);
    if (result == Opening::Opened) {
        sqlite3_exec(db, kLogLimits, nullptr, nullptr, nullptr);
        int marks = -1;
        rc = sqlite3_exec(db, kMarkTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT count(*) FROM store_mark", count, &marks, nullptr);
        if (rc == SQLITE_OK && marks == 0) {
            const std::string add = "INSERT INTO store_mark(id, seq) VALUES(" +
                                    std::to_string(newMarkId()) + ", 0)";
            rc = sqlite3_exec(db, add.c_str(), nullptr, nullptr, nullptr);
            // The save file itself carries its mark from the start, not only its log.
            if (rc == SQLITE_OK)
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            result = isDamage(rc) ? Opening::Damaged : Opening::Unavailable;
        }
    }
    if (result != Opening::Opened) {
        closeQuietly(db);
        return result;
    }
    *out = db;
    return Opening::Opened;
}

// Copies every row of the kv table of `from` into `to` (both open); false when `from` cannot be
// read to the end.
bool copyRows(sqlite3* from, sqlite3* to) {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* put = nullptr;
    bool ok =
        sqlite3_prepare_v2(from, "SELECT key, value FROM kv", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put,
                           nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    // The put statement is reset before binding because SQLite refuses to bind to one that has
    // been stepped and not reset. sqlite3_bind_value carries the type along with the value, so an
    // integer arrives as an integer.
    while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        sqlite3_reset(put);
        sqlite3_bind_value(put, 1, sqlite3_column_value(read, 0));
        sqlite3_bind_value(put, 2, sqlite3_column_value(read, 1));
        ok = sqlite3_step(put) == SQLITE_DONE;
    }
    // The loop also ends when a read fails midway, with ok still true; only SQLITE_DONE proves
    // that the last row was reached. Rows copied before a failure stay in `to`, and
    // playFromMemory() deletes them.
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(read);
    sqlite3_finalize(put);
    return ok;
}

// Reads what the file at path holds into `to`, without writing anything next to it.
bool readFileInto(const std::string& path, sqlite3* to) {
    auto tryOpen = [&](const std::string& name, int flags) {
        sqlite3* db = nullptr;
        bool ok = false;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 500);
            ok = copyRows(db, to);
        }
        sqlite3_close(db);
        return ok;
    };
    // With no write-ahead log beside it (or an empty one) the file alone holds everything and is
    // read as it lies, making nothing next to it: a reader's shared-memory file would take the
    // save's own permissions and could keep a read-only file read-only after it is mended. Else
    // an ordinary reader, which the log needs.
    struct stat wal {};
    if (::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0)
        return tryOpen(path, SQLITE_OPEN_READONLY);
    std::string uri = "file:";
    // In a URI these three characters have meanings of their own, so they are written as hex:
    // "a?b.db" becomes "file:a%3Fb.db". Left alone, the "?" would end the file name early.
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return tryOpen(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    close();
}

void KeyValueStore::openLater(const std::string& path) {
    close();
    path_ = path;
    later_ = true;
}

void KeyValueStore::openLaterLocked(const std::string& path) {
    openLater(path);
    if (path == ":memory:") return;
    if (takeGameLock()) {
        lockedAhead_ = lockFd_ >= 0;
        return;
    }
    // The save is in use: opened now, so that this store holds what it held, and never writes it.
    later_ = false;
    open(path);
}

bool KeyValueStore::openNow() {
    if (!later_) return false;
    later_ = false;
    const std::vector<std::function<void()>> steps = std::move(afterOpen_);
    afterOpen_.clear();
    const std::string path = path_;
    open(path);
    for (const auto& step : steps) step();
    return true;
}

void KeyValueStore::afterOpen(std::function<void()> step) {
    if (later_) {
        afterOpen_.push_back(std::move(step));
    } else {
        step();
    }
}

bool KeyValueStore::open(const std::string& path) {
    // The lock openLaterLocked() took for this file is held on through the open: let go, even for
    // a moment, it could go to another game after this one was let start.
    const int lockedAhead = lockedAhead_ && path == path_ ? std::exchange(lockFd_, -1) : -1;
    close();
    lockFd_ = lockedAhead;
    setAside_.clear();
    path_ = path;
    saving_ = true;
    noticeDue_ = noticeGiven_ = false;
    fileContentKnown_ = mayRetry_ = false;
    dirty_.clear();
    pending_.clear();
    if (path == ":memory:") {
        if (sqlite3_open(":memory:", &db_) == SQLITE_OK &&
            sqlite3_exec(db_, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value);", nullptr,
                         nullptr, nullptr) == SQLITE_OK &&
            prepareStatements())
            return true;
        closeDb();
        return false;
    }

    if (lockFd_ < 0 && !takeGameLock()) {
        mayRetry_ = false;
        return playFromMemory("another game is playing on it", nullptr);
    }
    const JournalCheck journals = setAsideForeignJournals(path);
    if (journals.foreignLeft) {
        mayRetry_ = false;
        return playFromMemory("a journal beside it that is not its own cannot be moved aside",
                              nullptr);
    }

    std::string why;
    switch (openChecked(path, &db_, why, 2000)) {
        case Opening::Opened:
            if (prepareStatements()) return true;
            why = sqlite3_errmsg(db_);
            closeDb();
            return playFromMemory(why, nullptr);
        case Opening::Damaged:
            if (!setAsideDamaged(why)) {
                mayRetry_ = false;
                return playFromMemory(why, nullptr);
            }
            if (openChecked(path, &db_, why, 2000) == Opening::Opened && prepareStatements())
                return true;
            closeDb();
            return playFromMemory(why, nullptr);
        case Opening::NotAFile:
            log("store: \"%s\" is not a usable save file (%s); it is left alone", path.c_str(),
                why.c_str());
            return playFromMemory(why, nullptr);
        case Opening::Unavailable:
            break;
    }
    mayRetry_ = true;
    return playFromMemory(why, nullptr);
}

bool KeyValueStore::playFromMemory(const std::string& why, sqlite3* from) {
    // The new store is built in a local variable, so a failure up to the swap leaves db_ as it
    // was.
    sqlite3* mem = nullptr;
    const char* table = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value);";
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK ||
        sqlite3_exec(mem, table, nullptr, nullptr, nullptr) != SQLITE_OK) {
        closeQuietly(mem);
        return false;
    }
    struct stat st {};
    const bool present = ::stat(path_.c_str(), &st) == 0;
    // leaveFile() passes its connection after rolling back, so these rows are the last committed
    // state. Callers without a connection have the file read by its path instead.
    if (from) {
        fileContentKnown_ = copyRows(from, mem);
    } else if (present && !S_ISREG(st.st_mode)) {
        fileContentKnown_ = false;  // never opened, not even to read
    } else if (!present) {
        fileContentKnown_ = true;  // nothing there yet: the empty store is the file's content
    } else {
        fileContentKnown_ = readFileInto(path_, mem);
    }
    if (!fileContentKnown_) {
        // Half a copy is worse than none: start from an empty store that is never written back.
        sqlite3_exec(mem, "DELETE FROM kv", nullptr, nullptr, nullptr);
    }
    // Does not touch `from`: leaveFile() has already set db_ to null and closes that connection
    // itself once this method returns.
    closeDb();
    db_ = mem;
    if (!prepareStatements()) {
        closeDb();
        return false;
    }
    // Replays the uncommitted writes over the committed rows in the order they were made, so
    // "coins" set to 5 and then to 7 ends as 7. apply() is called directly because saving_ is
    // still true here, and write() would append to pending_ while it is being walked.
    for (const Write& w : pending_) {
        apply(w);
        dirty_.insert(w.key);
    }
    pending_.clear();
    // retrySaving() tests mayRetry_ first, so this also stops the last try made by close().
    if (!fileContentKnown_) mayRetry_ = false;
    saving_ = false;
    // saving_ is already false when the listener runs, so saving() gives it the right answer. A
    // second stop after a recovery stays silent, since noticeGiven_ holds until the next open().
    if (!noticeGiven_) noticeDue_ = true;
    if (notSavingListener_ && takeNotSavingNotice()) notSavingListener_();
    nextRetry_ = wallClock().now() + kRetrySeconds;
    if (!mayRetry_) {
        log("store: cannot use \"%s\" (%s); the file is left as it is and this session's "
            "progress is kept in memory only",
            path_.c_str(), why.c_str());
    } else {
        log("store: cannot save to \"%s\" (%s); the file is left as it is, progress is kept in "
            "memory and saving will be tried again",
            path_.c_str(), why.c_str());
    }
    return true;
}

bool KeyValueStore::takeGameLock() {
    heldElsewhere_ = false;
    const std::string lockPath = path_ + ".lock";
    struct stat st {};
    // Only a regular file (or none yet) is used as the lock; a folder that takes no new file
    // cannot be saved to anyway, so the game plays on without one.
    if (::lstat(lockPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return true;
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) return true;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    const bool taken = errno == EWOULDBLOCK;
    ::close(lockFd_);
    lockFd_ = -1;
    if (!taken) return true;
    heldElsewhere_ = true;
    log("store: \"%s\" is in use by another game; this one does not write it", path_.c_str());
    return false;
}

void KeyValueStore::releaseGameLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    lockedAhead_ = false;
}

bool KeyValueStore::prepareStatements() {
    // Only a save file has a mark; a store in memory has nothing to stamp.
    if (sqlite3_prepare_v2(db_, "UPDATE store_mark SET seq = seq + 1", -1, &stamp_, nullptr) !=
        SQLITE_OK)
        stamp_ = nullptr;
    return sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key=?1", -1, &get_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                              &put_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key=?1", -1, &del_, nullptr) == SQLITE_OK;
}

void KeyValueStore::finalize() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    sqlite3_finalize(stamp_);
    get_ = put_ = del_ = stamp_ = nullptr;
}

void KeyValueStore::closeDb() {
    // Statements go first, then the transaction, then the connection. Whatever should survive must
    // have been committed before, since an open transaction is rolled back here.
    finalize();
    if (db_ && inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    closeQuietly(db_);
}

bool KeyValueStore::setAsideDamaged(const std::string& why) {
    struct stat st {};
    // lstat does not follow links, unlike the stat in openChecked(): a link to a damaged file
    // passes there but is refused here, and the session then plays from memory.
    if (::lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        log("store: \"%s\" is damaged (%s) but is not a regular file, so it is not moved",
            path_.c_str(), why.c_str());
        return false;
    }
    std::string target;
    // The name carries the current second, with a counter when it is taken: in second 100,
    // "save.db.damaged-100" is followed by "save.db.damaged-100-1".
    for (int i = 0; i < 1000; ++i) {
        target = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        if (i) target += "-" + std::to_string(i);
        if (!exists(target)) break;
    }
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        log("store: \"%s\" is damaged (%s) and could not be moved aside: %s", path_.c_str(),
            why.c_str(), std::strerror(errno));
        return false;
    }
    // SQLite finds the log by the name of the database, so it has to move along. Left behind, it
    // would lie beside the new file, and the damaged one would be parted from its latest commits.
    for (const char* side : {"-wal", "-shm"}) {
        std::string from = path_ + side;
        struct stat sst {};
        if (::lstat(from.c_str(), &sst) == 0 && S_ISREG(sst.st_mode))
            std::rename(from.c_str(), (target + side).c_str());
    }
    setAside_ = target;
    log("store: \"%s\" is damaged (%s); set aside as \"%s\", starting a new store", path_.c_str(),
        why.c_str(), target.c_str());
    return true;
}

void KeyValueStore::close() {
    batchDepth_ = 0;
    later_ = false;
    afterOpen_.clear();
    if (!db_) {
        releaseGameLock();
        return;
    }
    flush();
    // The last chance this session has to keep what was played.
    if (!saving_) retrySaving();
    closeDb();
    releaseGameLock();
}

void KeyValueStore::abandon() {
    batchDepth_ = 0;
    later_ = false;
    afterOpen_.clear();
    if (!db_) {
        releaseGameLock();
        return;
    }
    finalize();
    // Closing with the transaction open rolls it back, as a killed process would.
    closeQuietly(db_);
    inTransaction_ = false;
    pending_.clear();
    releaseGameLock();
}

// The listener and a caller that polls both go through here, so whichever comes first uses the
// notice up.
bool KeyValueStore::takeNotSavingNotice() {
    if (!noticeDue_) return false;
    noticeDue_ = false;
    noticeGiven_ = true;
    return true;
}

void KeyValueStore::setNotSavingListener(std::function<void()> listener) {
    notSavingListener_ = std::move(listener);
    if (notSavingListener_ && takeNotSavingNotice()) notSavingListener_();
}

bool KeyValueStore::checkIntegrity(std::string* why) {
    openIfWaiting();
    if (!db_) return true;
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW;
    std::string verdict = ok && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : sqlite3_errmsg(db_);
    sqlite3_finalize(check);
    if (why) *why = verdict;
    return ok && verdict == "ok";
}

bool KeyValueStore::retrySaving() {
    if (saving_) return true;
    if (!mayRetry_ || !db_) return false;
    nextRetry_ = wallClock().now() + kRetrySeconds;
    if (inTransaction_) flush();
    sqlite3* file = nullptr;
    std::string why;
    if (openChecked(path_, &file, why, 100) != Opening::Opened) {
        log("store: still cannot save (%s)", why.c_str());
        return false;
    }
    // Writes back the keys changed while the file could not be written, as those writes would
    // have been made; everything else in the file stays as it is.
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    bool ok =
        sqlite3_exec(file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key=?1", -1, &read, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(file, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(file, "DELETE FROM kv WHERE key=?1", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        sqlite3_reset(read);
        sqlite3_bind_text(read, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_stmt* out = del;
        if (sqlite3_step(read) == SQLITE_ROW) {
            out = put;
            sqlite3_reset(put);
            sqlite3_bind_value(put, 2, sqlite3_column_value(read, 0));
        }
        sqlite3_reset(out);
        sqlite3_bind_text(out, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(out) == SQLITE_DONE;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    ok = ok && sqlite3_exec(file, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        log("store: still cannot save (%s)", sqlite3_errmsg(file));
        sqlite3_exec(file, "ROLLBACK", nullptr, nullptr, nullptr);
        closeQuietly(file);
        return false;
    }
    closeDb();
    db_ = file;
    if (!prepareStatements()) {
        // Cannot happen on a file that just passed its checks; keep what was played regardless.
        closeDb();
        return false;
    }
    dirty_.clear();
    saving_ = true;
    log("store: saving to \"%s\" again", path_.c_str());
    // What was kept in memory is in the file now: as after a flush.
    if (committedListener_) committedListener_();
    return true;
}

void KeyValueStore::begin() {
    openIfWaiting();
    if (!db_) open(":memory:");
    if (!inTransaction_ && db_) {
        if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
            inTransaction_ = true;
    }
}

void KeyValueStore::beginBatch() {
    ++batchDepth_;
}

void KeyValueStore::endBatch() {
    if (batchDepth_ == 0) return;
    if (--batchDepth_ == 0) flush();
}

void KeyValueStore::stampCommit() {
    if (!stamp_ || !saving_) return;
    sqlite3_reset(stamp_);
    sqlite3_step(stamp_);
    sqlite3_reset(stamp_);
}

void KeyValueStore::checkpoint() {
    if (batchDepth_ > 0 || !db_) return;
    flush();
    if (saving_ && !inTransaction_)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void KeyValueStore::flush() {
    if (batchDepth_ > 0) return;
    if (db_ && inTransaction_) {
        stampCommit();
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            inTransaction_ = false;
            if (saving_ && path_ != ":memory:" && committedListener_) committedListener_();
        } else if (saving_) {
            leaveFile();
        } else {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            inTransaction_ = false;
        }
        pending_.clear();
    }
    if (!saving_ && mayRetry_ && wallClock().now() >= nextRetry_) retrySaving();
}

void KeyValueStore::leaveFile() {
    // The file keeps what it had; the writes since the last flush go on in memory.
    std::string why = sqlite3_errmsg(db_);
    // The message was copied first because the rollback replaces it. Rolling back before the copy
    // means playFromMemory() reads committed rows alone, and the lost writes return through
    // pending_.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    sqlite3* file = db_;
    finalize();
    db_ = nullptr;
    mayRetry_ = true;
    playFromMemory(why, file);
    closeQuietly(file);
}

void KeyValueStore::write(Write w) {
    begin();
    if (!put_) return;
    // Recorded before apply() runs: if the file refuses this very write, leaveFile() replays
    // pending_ and the write is among them. In memory the key goes to dirty_ instead, for
    // retrySaving().
    if (!saving_) dirty_.insert(w.key);
    if (saving_) pending_.push_back(w);
    // A full disk can show here, when the page cache spills into the file.
    if (!apply(w) && saving_) leaveFile();
}

bool KeyValueStore::apply(const Write& w) {
    sqlite3_stmt* s = w.kind == Write::Remove ? del_ : put_;
    if (!s) return false;
    // A statement that has been stepped must be reset before new values can be bound.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so w need not outlive the
    // call.
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
    switch (w.kind) {
        case Write::Int:
            sqlite3_bind_int64(s, 2, w.i);
            break;
        case Write::Float:
            sqlite3_bind_double(s, 2, w.f);
            break;
        case Write::Text:
            sqlite3_bind_text(s, 2, w.text.data(), static_cast<int>(w.text.size()),
                              SQLITE_TRANSIENT);
            break;
        case Write::Remove:
            break;
    }
    // Deleting a key that does not exist also ends in SQLITE_DONE, so such a removal counts as
    // success.
    return sqlite3_step(s) == SQLITE_DONE;
}

sqlite3_stmt* KeyValueStore::lookup(const std::string& key) {
    openIfWaiting();
    if (!db_) open(":memory:");
    if (!get_) return nullptr;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(get_) != SQLITE_ROW) {
        sqlite3_reset(get_);
        return nullptr;
    }
    return get_;
}

StoredValue KeyValueStore::peek(const std::string& key) {
    StoredValue v;
    sqlite3_stmt* s = lookup(key);
    if (!s) return v;
    switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER:
            v.kind = StoredValue::Kind::Integer;
            v.integer = sqlite3_column_int64(s, 0);
            break;
        case SQLITE_FLOAT:
            v.kind = StoredValue::Kind::Real;
            v.real = sqlite3_column_double(s, 0);
            break;
        case SQLITE_TEXT: {
            v.kind = StoredValue::Kind::Text;
            const unsigned char* t = sqlite3_column_text(s, 0);
            if (t) v.text.assign(reinterpret_cast<const char*>(t),
                                 static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            break;
        }
        case SQLITE_BLOB: {
            v.kind = StoredValue::Kind::Blob;
            const void* b = sqlite3_column_blob(s, 0);
            if (b) v.text.assign(static_cast<const char*>(b),
                                 static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            break;
        }
        default:
            v.kind = StoredValue::Kind::Null;
            break;
    }
    // A statement left on its row keeps a read open, and an open read stops the write-ahead log
    // from ever starting over: it would grow for the whole session.
    sqlite3_reset(s);
    return v;
}

bool KeyValueStore::has(const std::string& key) {
    return peek(key).kind != StoredValue::Kind::Missing;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    int v = 0;
    return storedAsInt(peek(key), v) ? v : defaultValue;
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) {
    double v = 0;
    if (!storedAsDouble(peek(key), v)) return defaultValue;
    if (v > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (v < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    bool v = false;
    return storedAsBool(peek(key), v) ? v : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    StoredValue v = peek(key);
    switch (v.kind) {
        case StoredValue::Kind::Missing:
        case StoredValue::Kind::Null:
            return defaultValue;
        case StoredValue::Kind::Integer:
            return std::to_string(v.integer);
        case StoredValue::Kind::Real: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", v.real);
            return buf;
        }
        default:
            return v.text;
    }
}

ParsedNumber parseStoredNumber(std::string_view text) {
    ParsedNumber n;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    std::string_view t = text.substr(b, e - b);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return n;
    size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    if (digits == t.size()) {
        // Digits only: an integer, saturating however long it is.
        unsigned long long magnitude = 0;
        bool over = false;
        for (char c : t) {
            const unsigned d = static_cast<unsigned>(c - '0');
            if (magnitude > (ULLONG_MAX - d) / 10) {
                over = true;
                break;
            }
            magnitude = magnitude * 10 + d;
        }
        const unsigned long long limit =
            negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
        if (over || magnitude > limit) magnitude = limit;
        n.ok = n.integral = true;
        n.integer = negative ? (magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude))
                             : static_cast<long long>(magnitude);
        if (!negative && magnitude == limit) n.integer = LLONG_MAX;
        n.real = static_cast<double>(n.integer);
        return n;
    }
    // A real: digits, a point, digits, an exponent; from_chars reads exactly that here (the only
    // letters it would take beyond, inf and nan, are refused first).
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return n;
    double v = 0;
    auto [p, ec] = stove::fromChars(t.data(), t.data() + t.size(), v);  // general format
    if (p != t.data() + t.size()) return n;
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small a zero; from_chars leaves v alone either way.
        bool tiny = false;
        for (size_t i = 0; i < t.size(); ++i)
            if ((t[i] == 'e' || t[i] == 'E') && i + 1 < t.size() && t[i + 1] == '-') tiny = true;
        v = tiny ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc()) {
        return n;
    }
    n.ok = true;
    n.real = negative ? -v : v;
    return n;
}

namespace {
int saturateInt(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
int realAsInt(double v) {
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

bool storedAsInt(const StoredValue& v, int& out) {
    switch (v.kind) {
        case StoredValue::Kind::Integer:
            out = saturateInt(v.integer);
            return true;
        case StoredValue::Kind::Real:
            if (std::isnan(v.real)) return false;
            out = realAsInt(v.real);
            return true;
        case StoredValue::Kind::Text: {
            const ParsedNumber n = parseStoredNumber(v.text);
            if (!n.ok) return false;
            out = n.integral ? saturateInt(n.integer) : realAsInt(n.real);
            return true;
        }
        default:
            return false;
    }
}

bool storedAsDouble(const StoredValue& v, double& out) {
    switch (v.kind) {
        case StoredValue::Kind::Integer:
            out = static_cast<double>(v.integer);
            return true;
        case StoredValue::Kind::Real:
            if (std::isnan(v.real)) return false;
            out = v.real;
            return true;
        case StoredValue::Kind::Text: {
            const ParsedNumber n = parseStoredNumber(v.text);
            if (!n.ok) return false;
            out = n.real;
            return true;
        }
        default:
            return false;
    }
}

bool storedAsBool(const StoredValue& v, bool& out) {
    if (v.kind == StoredValue::Kind::Text && (v.text == "true" || v.text == "false")) {
        out = v.text == "true";
        return true;
    }
    double d = 0;
    if (!storedAsDouble(v, d)) return false;
    out = d != 0.0;
    return true;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    write({Write::Int, key, value, 0.0, {}});
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    // Booleans have no type of their own in the table, so getInt() reads a stored true as 1.
    setInt(key, value ? 1 : 0);
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    // Widening to double is exact, so getFloat() gets back the very same float. getString() shows
    // the widened value, where 0.1f is slightly more than 0.1.
    write({Write::Float, key, 0, static_cast<double>(value), {}});
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    write({Write::Text, key, 0, 0.0, value});
}

void KeyValueStore::remove(const std::string& key) {
    // Takes the same path as a set, so a removal joins the open transaction and is replayed or
    // written back like other changes.
    write({Write::Remove, key, 0, 0.0, {}});
}

KeyValueStore& store() {
    // Built on the first call and destroyed at normal program exit, where the destructor's close()
    // flushes what is left.
    static KeyValueStore s;
    return s;
}

}  // namespace stove
