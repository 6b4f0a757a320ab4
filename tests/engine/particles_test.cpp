/*
 * Checks the plist reader and the particle systems built from plist files. One sample text is
 * parsed directly in the first test and written to a temporary asset folder for the others, where
 * systems are created by file name. Seeded runs then follow a system from emission to its own
 * removal, and files that cannot be used must give null.
 */
#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "scene/particle_system.h"
#include "services/file_system.h"
#include "services/plist.h"

using namespace stove;

namespace {
// Emission lasts 0.5 s and a particle lives 1.0 s give or take 0.2, so a system is finished after
// about 1.7 s at most. The note and flags entries are there for the parser test.
const char* kSmoke = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>20</integer>
    <key>duration</key><real>0.5</real>
    <key>particleLifespan</key><real>1.0</real>
    <key>particleLifespanVariance</key><real>0.2</real>
    <key>emitterType</key><real>0</real>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>20</real>
    <key>speed</key><real>100</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-50</real>
    <key>startColorRed</key><real>1</real>
    <key>startColorAlpha</key><real>1</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>startParticleSize</key><real>16</real>
    <key>finishParticleSize</key><real>4</real>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>box40.png</string>
    <!-- comments are fine -->
    <key>note</key><string>a &amp; b</string>
    <key>flags</key><array><true/><false/></array>
</dict>
</plist>)";

class ParticlesTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up declares box40.png, the picture that the sample names as its texture.
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("curbside-particles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Each stream is a temporary, so its file is flushed and closed when the statement ends,
        // before a test reads it.
        std::ofstream(dir / "Smoke.plist") << kSmoke;
        std::ofstream(dir / "Broken.plist") << "<plist><dict><key>maxParticles</key>";
        // Complete as a plist but without particle keys, unlike Broken.plist, which stops inside
        // an open dict.
        std::ofstream(dir / "Other.plist")
            << "<plist><dict><key>a</key><string>b</string></dict></plist>";
        setAssetRoot(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
}  // namespace

TEST(Plist, ReadsTheUsualValueTypesAndRejectsBrokenInput) {
    PlistValue v;
    std::string error;
    ASSERT_TRUE(parsePlist(kSmoke, v, error)) << error;
    EXPECT_EQ(v.number("maxParticles"), 20);
    EXPECT_EQ(v.string("note"), "a & b");
    ASSERT_EQ(v.find("flags")->array().size(), 2u);
    EXPECT_EQ(v.find("flags")->array()[0].asNumber(), 1.0);
    // In turn: no input, an unclosed plist, a key without a value, an integer that is not a number
    // and an unknown element.
    for (const char* bad : {"", "<plist>", "<plist><dict><key>x</key></dict></plist>",
                            "<plist><integer>abc</integer></plist>", "<plist><wat/></plist>"}) {
        PlistValue out;
        EXPECT_FALSE(parsePlist(bad, out, error)) << bad;
    }
}

TEST_F(ParticlesTest, EmitsDeterministicallyStopsAndRemovesItself) {
    auto run = [&](uint32_t seed) {
        h.seed(seed);
        ParticleSystem* p = ParticleSystem::create("Smoke.plist");
        // An ASSERT would not compile here, because it returns without a value and this lambda
        // returns a pair.
        EXPECT_NE(p, nullptr);
        p->setPosition(500, 300);
        p->setAutoRemoveOnFinish(true);
        scene->addChild(p);
        // Inside the 0.5 s of emission, and shorter than the shortest life of 0.8 s, so particles
        // are still alive to compare.
        h.advance(0.3f);
        std::vector<Vec2> at;
        for (int i = 0; i < p->getParticleCount(); ++i)
            at.push_back(p->getParticles()[static_cast<size_t>(i)].position);
        return std::make_pair(p, at);
    };
    auto [first, a] = run(7);
    EXPECT_EQ(first->getConfig().blend, BlendFunc::additive());
    EXPECT_GT(a.size(), 3u);
    EXPECT_TRUE(first->isActive());
    for (const Vec2& v : a) EXPECT_GT(v.y, 0.0f) << "emitted upwards";
    first->removeFromParent();
    auto [second, b] = run(7);
    EXPECT_EQ(a, b) << "same seed, same particles";

    // The duration ends emission; the live particles play out; then the node removes itself.
    h.advance(0.3f);
    // The run has now lasted 0.3 + 0.3 = 0.6 s, past the 0.5 s duration.
    EXPECT_FALSE(second->isActive());
    h.advance(1.5f);
    // Looked up by type, because second points to a freed node by now.
    EXPECT_EQ(h.find<ParticleSystem>(), nullptr);
}

TEST_F(ParticlesTest, MissingOrForeignFilesGiveNoSystem) {
    h.clearLog();
    EXPECT_EQ(ParticleSystem::create("Nope.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("Broken.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("Other.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("../Smoke.plist"), nullptr) << "names stay under the root";
    EXPECT_TRUE(h.logged("not a particle file"));
    EXPECT_TRUE(h.logged("is not a plist"));

    ParticleSystem* p = ParticleSystem::create("Smoke.plist");
    scene->addChild(p);
    h.advance(0.2f);
    // Stopping ends emission but keeps the live particles, so their count may fall and must not
    // rise. The reset further down clears them and makes the system active again.
    p->stopSystem();
    int live = p->getParticleCount();
    h.step();
    EXPECT_LE(p->getParticleCount(), live);
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_TRUE(p->isActive());
}
