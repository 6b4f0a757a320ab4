// The desktop host's rules for the files it reads and writes besides the save: how messages
// quote outside text, which output paths a run refuses, and writes that land whole or not at all.
// The host run end to end against hostile paths is host_files_test.sh.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output_files.h"

namespace fs = std::filesystem;
using desktop::HostOptions;

namespace {

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// checks that the file exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the code under test sees the full text.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Gives each test an empty folder of its own. The process id in the name keeps test processes
// running at the same time out of each other's files.
class OutputFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("curbside_output_" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left a folder under the same process id, and
        // its files would show up in files().
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    // Nothing but the named files in the folder (no temporary left behind).
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        // Directory iteration has no fixed order, so the names are sorted before a test compares
        // them with a list.
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
};

// Text is cut after 200 source bytes and the full byte count is appended. The final check has 201
// escape bytes: the first 200 become four characters each, so the suffix starts at 200 * 4 = 800.
TEST(DesktopQuoting, ControlBytesAreEscapedAndLongTextIsCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string longLine(300, 'x');
    // The text with a zero byte is built with an explicit length, since a plain literal would end
    // at the zero. The 200 and 300 byte rows sit on either side of the cut: exactly 200 is shown
    // whole.
    const Case cases[] = {
        {"at 3 tap 10 20", "at 3 tap 10 20"},
        {"\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
        {"\x1b[2J\r\n\t", "\\x1b[2J\\x0d\\x0a\\x09"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x9b", "\\x7f\\x9b"},
        // A backslash is doubled, so an escape in the text cannot pass for one of ours.
        {"\\x1b", "\\\\x1b"},
        {std::string(200, 'y'), std::string(200, 'y')},
        {longLine, std::string(200, 'x') + "... (300 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::quoted(c.text), c.shown) << c.shown;
    // Escapes never count against the cut: 200 bytes of text, whatever they become.
    EXPECT_EQ(desktop::quoted(std::string(201, '\x1b')).rfind("... (201 bytes)"), 800u);
}

TEST_F(OutputFilesTest, OutputsAreRefusedWhenTheyAreTheSaveOrOneAnotherOrAlreadyThere) {
    const std::string save = at("save.db");
    writeText(save, "a save");
    writeText(at("old.png"), "an old picture");
    writeText(at("analytics.log"), "earlier events\n");
    // A hard link is a second name for the same file, so comparing path text alone would not
    // reveal that twin.db is the save.
    ASSERT_EQ(::link(save.c_str(), at("twin.db").c_str()), 0);
    struct Case {
        const char* name;
        std::string record, screenshot, analytics;
        bool overwrite;
        const char* problem;  // a piece of the message, or "" for none
    };
    // The refusals for sharing a file hold even with overwrite set, as does the one for a folder.
    // Neither save.db-shm nor bug.txt.db exists on disk here, so those clashes must be found from
    // the names.
    const Case cases[] = {
        {"nothing asked for", "", "", "", false, ""},
        {"the analytics log beside the save is appended to", "", at("new.png"), "", false, ""},
        {"a hard link to the save", "", at("twin.db"), "", true, "same file"},
        {"the save's shared memory", "", save + "-shm", "", true, "same file"},
        {"the recording's copy is the screenshot", at("bug.txt"), at("bug.txt.db"), "", false,
         "same file"},
        {"the analytics log is the recording", at("bug.txt"), "", at("bug.txt"), false,
         "same file"},
        {"a picture already there", "", at("old.png"), "", false, "--overwrite"},
        {"a picture replaced when told to", "", at("old.png"), "", true, ""},
        {"a folder", "", dir_.string(), "", true, "a folder"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        o.storePath = save;
        o.recordPath = c.record;
        o.screenshotPath = c.screenshot;
        o.analyticsLog = c.analytics;
        o.overwrite = c.overwrite;
        // The check takes the log path already resolved: the one asked for, or else the existing
        // analytics.log beside the save.
        const std::string analytics = c.analytics.empty() ? at("analytics.log") : c.analytics;
        const std::string why = desktop::outputFilesProblem(o, save, analytics);
        // An empty piece is found in any string, so a case that expects no problem has to compare
        // the whole message instead.
        if (*c.problem == '\0')
            EXPECT_EQ(why, "") << c.name;
        else
            EXPECT_NE(why.find(c.problem), std::string::npos) << c.name << ": " << why;
    }
    EXPECT_EQ(readAll(save), "a save");
}

TEST_F(OutputFilesTest, AWholeFileReplacesAnOldOneOnlyWhenToldTo) {
    const std::string path = at("shot.png");
    const std::vector<unsigned char> picture = {'n', 'e', 'w'};
    std::string why;
    ASSERT_TRUE(desktop::writeFileWhole(path, picture, false, &why)) << why;
    EXPECT_EQ(readAll(path), "new");

    writeText(path, "old");
    EXPECT_FALSE(desktop::writeFileWhole(path, picture, false, &why));
    EXPECT_NE(why.find("--overwrite"), std::string::npos) << why;
    EXPECT_EQ(readAll(path), "old");
    // Neither the successful write nor the refused one may leave a second file in the folder.
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});

    ASSERT_TRUE(desktop::writeFileWhole(path, picture, true, &why)) << why;
    EXPECT_EQ(readAll(path), "new");
    // The parent folder does not exist. Permission to overwrite does not help, and the folder is
    // not created, as the listing below confirms.
    EXPECT_FALSE(desktop::writeFileWhole(at("missing/shot.png"), picture, true, &why));
    EXPECT_EQ(files(), std::vector<std::string>{"shot.png"});
}

TEST_F(OutputFilesTest, AFileIsReadWholeUpToItsLimitAndOnlyWhenRegular) {
    writeText(at("ten.txt"), "0123456789");
    std::string text, why;
    EXPECT_TRUE(desktop::readRegularFile(at("ten.txt"), 10, text, &why)) << why;
    EXPECT_EQ(text, "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. The text still
    // holds the digits from the call before, so finding it empty shows that a failed read clears
    // it.
    EXPECT_FALSE(desktop::readRegularFile(at("ten.txt"), 9, text, &why));
    EXPECT_EQ(text, "");
    EXPECT_NE(why.find("larger"), std::string::npos) << why;

    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(desktop::readRegularFile(at("pipe"), 10, text, &why));
    EXPECT_NE(why.find("a pipe"), std::string::npos) << why;
    EXPECT_FALSE(desktop::readRegularFile(dir_.string(), 10, text, &why));
    EXPECT_NE(why.find("a folder"), std::string::npos) << why;
    EXPECT_FALSE(desktop::readRegularFile(at("nothing.txt"), 10, text, &why));
}

TEST_F(OutputFilesTest, TheRecordingsCopyOfTheSaveNeverReplacesAFileUnlessToldTo) {
    const std::string save = at("save.db"), copy = at("bug.txt.db");
    writeText(save, "the save");
    writeText(save + "-wal", "its log");
    writeText(copy, "an old copy");
    std::string copied, why;
    // The refusal must leave the output name empty, so a caller can tell that no copy was made.
    EXPECT_FALSE(desktop::snapshotStore(save, copy, false, copied, &why));
    EXPECT_EQ(readAll(copy), "an old copy") << "a copy the run did not make is left alone";
    EXPECT_EQ(copied, "");

    ASSERT_TRUE(desktop::snapshotStore(save, copy, true, copied, &why)) << why;
    EXPECT_EQ(copied, copy);
    EXPECT_EQ(readAll(copy), "the save");
    // The save's log travels with it, renamed after the copy: save.db-wal becomes bug.txt.db-wal.
    EXPECT_EQ(readAll(copy + "-wal"), "its log");

    // A first run: nothing to copy, and the old copy (and its log) go when told to.
    fs::remove(save);
    fs::remove(save + "-wal");
    // A missing save counts as success, and the empty name tells it apart from a copy that was
    // made.
    ASSERT_TRUE(desktop::snapshotStore(save, copy, true, copied, &why)) << why;
    EXPECT_EQ(copied, "");
    // An empty folder shows that both bug.txt.db and bug.txt.db-wal from the earlier copy are
    // gone.
    EXPECT_EQ(files(), std::vector<std::string>{});
}

}  // namespace
