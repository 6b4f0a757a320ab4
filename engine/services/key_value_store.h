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
#pragma once

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace stove {

class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the store at path; ":memory:" keeps it in memory. Any open store is
    // flushed and closed first. Returns false only when not even an in-memory store could be made.
    bool open(const std::string& path);
    // Flushes and closes.
    void close();
    // Closes without committing: what a process killed now would leave on disk (tests use it).
    void abandon();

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

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Commits the writes made since the last flush.
    void flush();
    // Called after every flush that committed writes to the file (not for a store in memory or
    // playing from memory): a host whose file system keeps files in memory copies them out to
    // lasting storage from here. The listener stays across open().
    void setCommittedListener(std::function<void()> listener) {
        committedListener_ = std::move(listener);
    }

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

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    bool inTransaction_ = false;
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

}  // namespace stove
