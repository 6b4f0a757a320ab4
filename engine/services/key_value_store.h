// The persistent key-value store: typed values (bool, 32-bit int, float, string) in one SQLite
// file in WAL mode. Every write since the last flush belongs to one open transaction; flush()
// commits it, so a crash loses at most the unflushed writes.
//
// Only real damage sets a file aside: a file that is not a database, is corrupt or fails its
// integrity check is renamed (never overwritten, and only when it is a regular file) with a log
// line, and a fresh store takes its place. Trouble that clears by itself (a full disk, a lock
// held by another process, a read-only file or folder, a file that cannot be opened) leaves the
// file untouched: the store copies what the file holds into memory, plays on from there and
// tries again to save on later flushes, writing back the keys changed meanwhile. Anything at the
// path that is not a regular file (a device, a folder) is refused and never opened.
//
// One game at a time: open() takes a lock beside the save (the file with ".lock" added), held
// until close(). A second game started on the same save finds it taken, reads what the save
// holds, and never writes the file (heldByAnotherGame()); the host refuses to start it.
//
// Several writes that make one change of what the player owns go into one commit: a StoreBatch
// alive while they are made turns every flush inside it into part of the one commit made when the
// outermost batch ends, so a process killed at any moment leaves the state before or after.
//
// A "-wal" or "-journal" beside the save is checked before the save is opened and moved aside
// when it is not the save's own (store_journal.h). The write-ahead log is kept small: SQLite
// copies it back into the save every few hundred kilobytes and cuts it to a size limit, and
// checkpoint() empties it at calm moments (a level's end, a change of screen).
//
// A host whose first frame must not wait for the save (the page in a browser) names the file with
// openLater(): nothing touches the file until the game first reads or writes the store, or the
// host calls openNow() once that frame is out. What must follow every open (the launch's seeding
// of a new save) is handed to afterOpen() and runs before any read or write is answered. A host
// that must still turn a second game away at once (the desktop) names it with openLaterLocked(),
// which takes only the lock now and keeps it through the open.
#pragma once

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace stove {

// A value as the save holds it, before any reading into a type.
struct StoredValue {
    enum class Kind { Missing, Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Missing;
    long long integer = 0;
    double real = 0.0;
    // The text of a Text value, the bytes of a Blob.
    std::string text;
};

// The one way the store reads text as a number: optional blanks around an optional sign and the
// digits of a decimal number (an integer, or a real with a point and/or an exponent). Integers
// beyond the 64-bit range saturate; reals beyond a double's range are infinite and saturate where
// they are read as an int. Anything else (empty, other characters, "nan", "inf") is not a number.
struct ParsedNumber {
    bool ok = false;
    bool integral = false;
    long long integer = 0;
    double real = 0.0;
};
ParsedNumber parseStoredNumber(std::string_view text);

// A stored value read as an int: integers saturate to the int range, reals are truncated toward
// zero and saturate, text is parsed as above. False for a missing, NULL or blob value, a NaN and
// text that is not a number.
bool storedAsInt(const StoredValue& v, int& out);
bool storedAsDouble(const StoredValue& v, double& out);
// Numbers are true when not zero; the texts "true" and "false" read as themselves.
bool storedAsBool(const StoredValue& v, bool& out);

class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the store at path; ":memory:" keeps it in memory. Any open store is
    // flushed and closed first. Returns false only when not even an in-memory store could be made.
    bool open(const std::string& path);
    // Names the file open() will open, and opens nothing yet: the first read or write, or
    // openNow(), opens it (any open store is flushed and closed first).
    void openLater(const std::string& path);
    // openLater(), with the save's lock taken now and held through the open, so that
    // heldByAnotherGame() is known at once. When another game holds it the save is opened now, as
    // open() opens a save in use: read, and never written.
    void openLaterLocked(const std::string& path);
    // Opens the file named by openLater() now; nothing when none waits. Returns whether one did.
    bool openNow();
    // Whether a file named by openLater() waits to be opened.
    bool opensLater() const { return later_; }
    // Runs `step` once the store is open: at once when no file waits to be opened, else right
    // after openNow() or the first read or write opens it, before that read or write is
    // answered. Steps waiting for a file that is closed unopened are dropped.
    void afterOpen(std::function<void()> step);
    // Flushes and closes.
    void close();
    // Closes without committing: what a process killed now would leave on disk (tests use it).
    void abandon();

    // False while a file named by openLater() waits.
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved on the last open; empty when nothing was set aside.
    const std::string& setAsidePath() const { return setAside_; }

    // Whether flushed writes reach the file. False while the store plays on from memory because
    // the file cannot be written (see the top of this file); always true for ":memory:".
    bool saving() const { return saving_; }
    // True once after saving first stopped since open(), so the player is told only once.
    bool takeNotSavingNotice();
    // Called once when saving stops (at once if it already has and nobody was told yet); the
    // game tells the player from here. The listener stays across open().
    void setNotSavingListener(std::function<void()> listener);
    // Tries at once to write the progress kept in memory back to the file (flushes try by
    // themselves, a few seconds apart). Returns saving().
    bool retrySaving();
    // Runs the database's full integrity check on what the store is using now.
    bool checkIntegrity(std::string* why = nullptr);

    // Typed reads return the default when the key is missing or its value is not of a usable type.
    // Numbers convert between int, float and bool; a string reads as a number only when it is one.
    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    bool has(const std::string& key);
    // The value as stored, for readers that repair what they find.
    StoredValue peek(const std::string& key);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Commits the writes made since the last flush; inside a batch, waits for its end.
    void flush();
    // Called after every flush that committed writes to the file, and when progress kept in
    // memory is written back to it (not for a store in memory or playing from memory): a host
    // whose file system keeps files in memory copies them out to lasting storage from here. The
    // listener stays across open().
    void setCommittedListener(std::function<void()> listener) {
        committedListener_ = std::move(listener);
    }

    // Batches: between beginBatch() and its endBatch() every flush joins one commit, made by the
    // outermost endBatch(). Use StoreBatch rather than these.
    void beginBatch();
    void endBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    // Copies the write-ahead log back into the save and empties it (a calm moment: a level's
    // end, a change of screen). Commits what is pending first; does nothing inside a batch.
    void checkpoint();

    // Another game holds the save: this store plays from what the save held and never writes it.
    // Known once the file is open or its lock taken (false while openLater()'s file waits).
    bool heldByAnotherGame() const { return heldElsewhere_; }

private:
    // One write as made, kept until its flush succeeds, so that a failed commit loses nothing.
    struct Write {
        enum Kind { Int, Float, Text, Remove } kind;
        std::string key;
        long long i = 0;
        double f = 0.0;
        std::string text;
    };

    bool prepareStatements();
    void finalize();
    void closeDb();
    void begin();
    void write(Write w);
    bool apply(const Write& w);
    bool setAsideDamaged(const std::string& why);
    // The file refused a write or a commit: rolls back and plays on from memory.
    void leaveFile();
    // Plays on from memory: from the rows of `from` (the file's connection) when given, else from
    // what the file at path_ holds, if it can be read.
    bool playFromMemory(const std::string& why, sqlite3* from);
    sqlite3_stmt* lookup(const std::string& key);
    bool takeGameLock();
    void releaseGameLock();
    // Moves the commit count of the save's mark on (every commit carries the mark's page).
    void stampCommit();
    // The file named by openLater() is opened before anything reads or writes the store.
    void openIfWaiting() {
        if (later_) openNow();
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* stamp_ = nullptr;
    bool inTransaction_ = false;
    int batchDepth_ = 0;
    int lockFd_ = -1;
    // lockFd_ was taken by openLaterLocked() for path_, ahead of its open.
    bool lockedAhead_ = false;
    bool heldElsewhere_ = false;
    // A file named by openLater() waits to be opened, and what runs once it is.
    bool later_ = false;
    std::vector<std::function<void()>> afterOpen_;
    std::string path_;
    std::string setAside_;

    bool saving_ = true;
    bool noticeDue_ = false;
    bool noticeGiven_ = false;
    // Playing from memory: whether the memory copy starts from what the file holds (only then
    // may it be written back), and the keys changed since.
    bool fileContentKnown_ = false;
    bool mayRetry_ = false;
    std::set<std::string> dirty_;
    std::vector<Write> pending_;
    // Wall-clock second of the next try to save again.
    std::time_t nextRetry_ = 0;
    std::function<void()> notSavingListener_;
    std::function<void()> committedListener_;
};

// The game's store. Opened by the host (or the test harness) before launch; until then it is an
// in-memory store, so nothing crashes for want of a file.
KeyValueStore& store();

// One change of what the player owns, made as one commit: every write and flush of the store
// while the batch lives joins the commit made when the outermost batch ends.
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& s = store()) : store_(s) { store_.beginBatch(); }
    ~StoreBatch() { store_.endBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& store_;
};

}  // namespace stove
