// A game killed just before one of its commits, in-process: from the chosen commit of the save on,
// SQLite refuses every commit (a commit hook on each connection to a file), so nothing after that
// moment reaches the disk, and crash() then drops what the game held in memory and opens the save
// again, as the next launch would. Counting starts at arm(); commits are those of the save file.
#pragma once

#include <sqlite3.h>

#include "harness/harness.h"

class CommitCut {
public:
    explicit CommitCut(harness::Harness& h) : h_(h) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&CommitCut::hookUp));
        // The save's connection opened before the hook existed: open it again with the hook.
        h_.reopenStore();
    }
    ~CommitCut() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&CommitCut::hookUp));
        cutAt() = 0;
    }
    CommitCut(const CommitCut&) = delete;
    CommitCut& operator=(const CommitCut&) = delete;

    // Counts commits from now; the `n`th and every later one fail (0: none fails).
    void arm(int n) {
        seen() = 0;
        cutAt() = n;
    }
    // Commits made (or refused) since arm().
    int commits() const { return seen(); }
    // The game dies here: nothing more is written, memory is lost, the save is opened again.
    void crash() {
        cutAt() = 0;
        h_.crashStore();
    }

private:
    static int& cutAt() {
        static int n = 0;
        return n;
    }
    static int& seen() {
        static int n = 0;
        return n;
    }
    static int onCommit(void*) {
        ++seen();
        return cutAt() > 0 && seen() >= cutAt() ? 1 : 0;
    }
    static int hookUp(sqlite3* db, char**, const sqlite3_api_routines*) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && *file) sqlite3_commit_hook(db, &CommitCut::onCommit, nullptr);
        return SQLITE_OK;
    }

    harness::Harness& h_;
};
