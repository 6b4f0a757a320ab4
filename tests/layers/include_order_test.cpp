// The tree's includes follow layers.txt, and the check itself catches what it is there for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "include_rules.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line per violation, each ending in a newline, so a clean tree gives the empty string and the
// expected texts below end in \n.
std::string listed(const std::vector<layers::Violation>& violations) {
    std::string out;
    for (const layers::Violation& v : violations) out += layers::describe(v) + "\n";
    return out;
}

// A small tree of its own: a layers file and a few sources.
class LayersTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests of this fixture that run at the same
        // time in separate processes don't write into each other's tree.
        root_ = fs::temp_directory_path() /
                ("curbside-layers-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files here, and checkTree() would report
        // them as part of this tree.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The order matters, because a line may only name folders above it. The kitchen and the
        // floor both see the playarea but not each other, and app/Game.h is the one file a host
        // gets from the entry.
        write("layers.txt",
              "engine/core\n"
              "engine/sdl engine SDL\n"
              "playarea engine\n"
              "kitchen playarea engine\n"
              "floor playarea engine\n"
              "app kitchen floor playarea engine\n"
              "entry app/Game.h\n"
              "hosts/desktop entry engine SDL\n");
        // These sources break no rule, so whatever a test overwrites is the only source of
        // violations. "core/math.h" is found through the engine include root, as
        // engine/core/math.h.
        write("engine/core/math.h", "#pragma once\n");
        write("playarea/Seam.h", "#pragma once\n#include \"core/math.h\"\n");
        write("kitchen/Pan.h", "#pragma once\n#include \"playarea/Seam.h\"\n");
        write("floor/Panel.cpp", "#include \"playarea/Seam.h\"\n");
        write("app/Game.h", "#pragma once\n#include \"core/math.h\"\n");
        write("app/Game.cpp", "#include \"app/Game.h\"\n#include \"kitchen/Pan.h\"\n");
        write("hosts/desktop/main.cpp", "#include <SDL.h>\n#include \"app/Game.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // check() reads it. An existing file is replaced.
        std::ofstream(root_ / path) << text;
    }
    std::vector<layers::Violation> check() {
        layers::Layers l = layers::parseLayers(readFile(root_ / "layers.txt"));
        // The message is only evaluated when the expectation fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(l.errors.empty()) << l.errors.front();
        return layers::checkTree(root_.string(), l);
    }

    fs::path root_;
};

}  // namespace

TEST(IncludeOrder, EveryIncludeOfTheTreeFollowsTheLayers) {
    layers::Layers l = layers::parseLayers(readFile(fs::path(CURBSIDE_SOURCE_DIR) / "layers.txt"));
    // An unreadable layers.txt reads as empty text and gives no layers. Stopping here reports that
    // once instead of one violation for each source.
    ASSERT_FALSE(l.layers.empty());
    for (const std::string& e : l.errors) ADD_FAILURE() << "layers.txt " << e;
    std::vector<layers::Violation> v = layers::checkTree(CURBSIDE_SOURCE_DIR, l);
    EXPECT_TRUE(v.empty()) << listed(v);
}

TEST_F(LayersTree, AllowedIncludesPass) {
    EXPECT_EQ(listed(check()), "");
}

// Each case puts one wrong file into the valid tree, checks the whole tree and then undoes the
// change, so the cases don't depend on their order.
TEST_F(LayersTree, EachWrongIncludeIsNamedWithItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // Across the seam: the floor may not see the kitchen.
        {"floor/Panel.cpp", "#include \"playarea/Seam.h\"\n#include \"kitchen/Pan.h\"\n",
         "floor/Panel.cpp:2: includes kitchen/Pan.h (kitchen), which floor may not use\n"},
        // Upwards.
        {"kitchen/Pan.h", "#pragma once\n#include \"app/Game.h\"\n",
         "kitchen/Pan.h:2: includes app/Game.h (app), which kitchen may not use\n"},
        // A host past the entry.
        {"hosts/desktop/main.cpp", "#include \"app/Game.h\"\n#include \"kitchen/Pan.h\"\n",
         "hosts/desktop/main.cpp:2: includes kitchen/Pan.h (kitchen), which hosts/desktop may not "
         "use\n"},
        // An entry header leaning on the game behind it.
        {"app/Game.h", "#pragma once\n#include \"kitchen/Pan.h\"\n",
         "app/Game.h:2: includes kitchen/Pan.h (kitchen), which app/Game.h may not use\n"},
        // SDL in game code, in either spelling.
        {"kitchen/Fry.cpp", "#include <SDL2/SDL_timer.h>\n",
         "kitchen/Fry.cpp:1: includes SDL, which kitchen may not use\n"},
        // An include that names nothing.
        {"floor/Bubble.cpp", "\n#include \"floor/Missing.h\"\n",
         "floor/Bubble.cpp:2: includes \"floor/Missing.h\", which is no file of the tree\n"},
        // A file in a folder the layers do not know.
        {"menus/Shop.cpp", "\n", "menus/Shop.cpp:0: is in no folder of the layers file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = fs::exists(root_ / c.file) ? readFile(root_ / c.file) : "";
        write(c.file, c.text);
        // The full listing is compared, so a second, unexpected violation fails the case as well
        // as a missing one.
        EXPECT_EQ(listed(check()), c.expected);
        // Empty stands for a file that did not exist, which works because every file SetUp()
        // writes has some text. Folders made for a case, such as menus, may stay: only regular
        // files are checked.
        if (before.empty())
            fs::remove(root_ / c.file);
        else
            write(c.file, before);
    }
}

TEST_F(LayersTree, BuildTreesAreLeftOutWhateverTheirName) {
    // What CMake leaves in a binary folder: a compiler probe and generated sources, in no folder
    // of the layers file and including what no layer may.
    const char* probe = "#include \"kitchen/Pan.h\"\n";
    for (const char* folder : {"b", "out/debug", "build-asan"}) {
        SCOPED_TRACE(folder);
        write(std::string(folder) + "/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=..\n");
        write(std::string(folder) + "/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp",
              probe);
        EXPECT_EQ(listed(check()), "");
        fs::remove_all(root_ / folder);
    }
    // A folder of sources without a cache is checked like any other.
    write("b/Probe.cpp", probe);
    EXPECT_EQ(listed(check()), "b/Probe.cpp:0: is in no folder of the layers file\n");
}

TEST(IncludeOrder, ALayersFileWithACycleOrAnUnknownFolderIsRejected) {
    layers::Layers l = layers::parseLayers(
        "engine/core\n"
        "kitchen floor engine\n"
        "floor kitchen engine\n"
        "menus entry\n");
    ASSERT_EQ(l.errors.size(), 2u);
    EXPECT_EQ(l.errors[0], "line 2: kitchen names floor, which is not on a line above it");
    EXPECT_EQ(l.errors[1], "line 4: menus names the entry before its line");
}
