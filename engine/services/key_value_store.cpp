#include "services/key_value_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "core/log.h"

namespace stove {

namespace {

bool exists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Parses the whole string as a number, or fails.
template <typename T>
bool parseNumber(const std::string& s, T& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && *b == ' ') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && b != e;
}

}  // namespace

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
    close();
    setAside_.clear();
    if (openFile(path)) return true;
    if (path != ":memory:") {
        log("store: cannot use \"%s\", keeping this session's progress in memory only", path.c_str());
        if (openFile(":memory:")) return true;
    }
    return false;
}

bool KeyValueStore::openFile(const std::string& path) {
    path_ = path;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        log("store: open \"%s\" failed: %s", path.c_str(), db_ ? sqlite3_errmsg(db_) : "no memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (prepare()) return true;

    // The file is there but is not a store we can read: move it aside and start afresh.
    std::string why = sqlite3_errmsg(db_);
    finalize();
    sqlite3_close(db_);
    db_ = nullptr;
    if (path == ":memory:") return false;
    setAsideDamaged(why);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        prepare())
        return true;
    finalize();
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

bool KeyValueStore::prepare() {
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // A table that exists but whose pages are damaged shows only when read.
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;
    return sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key=?1", -1, &get_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                              &put_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key=?1", -1, &del_, nullptr) ==
               SQLITE_OK;
}

void KeyValueStore::finalize() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    get_ = put_ = del_ = nullptr;
}

void KeyValueStore::setAsideDamaged(const std::string& why) {
    std::string target;
    for (int i = 0; i < 1000; ++i) {
        target = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        if (i) target += "-" + std::to_string(i);
        if (!exists(target)) break;
    }
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        log("store: \"%s\" is damaged (%s) and could not be moved aside", path_.c_str(),
            why.c_str());
        return;
    }
    for (const char* side : {"-wal", "-shm"}) {
        std::string from = path_ + side;
        if (exists(from)) std::rename(from.c_str(), (target + side).c_str());
    }
    setAside_ = target;
    log("store: \"%s\" is damaged (%s); set aside as \"%s\", starting a new store", path_.c_str(),
        why.c_str(), target.c_str());
}

void KeyValueStore::close() {
    if (!db_) return;
    flush();
    finalize();
    sqlite3_close(db_);
    db_ = nullptr;
}

void KeyValueStore::abandon() {
    if (!db_) return;
    finalize();
    // Closing with the transaction open rolls it back, as a killed process would.
    sqlite3_close(db_);
    db_ = nullptr;
    inTransaction_ = false;
}

void KeyValueStore::begin() {
    if (!db_) open(":memory:");
    if (!inTransaction_ && db_) {
        if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) inTransaction_ = true;
    }
}

void KeyValueStore::flush() {
    if (!db_ || !inTransaction_) return;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("store: flush failed: %s", sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    inTransaction_ = false;
}

sqlite3_stmt* KeyValueStore::lookup(const std::string& key) {
    if (!db_) open(":memory:");
    if (!get_) return nullptr;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(get_) != SQLITE_ROW) return nullptr;
    return get_;
}

bool KeyValueStore::has(const std::string& key) { return lookup(key) != nullptr; }

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    sqlite3_stmt* s = lookup(key);
    if (!s) return defaultValue;
    switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(s, 0);
            if (v > INT32_MAX) return INT32_MAX;
            if (v < INT32_MIN) return INT32_MIN;
            return static_cast<int>(v);
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(s, 0);
            if (!(v == v)) return defaultValue;
            if (v >= 2147483647.0) return INT32_MAX;
            if (v <= -2147483648.0) return INT32_MIN;
            return static_cast<int>(v);
        }
        case SQLITE_TEXT: {
            std::string t(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            long long v = 0;
            if (!parseNumber(t, v)) return defaultValue;
            if (v > INT32_MAX) return INT32_MAX;
            if (v < INT32_MIN) return INT32_MIN;
            return static_cast<int>(v);
        }
        default:
            return defaultValue;
    }
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) {
    sqlite3_stmt* s = lookup(key);
    if (!s) return defaultValue;
    switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(s, 0);
            return v == v ? static_cast<float>(v) : defaultValue;
        }
        case SQLITE_TEXT: {
            std::string t(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            double v = 0;
            return parseNumber(t, v) && v == v ? static_cast<float>(v) : defaultValue;
        }
        default:
            return defaultValue;
    }
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    sqlite3_stmt* s = lookup(key);
    if (!s) return defaultValue;
    switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(s, 0) != 0;
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, 0) != 0.0;
        case SQLITE_TEXT: {
            std::string t(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            if (t == "true") return true;
            if (t == "false") return false;
            long long v = 0;
            return parseNumber(t, v) ? v != 0 : defaultValue;
        }
        default:
            return defaultValue;
    }
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    sqlite3_stmt* s = lookup(key);
    if (!s) return defaultValue;
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) return defaultValue;
    const unsigned char* t = sqlite3_column_text(s, 0);
    return t ? std::string(reinterpret_cast<const char*>(t)) : defaultValue;
}

void KeyValueStore::setInt(const std::string& key, int value) {
    begin();
    if (!put_) return;
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, value);
    sqlite3_step(put_);
}

void KeyValueStore::setBool(const std::string& key, bool value) { setInt(key, value ? 1 : 0); }

void KeyValueStore::setFloat(const std::string& key, float value) {
    begin();
    if (!put_) return;
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(put_, 2, static_cast<double>(value));
    sqlite3_step(put_);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    begin();
    if (!put_) return;
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(put_);
}

void KeyValueStore::remove(const std::string& key) {
    begin();
    if (!del_) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(del_);
}

KeyValueStore& store() {
    static KeyValueStore s;
    return s;
}

}  // namespace stove
