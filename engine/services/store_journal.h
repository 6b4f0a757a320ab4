// What the key-value store checks before it opens a save that has a journal beside it.
//
// SQLite applies a write-ahead log ("-wal") or a hot rollback journal ("-journal") found beside a
// database without asking whose it is, so a journal left there by another database (a copied
// save, another program's file of the same name) would quietly turn the save into that other
// database's data, or into an empty one. Every commit of the store also rewrites one small row of
// its own (store_mark: a random number drawn when the save was made, and a count of commits), so
// each of the store's own log transactions carries that row's page. A journal belongs to the save
// when it was written by it: a copy of the save with the journal applied must pass the integrity
// check and still carry the save's own mark, a log must hold the mark's page, and the commit count
// may only have gone up. A journal that does not belong is moved aside, never applied.
#pragma once

#include <string>

namespace stove {

struct JournalCheck {
    // The files moved aside (empty when nothing was).
    std::string movedWal, movedJournal;
    // Why, for the log.
    std::string why;
    // A foreign journal that could not be moved: the save must not be opened (SQLite would
    // apply it).
    bool foreignLeft = false;
};

// Checks the "-wal" and "-journal" beside the save at `path` and moves a foreign one aside
// (renamed beside the save, with a log line). Leaves everything as it is when the journal is the
// save's own or when it cannot be checked (a folder that cannot be written, for instance: the
// store then cannot write the save either and never applies anything to it).
JournalCheck setAsideForeignJournals(const std::string& path);

}  // namespace stove
