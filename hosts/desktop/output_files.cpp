/*
 * Checks and performs the desktop host's file reads and writes through raw POSIX calls, so each
 * can fail with a reason a person can read. outputFilesProblem compares every path the run will
 * use before anything is written. After that, openOutputFile opens a file written in place,
 * writeFileWhole delivers a whole file under its final name, and snapshotStore copies the save
 * through copyFile. Helpers return false or -1 and fill an optional error text, and errno is saved
 * before a cleanup call can change it. The only shared state is one flag, set by
 * reportWriteFailure and read when the exit code is chosen.
 */
#include "output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace desktop {

namespace {

// Goes from false to true and is never cleared, so one failed write counts even when later ones
// succeed. Atomic, so threads may report at the same time.
std::atomic<bool> gWriteFailed{false};

// A path as a message shows it: escaped, never cut (a path cut short names another file).
std::string shown(const std::string& path) {
    return quoted(path, path.size());
}

// Takes the error number as an argument so callers can save errno first and still clean up before
// building the message.
std::string reason(int error) {
    return std::strerror(error);
}

// Expects the full st_mode. A symbolic link seen through lstat matches none of the tests and gets
// the last answer.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string notRegular(const std::string& what, mode_t mode) {
    const char* kind = kindOf(mode);
    // The text must match the fallback of kindOf exactly. Without this case the message would read
    // "X is not a regular file, not a regular file"; a folder gives "X is a folder, not a regular
    // file".
    if (std::strcmp(kind, "not a regular file") == 0) return what + " is not a regular file";
    return what + " is " + kind + ", not a regular file";
}

// A file as the paths that name it: the same device and inode when it is there, the same
// resolved path when it is not yet.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string resolved;
};

// Describes the path at the moment of the call; a file created or moved later is not noticed. stat
// follows links, so a link to the save gets the save's own device and inode.
FileIdentity identityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    std::error_code ec;
    // Weakly canonical resolves the part of the path that exists and tidies the rest, so a file
    // not created yet still has a comparable name: with neither there, `./run.db` and `run.db`
    // resolve alike.
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    id.resolved = ec ? path : p.string();
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    // Inodes decide only when both files exist, which catches hard links whose paths differ. If
    // either is missing its device and inode are just zeros, so the resolved paths are compared
    // instead.
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return a.resolved == b.resolved;
}

struct NamedFile {
    std::string what;  // how a message names it, its path included
    std::string path;
    FileIdentity id;
    // Only ever appended to: being there already is fine.
    bool appended = false;
};

NamedFile named(std::string what, const std::string& path, bool appended = false) {
    return {std::move(what), path, identityOf(path), appended};
}

void removeQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

// Opens a regular file for reading without waiting on a pipe or device; -1 with a reason for
// anything else. `st` is what the file says of itself.
int openRegularFile(const std::string& path, struct stat& st, std::string* error) {
    // Non-blocking, because opening a pipe for reading would otherwise wait for a writer. The
    // other flags keep the descriptor out of programs started later and stop a terminal from
    // becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error) *error = "cannot read " + shown(path) + ": " + reason(errno);
        return -1;
    }
    st = {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is changed in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = notRegular(shown(path), st.st_mode);
        return -1;
    }
    return fd;
}

bool copyFile(const std::string& from, const std::string& to, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    struct stat st {};
    int in = openRegularFile(from, st, error);
    if (in < 0) return false;
    // Neither replace nor append, so the open fails if the target exists. That makes the removal
    // on failure below safe for older files: whatever is deleted was created by this call.
    int out = openOutputFile(to, false, false, error);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    int failure = 0;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            failure = errno;
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            failure = errno;
            break;
        }
    }
    // Only the first failure is kept: a sync or close that fails after an earlier error must not
    // hide its reason. Close is checked too, since some file systems report a failed write only
    // there.
    if (ok && ::fsync(out) != 0) ok = false, failure = errno;
    if (::close(out) != 0 && ok) ok = false, failure = errno;
    ::close(in);
    if (!ok) {
        removeQuietly(to);
        return fail("cannot copy " + shown(from) + " to " + shown(to) + ": " + reason(failure));
    }
    return true;
}

}  // namespace

std::string quoted(std::string_view text, size_t limit) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    const size_t shownBytes = text.size() < limit ? text.size() : limit;
    out.reserve(shownBytes + 32);
    for (size_t i = 0; i < shownBytes; ++i) {
        // Unsigned, because a byte above 0x7f held in a signed char would be negative and index
        // outside kHex. Byte 0x1b gives digits 1 and 11, written as \x1b.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // The limit counts bytes of the input, not of the escaped result, which can be four times as
    // long. A 300-byte text with limit 200 ends in "... (300 bytes)".
    if (shownBytes < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                     std::string* error) {
    out.clear();
    auto fail = [&](const std::string& why) {
        out.clear();
        if (error) *error = why;
        return false;
    };
    struct stat st {};
    int fd = openRegularFile(path, st, error);
    if (fd < 0) return false;
    // The shift turns bytes into whole megabytes: 64u << 20 is shown as 64 MB.
    const std::string tooLarge =
        shown(path) + " is larger than " + std::to_string(maxBytes >> 20) + " MB";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(tooLarge);
    }
    // Read to its end, whatever its size said, but never past the limit.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t have = 0;
    for (;;) {
        // The buffer starts one byte larger than the reported size, so a 100-byte file fills 100
        // of 101 bytes and the next read returns 0 without growing it. If the file grew meanwhile,
        // the buffer enlarges up to maxBytes + 1; holding that extra byte proves the file is too
        // large. The new size is always above `have`, so a read never asks for zero bytes and
        // mistakes that for the end.
        if (have == out.size()) {
            if (have > maxBytes) break;
            out.resize(std::min(out.size() * 2 + 4096, maxBytes + 1));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int failure = errno;
            ::close(fd);
            return fail("cannot read " + shown(path) + ": " + reason(failure));
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) return fail(tooLarge);
    out.resize(have);
    return true;
}

std::string outputFilesProblem(const HostOptions& options, const std::string& store,
                               const std::string& analytics) {
    // Files the run must not write to. They are compared with the written ones but not with each
    // other.
    std::vector<NamedFile> kept;
    if (!store.empty() && store != ":memory:") {
        const std::string save =
            (options.storePath.empty() ? "the save " : "--store ") + shown(store);
        kept.push_back(named(save, store));
        kept.push_back(named("the save's write-ahead log " + shown(store + "-wal"), store + "-wal"));
        kept.push_back(named("the save's shared memory " + shown(store + "-shm"), store + "-shm"));
        kept.push_back(named("the save's journal " + shown(store + "-journal"), store + "-journal"));
    }
    if (!options.inputPath.empty())
        kept.push_back(named("--input " + shown(options.inputPath), options.inputPath));

    std::vector<NamedFile> written;
    if (!options.recordPath.empty()) {
        const std::string& r = options.recordPath;
        written.push_back(named("--record " + shown(r), r));
        // snapshotStore writes to its copy path and to that path plus "-wal", so both names are
        // claimed here as well.
        written.push_back(named("the recording's copy of the save " + shown(r + ".db"), r + ".db"));
        written.push_back(named("the copy's write-ahead log " + shown(r + ".db-wal"), r + ".db-wal"));
    }
    if (!options.screenshotPath.empty())
        written.push_back(named("--screenshot " + shown(options.screenshotPath),
                                options.screenshotPath));
    if (!analytics.empty()) {
        const std::string what =
            (options.analyticsLog.empty() ? "the analytics log " : "--analytics-log ") +
            shown(analytics);
        written.push_back(named(what, analytics, true));
    }

    auto clash = [](const NamedFile& a, const NamedFile& b) {
        return a.what + " and " + b.what + " are the same file: give them different paths";
    };
    // Clashes are looked for before existing files, so --overwrite cannot excuse one. Starting j
    // at i + 1 tests each pair once. For example, `--record run --screenshot run.db` is refused
    // because the recording's copy of the save takes run.db.
    for (size_t i = 0; i < written.size(); ++i) {
        for (const NamedFile& k : kept)
            if (sameFile(written[i].id, k.id)) return clash(written[i], k);
        for (size_t j = i + 1; j < written.size(); ++j)
            if (sameFile(written[i].id, written[j].id)) return clash(written[i], written[j]);
    }
    for (const NamedFile& w : written) {
        struct stat st {};
        // Nothing there yet is the normal case. A path that stat cannot reach for another reason
        // also passes here and is left for the open to report.
        if (::stat(w.path.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode)) return notRegular(w.what, st.st_mode);
        if (!w.appended && !options.overwrite)
            return w.what + " is already there: give another path, or --overwrite to replace it";
    }
    return "";
}

int openOutputFile(const std::string& path, bool replace, bool append, std::string* error) {
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (append) flags |= O_APPEND;
    // The kernel refuses an existing file in the same step that would create it, so a file
    // appearing after outputFilesProblem ran is still not touched.
    if (!replace && !append) flags |= O_EXCL;
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        const int failure = errno;
        if (error) {
            // ENXIO is what a non-blocking open for writing gives on a pipe nobody reads. A pipe
            // with a reader does open, and the fstat check below turns it away.
            if (failure == EEXIST)
                *error = shown(path) + " is already there (--overwrite replaces it)";
            else if (failure == ENXIO)
                *error = shown(path) + " is a pipe or a device, not a regular file";
            else
                *error = "cannot write " + shown(path) + ": " + reason(failure);
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = notRegular(shown(path), st.st_mode);
        return -1;
    }
    // Emptied only after the descriptor has proved to be a regular file. Append wins when both
    // flags are set, so the old content stays.
    if (replace && !append && ::ftruncate(fd, 0) != 0) {
        const int failure = errno;
        ::close(fd);
        if (error) *error = "cannot empty " + shown(path) + ": " + reason(failure);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const void* bytes, size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        // A write may take only part: if 6 of 10 bytes go, the next round starts at byte 6 with 4
        // left. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, but callers build their message from it, so a
            // full disk is given as the reason.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeFileWhole(const std::string& path, const std::vector<unsigned char>& bytes, bool replace,
                    std::string* error) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Kept in the target's own folder because a rename cannot cross file systems. For
    // `shots/a.png` the pattern is `shots/.a.png.partial-XXXXXX`, and mkstemp replaces the six X's
    // in this string with the name it created.
    std::string temporary = (dir / ("." + target.filename().string() + ".partial-XXXXXX")).string();
    auto fail = [&](const std::string& why, int failure) {
        if (error) *error = why + ": " + reason(failure);
        return false;
    };
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail("cannot write beside " + shown(path), errno);
    ::fchmod(fd, 0644);
    // Synced before the rename, so a crash should not leave the final name on a file whose data
    // never reached the disk.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, failure = errno;
    if (ok) {
        if (replace) {
            ok = ::rename(temporary.c_str(), path.c_str()) == 0;
        } else {
            ok = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(),
                             RENAME_NOREPLACE) == 0;
            // A file system that cannot rename without replacing: a new link fails on a file
            // that is there all the same.
            if (!ok && (errno == EINVAL || errno == ENOSYS))
                ok = ::link(temporary.c_str(), path.c_str()) == 0;
        }
        // Saved before the removal below, which can change errno.
        if (!ok) failure = errno;
    }
    // Needed on every path: it deletes a partial file after a failure and the second name after a
    // link. After a successful rename nothing is left under this name, and the failed unlink is
    // ignored.
    removeQuietly(temporary);
    if (!ok) {
        if (failure == EEXIST) {
            if (error) *error = shown(path) + " is already there (--overwrite replaces it)";
            return false;
        }
        return fail("cannot write " + shown(path), failure);
    }
    return true;
}

bool snapshotStore(const std::string& store, const std::string& copy, bool replace,
                   std::string& copied, std::string* error) {
    copied.clear();
    // Old copies must go first because copyFile refuses an existing target. lstat looks at a link
    // itself, so a link at the copy's path is refused rather than followed.
    if (replace) {
        // Only an old copy that is a file goes; anything else at its path stays and is refused.
        for (const char* part : {"", "-wal"}) {
            const std::string old = copy + part;
            struct stat st {};
            if (::lstat(old.c_str(), &st) != 0) continue;
            if (!S_ISREG(st.st_mode)) {
                if (error) *error = notRegular(shown(old), st.st_mode);
                return false;
            }
            if (::unlink(old.c_str()) != 0) {
                if (error) *error = "cannot remove the old copy " + shown(old) + ": " + reason(errno);
                return false;
            }
        }
    }
    // Only a save file is copied: a store in memory, a missing one (a first run) or a device at
    // the path leaves nothing to copy.
    struct stat st {};
    if (store == ":memory:" || ::stat(store.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    // The save is copied first, then its write-ahead log, which can hold changes not yet moved
    // into the save. A missing log is skipped, as there may be none.
    for (const char* part : {"", "-wal"}) {
        const std::string from = store + part;
        struct stat partStat {};
        if (::stat(from.c_str(), &partStat) != 0 || !S_ISREG(partStat.st_mode)) continue;
        if (!copyFile(from, copy + part, error)) {
            // The save's copy made a moment ago is no use without its log.
            if (*part != '\0') removeQuietly(copy);
            return false;
        }
    }
    // Set only once every part is copied, so a true result with `copied` empty means there was no
    // save to copy.
    copied = copy;
    return true;
}

void reportWriteFailure(const std::string& what) {
    // Only records and prints; the run goes on, and main turns an exit code of 0 into 1 after its
    // final save.
    gWriteFailed = true;
    std::fprintf(stderr, "curbside: %s\n", what.c_str());
    std::fflush(stderr);
}

bool writeFailed() {
    return gWriteFailed;
}

}  // namespace desktop
