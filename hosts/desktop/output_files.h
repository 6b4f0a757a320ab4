// The files the desktop host reads and writes besides the save: the input script, the recording
// and its copy of the save, the screenshot and the analytics log.
//
// - None of them may be the save (or its -wal, -shm or -journal), the script, or one another:
//   paths are compared as the files they name (device and inode when the file is there, else the
//   resolved path), so `./s.db`, a link or a hard link to the save count as the save.
// - Each is a regular file: a folder, a pipe or a device is refused, and opening one never waits
//   (opened non-blocking, then looked at).
// - A file that is already there is never deleted or written over unless --overwrite says so;
//   the analytics log is only ever appended to.
// - Every write is checked. The screenshot goes to a temporary file beside it, renamed to its name
//   once whole; a recording or an analytics line that cannot be written is reported on stderr and
//   makes the run's exit code non-zero (writeFailed()).
// - Messages that quote outside text (a script's line, a word of it) escape its control bytes
//   and cut it short (quoted()).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host_options.h"

namespace desktop {

// Largest input script read, and longest line of one.
constexpr size_t kMaxInputScriptBytes = 64u << 20;
constexpr size_t kMaxInputLineBytes = 4096;
// Longest piece of outside text a message quotes.
constexpr size_t kMaxQuotedBytes = 200;

// `text` as a message may show it: bytes outside printable ASCII as \xHH and the backslash as
// \\, cut after `limit` bytes of the text with "..." and its whole length.
std::string quoted(std::string_view text, size_t limit = kMaxQuotedBytes);

// Reads a regular file of at most `maxBytes` whole; false with a reason naming the file when it
// is missing, not a regular file, too large or unreadable.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                     std::string* error);

// Why the run's output files cannot be used as given (empty when they can): one of them is the
// save, its journal files, the script or another output; one is there and is not a regular file;
// one is there and --overwrite was not given. `store` and `analytics` are the paths the run uses
// (":memory:" and "" for none).
std::string outputFilesProblem(const HostOptions& options, const std::string& store,
                               const std::string& analytics);

// Opens `path` for writing, created if missing: only a regular file, never waiting on a pipe or
// device. An existing file is refused unless `replace` (then it is emptied) or `append`. The file
// descriptor, or -1 with a reason.
int openOutputFile(const std::string& path, bool replace, bool append, std::string* error);

// Writes all of `bytes` to `fd`; false with errno set when the disk takes less.
bool writeAll(int fd, const void* bytes, size_t size);

// Writes `bytes` to a temporary file beside `path`, syncs it and renames it to `path` (over an
// existing file only when `replace`); nothing is left behind when a step fails.
bool writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes, bool replace,
                    std::string* error);

// Copies the save file at `store` (and its write-ahead log) to `copy` for a recording. `copied`
// is the copy's path, or empty when there is no save to copy (a first run, a store in memory);
// false with a reason when the copy cannot be made whole. An old copy (and -wal) at `copy` is
// removed first only when `replace`.
bool snapshotStore(const std::string& store, const std::string& copy, bool replace,
                   std::string& copied, std::string* error);

// A write of one of the run's files failed: said on stderr ("curbside: " + what) and remembered,
// so the run ends with a non-zero exit code.
void reportWriteFailure(const std::string& what);
bool writeFailed();

}  // namespace desktop
