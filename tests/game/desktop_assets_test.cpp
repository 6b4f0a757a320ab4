// Where the desktop program looks for its asset pack: beside itself once installed, the build
// tree's pack only for programs inside that tree, the environment over both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asset_location.h"

namespace fs = std::filesystem;
using desktop::assetFolderCandidates;
using desktop::AssetFolders;
using desktop::findAssetFolders;

namespace {

// The build tree these tests were built in (its pack is <build>/assets).
const fs::path kBuildTree = fs::path(CURBSIDE_ASSET_DIR).parent_path();

// Clears the two override variables for a test and puts them back after it.
class AssetLocation : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"CURBSIDE_ASSET_DIR", "CURBSIDE_ASSET_MANIFEST_DIR"}) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? v : "");
            unsetenv(name);
        }
        dir_ = fs::temp_directory_path() / ("curbside-assets-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override {
        const char* names[] = {"CURBSIDE_ASSET_DIR", "CURBSIDE_ASSET_MANIFEST_DIR"};
        for (int i = 0; i < 2; ++i) {
            if (saved_[i].empty()) {
                unsetenv(names[i]);
            } else {
                setenv(names[i], saved_[i].c_str(), 1);
            }
        }
        fs::remove_all(dir_);
    }
    // An installed layout under dir_/prefix: bin/ and share/curbside-kitchen/ with the font.
    std::string install() {
        fs::path data = dir_ / "prefix" / "share" / "curbside-kitchen";
        fs::create_directories(data / "assets");
        fs::create_directories(data / "manifest");
        fs::create_directories(dir_ / "prefix" / "bin");
        std::ofstream(data / "assets" / "ARLRDBD.TTF") << "font";
        return (dir_ / "prefix" / "bin").string() + "/";
    }
    static bool inBuildTree(const AssetFolders& f) {
        std::string tree = fs::weakly_canonical(kBuildTree).string();
        return fs::weakly_canonical(f.pack).string().rfind(tree, 0) == 0;
    }

    fs::path dir_;
    std::vector<std::string> saved_;
};

TEST_F(AssetLocation, AProgramOutsideTheBuildTreeNeverLooksInIt) {
    std::string bin = install();
    std::vector<AssetFolders> candidates = assetFolderCandidates(bin);
    ASSERT_FALSE(candidates.empty());
    for (const AssetFolders& c : candidates) EXPECT_FALSE(inBuildTree(c)) << c.pack;

    AssetFolders found = findAssetFolders(bin);
    EXPECT_EQ(fs::weakly_canonical(found.pack),
              fs::weakly_canonical(dir_ / "prefix/share/curbside-kitchen/assets"));
    EXPECT_EQ(fs::weakly_canonical(found.manifest),
              fs::weakly_canonical(dir_ / "prefix/share/curbside-kitchen/manifest"));
}

TEST_F(AssetLocation, AProgramInsideTheBuildTreeUsesTheBuildsPackFirst) {
    for (fs::path program : {kBuildTree / "hosts/desktop/", kBuildTree / "tests"}) {
        std::vector<AssetFolders> candidates = assetFolderCandidates(program.string());
        ASSERT_FALSE(candidates.empty());
        EXPECT_EQ(candidates.front().pack, CURBSIDE_ASSET_DIR) << program;
        EXPECT_EQ(candidates.front().manifest, CURBSIDE_ASSET_MANIFEST_DIR) << program;
    }
    // A folder whose name only starts like the build tree's is not inside it.
    std::vector<AssetFolders> beside = assetFolderCandidates(kBuildTree.string() + "-copy/bin");
    for (const AssetFolders& c : beside) EXPECT_NE(c.pack, CURBSIDE_ASSET_DIR);
}

TEST_F(AssetLocation, TheEnvironmentComesFirstButOnlyWhereItHoldsAPack) {
    std::string bin = install();
    setenv("CURBSIDE_ASSET_DIR", (dir_ / "elsewhere").c_str(), 1);
    std::vector<AssetFolders> candidates = assetFolderCandidates(bin);
    EXPECT_EQ(candidates.front().pack, (dir_ / "elsewhere").string());
    // The override holds no pack: the installed one beside the program is found instead.
    EXPECT_EQ(fs::weakly_canonical(findAssetFolders(bin).pack),
              fs::weakly_canonical(dir_ / "prefix/share/curbside-kitchen/assets"));

    fs::create_directories(dir_ / "elsewhere");
    std::ofstream(dir_ / "elsewhere" / "ARLRDBD.TTF") << "font";
    EXPECT_EQ(findAssetFolders(bin).pack, (dir_ / "elsewhere").string());
}

}  // namespace
