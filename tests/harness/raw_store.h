// Writes a value straight into a save file as another program (or a hand edit) would: text, a
// real, a blob or NULL under a key, beside whatever the game keeps open.
#pragma once

#include <sqlite3.h>

#include <string>

namespace harness {

struct Raw {
    enum Kind { Text, Real, Null, Integer } kind;
    std::string text = {};
    double real = 0;
    long long integer = 0;
};

// False when the file cannot be written.
inline bool writeRaw(const std::string& path, const std::string& key, const Raw& v) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1,
                                 &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        switch (v.kind) {
            case Raw::Text:
                sqlite3_bind_text(st, 2, v.text.data(), static_cast<int>(v.text.size()),
                                  SQLITE_TRANSIENT);
                break;
            case Raw::Real:
                sqlite3_bind_double(st, 2, v.real);
                break;
            case Raw::Integer:
                sqlite3_bind_int64(st, 2, v.integer);
                break;
            case Raw::Null:
                sqlite3_bind_null(st, 2);
                break;
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace harness
