// The manifest's lines as the picture loaders read them, and the folder it is read from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/asset_manifest.h"
#include "services/file_system.h"

using namespace stove;

// Parses a manifest from a string literal, then from a temporary folder, and checks what lookups
// by name give back. A line supplies kind, name, width, height and recipe, and words after the
// recipe become arguments. Lines that lack a field or repeat a name add no entry, so each expected
// count is of distinct, well-formed names.
TEST(AssetManifest, ReadsFieldsQuotedNamesAndSkipsBadOrRepeatedLines) {
    AssetManifest m;
    m.parse(
        "# a comment line\n"
        "image  Pan.png   420 320  station truck=1 part=raw   # trailing comment\n"
        "sound  \"Tap Button SFX.mp3\" 0 0 sound\r\n"
        "\n"
        "image  Short.png 10 10\n"           // no recipe
        "image  Wide.png ten 10 station\n"   // a size that is no number
        "image  Pan.png 1 1 other\n"         // listed twice: the first stands
        "font   ARLRDBD.TTF 0 0 font package=fonts-comfortaa",
        "test.txt");
    // Eight lines go in: the comment, the blank, Short.png, Wide.png and the second Pan.png add
    // nothing, which leaves three.
    ASSERT_EQ(m.size(), 3u);
    const AssetEntry* pan = m.find("Pan.png");
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->kind, "image");
    EXPECT_FLOAT_EQ(pan->size.width, 420);
    EXPECT_FLOAT_EQ(pan->size.height, 320);
    EXPECT_EQ(pan->recipe, "station");
    EXPECT_EQ(pan->arguments, (std::vector<std::string>{"truck=1", "part=raw"}));
    const AssetEntry* tap = m.find("Tap Button SFX.mp3");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->recipe, "sound");
    EXPECT_TRUE(tap->arguments.empty());
    EXPECT_EQ(m.find("Short.png"), nullptr);
    EXPECT_EQ(m.find("Wide.png"), nullptr);
    ASSERT_NE(m.find("ARLRDBD.TTF"), nullptr);  // the last line needs no newline
    EXPECT_EQ(m.find("ARLRDBD.TTF")->arguments, std::vector<std::string>{"package=fonts-comfortaa"});
}

// The files are written b before a, so creation order cannot explain "first" winning for Same.png.
TEST(AssetManifest, ReadsEveryTextFileOfItsFolderInNameOrderAndFailsOnAMissingOne) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs out of each other's folder, and remove_all clears
    // leftovers under a reused id.
    const fs::path dir = fs::temp_directory_path() / ("curbside_manifest_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "b.txt") << "image Same.png 2 2 second\n";
    std::ofstream(dir / "a.txt") << "image Same.png 1 1 first\nimage Other.png 3 3 x\n";
    std::ofstream(dir / "notes.md") << "image Skipped.png 1 1 x\n";
    AssetManifest m;
    EXPECT_TRUE(m.loadFolder(dir.string()));
    // Same.png counts once across both files, and Other.png is the second entry.
    EXPECT_EQ(m.size(), 2u);
    ASSERT_NE(m.find("Same.png"), nullptr);
    EXPECT_EQ(m.find("Same.png")->recipe, "first");
    EXPECT_EQ(m.find("Skipped.png"), nullptr);

    std::string text;
    EXPECT_TRUE(readWholeFile((dir / "b.txt").string(), text));
    EXPECT_EQ(text, "image Same.png 2 2 second\n");
    EXPECT_FALSE(readWholeFile((dir / "none.txt").string(), text));
    // Besides tidying up, this makes the path missing for the last check.
    fs::remove_all(dir);
    AssetManifest gone;
    EXPECT_FALSE(gone.loadFolder(dir.string()));
}
