#include "services/store_journal.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "core/log.h"

namespace stove {

namespace {

namespace fs = std::filesystem;

uint32_t be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The first n bytes of a file (fewer when it is shorter).
std::vector<unsigned char> head(const std::string& path, size_t n) {
    std::vector<unsigned char> out(n);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
    out.resize(in ? n : static_cast<size_t>(in.gcount()));
    return out;
}

long long sizeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

// The page size a database file's header names, or 0 when it has no valid header.
uint32_t databasePageSize(const std::vector<unsigned char>& h) {
    if (h.size() < 100 || std::memcmp(h.data(), "SQLite format 3", 16) != 0) return 0;
    const uint32_t size = (uint32_t{h[16]} << 8) | h[17];
    return size == 1 ? 65536 : size;
}

// What a write-ahead log holds: its page size and the pages of its frames that carry the log's
// own salts (the frames SQLite could apply; stale frames of an earlier round carry other salts).
struct WalFrames {
    bool valid = false;
    uint32_t pageSize = 0;
    std::set<uint32_t> pages;
};

WalFrames walFrames(const std::string& path) {
    WalFrames w;
    std::ifstream in(path, std::ios::binary);
    unsigned char h[32];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return w;
    const uint32_t magic = be32(h);
    if (magic != 0x377f0682u && magic != 0x377f0683u) return w;
    w.pageSize = be32(h + 8);
    if (w.pageSize < 512 || w.pageSize > 65536 || (w.pageSize & (w.pageSize - 1))) return w;
    w.valid = true;
    for (long long at = 32;; at += 24 + w.pageSize) {
        unsigned char f[24];
        in.seekg(at);
        if (!in.read(reinterpret_cast<char*>(f), sizeof f)) break;
        if (std::memcmp(f + 8, h + 16, 8) != 0) break;
        w.pages.insert(be32(f));
    }
    return w;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

void removeCopy(const std::string& base) {
    for (const char* side : {"", "-wal", "-shm", "-journal"}) ::unlink((base + side).c_str());
}

// What a copy of the save holds once SQLite has opened it (applying any journal beside it).
struct Snapshot {
    bool opened = false;
    bool sound = false;
    bool hasValues = false;
    bool hasMark = false;
    long long id = 0, seq = 0;
    long long markPage = 0;
};

Snapshot snapshot(const std::string& copy) {
    Snapshot s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return s;
    }
    s.opened = true;
    auto one = [&](const char* sql, long long* a, long long* b) {
        sqlite3_stmt* st = nullptr;
        bool row = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
                   sqlite3_step(st) == SQLITE_ROW;
        if (row && a) *a = sqlite3_column_int64(st, 0);
        if (row && b) *b = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
        return row;
    };
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(check, 0);
        s.sound = t && std::strcmp(reinterpret_cast<const char*>(t), "ok") == 0;
    }
    sqlite3_finalize(check);
    if (s.sound) {
        long long n = 0;
        s.hasValues =
            one("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='kv'", &n, nullptr) &&
            n == 1;
        s.hasMark = one("SELECT rootpage FROM sqlite_master WHERE type='table' AND "
                        "name='store_mark'",
                        &s.markPage, nullptr) &&
                    one("SELECT id, seq FROM store_mark", &s.id, &s.seq);
    }
    sqlite3_close(db);
    return s;
}

// A free name beside the save for a file moved aside.
std::string asideName(const std::string& file) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int i = 0; i < 1000; ++i) {
        std::string name = file + ".foreign-" + stamp + (i ? "-" + std::to_string(i) : "");
        if (sizeOf(name) < 0 && !fs::exists(name)) return name;
    }
    return file + ".foreign";
}

// A scratch name for copies of the save: beside it when its folder takes files, else in the
// temporary folder.
std::string scratchBase(const std::string& path, const char* what) {
    const std::string tag = ".check-" + std::to_string(static_cast<long long>(::getpid())) + what;
    std::string beside = path + tag;
    std::ofstream probe(beside, std::ios::binary);
    if (probe) {
        probe.close();
        ::unlink(beside.c_str());
        return beside;
    }
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) return "";
    return (tmp / (fs::path(path).filename().string() + tag)).string();
}

enum class Verdict { Ours, Foreign, Unchecked };

// The save alone, as it lies without its journal.
Snapshot saveAlone(const std::string& path, bool& checked) {
    checked = false;
    const std::string base = scratchBase(path, "-alone");
    if (base.empty()) return {};
    removeCopy(base);
    Snapshot s;
    if (copyFile(path, base)) {
        checked = true;
        s = snapshot(base);
    }
    removeCopy(base);
    return s;
}

// The save with the journal (suffix "-wal" or "-journal") applied, in a copy.
Snapshot saveWith(const std::string& path, const char* suffix, bool& checked) {
    checked = false;
    const std::string base = scratchBase(path, "-with");
    if (base.empty()) return {};
    removeCopy(base);
    Snapshot s;
    if (copyFile(path, base) && copyFile(path + suffix, base + suffix)) {
        checked = true;
        s = snapshot(base);
    }
    removeCopy(base);
    return s;
}

Verdict checkWal(const std::string& path, std::string& why) {
    const std::string wal = path + "-wal";
    const WalFrames frames = walFrames(wal);
    // A log SQLite would not apply (no header of its own, or no frame of its round) is harmless.
    if (!frames.valid || frames.pages.empty()) return Verdict::Ours;
    const uint32_t pageSize = databasePageSize(head(path, 100));
    if (pageSize == 0) {
        why = "there is no database for it to belong to";
        return Verdict::Foreign;
    }
    if (pageSize != frames.pageSize) {
        why = "its pages are " + std::to_string(frames.pageSize) + " bytes, the save's " +
              std::to_string(pageSize);
        return Verdict::Foreign;
    }
    bool checkedAlone = false, checkedWith = false;
    const Snapshot alone = saveAlone(path, checkedAlone);
    const Snapshot with = saveWith(path, "-wal", checkedWith);
    if (!checkedAlone || !checkedWith) return Verdict::Unchecked;
    if (!with.sound) {
        why = "the save with it applied fails its integrity check";
        return Verdict::Foreign;
    }
    if (!with.hasValues) {
        why = "the save with it applied holds no table of values";
        return Verdict::Foreign;
    }
    if (alone.sound && alone.hasMark) {
        if (!frames.pages.count(static_cast<uint32_t>(alone.markPage))) {
            why = "none of its commits is the save's";
            return Verdict::Foreign;
        }
        if (!with.hasMark || with.id != alone.id) {
            why = "it was written by another database";
            return Verdict::Foreign;
        }
        if (with.seq < alone.seq) {
            why = "it is older than the save";
            return Verdict::Foreign;
        }
        return Verdict::Ours;
    }
    // The save alone gives no mark (made before the mark, or caught mid-way through copying its
    // log back): the log must at least carry a mark page of its own.
    if (with.hasMark && !frames.pages.count(static_cast<uint32_t>(with.markPage))) {
        why = "none of its commits is the save's";
        return Verdict::Foreign;
    }
    return Verdict::Ours;
}

Verdict checkJournal(const std::string& path, std::string& why) {
    const std::string journal = path + "-journal";
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const std::vector<unsigned char> jh = head(journal, 8);
    // Only a journal with a live header is played back; anything else SQLite ignores.
    if (jh.size() < 8 || std::memcmp(jh.data(), kMagic, 8) != 0) return Verdict::Ours;
    const std::vector<unsigned char> dh = head(path, 100);
    if (databasePageSize(dh) == 0) {
        why = "there is no database for it to belong to";
        return Verdict::Foreign;
    }
    // The store keeps its saves in write-ahead mode, which never writes a rollback journal.
    if (dh[18] == 2 && dh[19] == 2) {
        why = "the save keeps a write-ahead log and never writes a rollback journal";
        return Verdict::Foreign;
    }
    bool checkedAlone = false, checkedWith = false;
    const Snapshot alone = saveAlone(path, checkedAlone);
    const Snapshot with = saveWith(path, "-journal", checkedWith);
    if (!checkedAlone || !checkedWith) return Verdict::Unchecked;
    if (!with.sound || !with.hasValues) {
        why = "the save with it rolled back is not a sound save";
        return Verdict::Foreign;
    }
    if (alone.hasMark && (!with.hasMark || with.id != alone.id)) {
        why = "it was written by another database";
        return Verdict::Foreign;
    }
    return Verdict::Ours;
}

// Renames the journal (and the log's shared-memory index with it) aside; false if it stays.
bool moveAside(const std::string& file, std::string& target) {
    target = asideName(file);
    if (std::rename(file.c_str(), target.c_str()) != 0) {
        target.clear();
        return false;
    }
    return true;
}

}  // namespace

JournalCheck setAsideForeignJournals(const std::string& path) {
    JournalCheck out;
    // Copies left by a check that a kill cut short (only the game takes the save's lock, so no
    // other check is running now).
    std::error_code ec;
    const fs::path save(path);
    const std::string prefix = save.filename().string() + ".check-";
    fs::directory_iterator it(save.has_parent_path() ? save.parent_path() : fs::path("."), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(typeError))
            ::unlink(it->path().c_str());
    }
    struct Side {
        const char* suffix;
        Verdict (*check)(const std::string&, std::string&);
        std::string JournalCheck::*moved;
    };
    for (const Side& side : {Side{"-wal", checkWal, &JournalCheck::movedWal},
                             Side{"-journal", checkJournal, &JournalCheck::movedJournal}}) {
        const std::string file = path + side.suffix;
        if (sizeOf(file) <= 0) continue;
        std::string why;
        const Verdict v = side.check(path, why);
        if (v == Verdict::Unchecked) {
            log("store: \"%s\" could not be checked (no room for a copy of the save); it is left "
                "as it is",
                file.c_str());
            continue;
        }
        if (v == Verdict::Ours) continue;
        std::string target;
        if (!moveAside(file, target)) {
            log("store: \"%s\" beside the save does not belong to it (%s) and cannot be moved: %s",
                file.c_str(), why.c_str(), std::strerror(errno));
            out.foreignLeft = true;
            out.why = why;
            continue;
        }
        if (std::string(side.suffix) == "-wal") {
            const std::string shm = path + "-shm";
            if (sizeOf(shm) >= 0) std::rename(shm.c_str(), (target + "-shm").c_str());
        }
        out.*side.moved = target;
        out.why = why;
        log("store: \"%s\" beside the save does not belong to it (%s); moved aside as \"%s\", "
            "not applied",
            file.c_str(), why.c_str(), target.c_str());
    }
    return out;
}

}  // namespace stove
