// The engine's services installed from one description and taken down in one call: what the
// description names is installed, every field left at zero is the default, and taking them down
// keeps what the scenes write on their way out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "runtime/director.h"
#include "runtime/services_desc.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "services/audio.h"
#include "services/key_value_store.h"
#include "services/platform.h"

using namespace stove;

namespace {

class NotedPlatform : public Platform {
public:
    explicit NotedPlatform(std::vector<std::string>& urls) : urls_(urls) {}
    void openUrl(const std::string& url) override { urls_.push_back(url); }

private:
    std::vector<std::string>& urls_;
};

class StoppedClock : public WallClock {
public:
    std::time_t now() const override { return 1767268800; }
};

// A scene that writes to the store as it leaves, as the game's screens do.
class SavingScene : public Scene {
public:
    static SavingScene* create() { return stove::create<SavingScene>(); }
    void onExit() override {
        store().setInt("left", 1);
        Scene::onExit();
    }
};

class ServicesDescTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "curbside-desc-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir_ = buf.data();
    }
    void TearDown() override {
        uninstallServices();
        store().open(":memory:");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

}  // namespace

TEST_F(ServicesDescTest, WhatItNamesIsInstalledAndTakenDownScenesFirst) {
    std::vector<std::string> urls, lines;
    auto audio = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* sounds = audio.get();
    ServicesDesc desc;
    desc.audio = std::move(audio);
    desc.platform = std::make_unique<NotedPlatform>(urls);
    desc.wallClock = std::make_unique<StoppedClock>();
    desc.logSink = [&](const std::string& line) { lines.push_back(line); };
    desc.storePath = dir_ + "/save.db";
    desc.seed = 7;
    desc.frameWidth = 1386;
    desc.frameHeight = 640;
    ASSERT_TRUE(installServices(std::move(desc)));

    EXPECT_EQ(director().getFrameSize().width, 1386.0f);
    EXPECT_EQ(&stove::audio().backend(), sounds);
    platform().openUrl("https://example.com/privacy");
    EXPECT_EQ(urls, std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_EQ(wallClock().now(), 1767268800);
    log("on the sink");
    EXPECT_EQ(lines, std::vector<std::string>{"on the sink"});
    Random seven;
    seven.seed(7);
    EXPECT_EQ(stove::random().uniformInt(1, 1000000), seven.uniformInt(1, 1000000));
    // Left at zero: the headless loader with no manifest knows no picture.
    EXPECT_EQ(Sprite::create("MS_BG.png"), nullptr);

    director().runWithScene(SavingScene::create());
    director().tick(1.0f / 60);
    const size_t caught = lines.size();
    uninstallServices();

    // The defaults are back: nothing reaches the platform, the sink or the clock given.
    platform().openUrl("https://example.com/other");
    EXPECT_EQ(urls.size(), 1u);
    log("on stderr");
    EXPECT_EQ(lines.size(), caught);
    EXPECT_NE(wallClock().now(), 1767268800);
    // The scene left before the store was closed, so what it wrote is in the file.
    ASSERT_TRUE(store().open(dir_ + "/save.db"));
    EXPECT_EQ(store().getInt("left"), 1);
}

TEST_F(ServicesDescTest, AnEmptyDescriptionPutsTheDefaultsBackOverAnEarlierInstall) {
    ServicesDesc first;
    first.frameWidth = 1386;
    first.frameHeight = 720;
    first.storePath = dir_ + "/save.db";
    first.undrawn = true;
    first.manifestDir = CURBSIDE_ASSET_MANIFEST_DIR;
    ASSERT_TRUE(installServices(std::move(first)));
    EXPECT_FALSE(director().isDrawing());
    EXPECT_NE(Sprite::create("MS_BG.png"), nullptr) << "the manifest's pictures are known";
    store().setInt("kept", 3);

    ASSERT_TRUE(installServices({}));
    EXPECT_EQ(director().getFrameSize().width, 1136.0f);
    EXPECT_EQ(director().getFrameSize().height, 640.0f);
    EXPECT_TRUE(director().isDrawing());
    EXPECT_EQ(Sprite::create("MS_BG.png"), nullptr);
    // The store in memory, and the file given before flushed on the way.
    EXPECT_EQ(store().getInt("kept", -1), -1);
    ASSERT_TRUE(store().open(dir_ + "/save.db"));
    EXPECT_EQ(store().getInt("kept"), 3);
}
