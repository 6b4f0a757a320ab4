// The persistent key-value store: typed values (bool, 32-bit int, float, string) in one SQLite
// file in WAL mode. Every write since the last flush belongs to one open transaction; flush()
// commits it, so a crash loses at most the unflushed writes. A damaged or unreadable file is set
// aside (renamed, never overwritten) with a log line and a fresh store takes its place.
#pragma once

#include <string>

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

private:
    bool openFile(const std::string& path);
    bool prepare();
    void finalize();
    void begin();
    void setAsideDamaged(const std::string& why);
    sqlite3_stmt* lookup(const std::string& key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    bool inTransaction_ = false;
    std::string path_;
    std::string setAside_;
};

// The game's store. Opened by the host (or the test harness) before launch; until then it is an
// in-memory store, so nothing crashes for want of a file.
KeyValueStore& store();

}  // namespace stove
