// Every asset the game names is in the manifest, and the generated pack holds every manifest
// entry: pictures at their manifest size, real MP3 sounds, particle plists whose texture is in
// the pack, and the TrueType font.
//
// Names in the code are the string literals of the game's source folders that end in .png,
// .plist, .mp3, .wav, .TTF or .ttf. A literal with printf conversions ("Character%d_Sad.png")
// is a pattern: %d (and its width forms such as %02d) matches a number, %s any text, and the
// pattern passes when at least one manifest name matches it. A literal that is only an
// extension (".png", built onto a name elsewhere) names nothing and is skipped.
#include <gtest/gtest.h>

#include "services/asset_manifest.h"
#include "services/plist.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using stove::AssetEntry;

std::vector<AssetEntry> loadManifest(const fs::path& dir) {
    stove::AssetManifest manifest;
    EXPECT_TRUE(manifest.loadFolder(dir.string())) << dir;
    return manifest.entries();
}

std::string argument(const AssetEntry& e, const std::string& key) {
    for (const auto& kv : e.arguments)
        if (kv.rfind(key + "=", 0) == 0) return kv.substr(key.size() + 1);
    return "";
}

bool hasAssetExtension(const std::string& s) {
    static const char* exts[] = {".png", ".plist", ".mp3", ".wav", ".TTF", ".ttf"};
    for (const char* ext : exts) {
        std::string e(ext);
        if (s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

// String literals of a C++ source that look like asset file names. Raw strings and literals
// split across lines are not used for asset names in this code base.
std::vector<std::string> assetLiterals(const std::string& source) {
    std::vector<std::string> out;
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal);
         it != std::sregex_iterator(); ++it) {
        std::string s = (*it)[1].str();
        if (hasAssetExtension(s) && s.find('/') == std::string::npos) out.push_back(s);
    }
    return out;
}

bool isBareExtension(const std::string& s) {
    return !s.empty() && s[0] == '.' && s.find('.', 1) == std::string::npos;
}

// The regex a name pattern stands for; plain names match only themselves.
std::regex namePattern(const std::string& literal) {
    std::string rx;
    for (size_t i = 0; i < literal.size(); ++i) {
        char c = literal[i];
        if (c == '%' && i + 1 < literal.size()) {
            size_t j = i + 1;
            while (j < literal.size() &&
                   (std::isdigit(static_cast<unsigned char>(literal[j])) || literal[j] == '-'))
                ++j;
            if (j < literal.size() &&
                (literal[j] == 'd' || literal[j] == 'i' || literal[j] == 'u')) {
                rx += "[0-9]+";
                i = j;
                continue;
            }
            if (j < literal.size() && literal[j] == 's') {
                rx += ".*";
                i = j;
                continue;
            }
            if (literal[j] == '%') {
                rx += "%";
                i = j;
                continue;
            }
        }
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) rx += '\\';
        rx += c;
    }
    return std::regex(rx);
}

bool manifestHas(const std::set<std::string>& names, const std::string& literal) {
    if (literal.find('%') == std::string::npos) return names.count(literal) > 0;
    std::regex rx = namePattern(literal);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return std::regex_match(n, rx); });
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

uint32_t bigEndian32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

const fs::path kManifestDir = CURBSIDE_ASSET_MANIFEST_DIR;
const fs::path kPackDir = CURBSIDE_ASSET_DIR;
const fs::path kSourceDir = CURBSIDE_SOURCE_DIR;

std::set<std::string> manifestNames() {
    std::set<std::string> names;
    for (const auto& e : loadManifest(kManifestDir)) names.insert(e.name);
    return names;
}

}  // namespace

TEST(AssetNames, LiteralsAndPatternsAreMatchedAgainstTheManifest) {
    const std::string source = R"src(
    auto a = ZimoSprite::create("T1_BG.png");
    snprintf(buf, sizeof buf, "Character%d_Angry.png", index + 1);
    snprintf(buf, sizeof buf, "T2_Pizza_OvenDoor_%d_%d.png", oven, 2);
    playSound("Tap Button SFX.mp3");
    const char* s = "say \"hi\"";  std::string ext = ".png";
    auto p = ParticleSystem::create("PartiSteam.plist"); // "not an asset"
  )src";
    auto found = assetLiterals(source);
    EXPECT_EQ(found, (std::vector<std::string>{"T1_BG.png", "Character%d_Angry.png",
                                               "T2_Pizza_OvenDoor_%d_%d.png", "Tap Button SFX.mp3",
                                               ".png", "PartiSteam.plist"}));

    const std::set<std::string> names = {"T1_BG.png", "Character3_Angry.png",
                                         "T2_Pizza_OvenDoor_1_2.png"};
    struct Case {
        const char* literal;
        bool known;
    } cases[] = {
        {"T1_BG.png", true},
        {"T1_BG.PNG", false},
        {"Character%d_Angry.png", true},
        {"Character%d_Happy.png", false},
        {"Character%02d_Angry.png", true},
        {"T2_Pizza_OvenDoor_%d_%d.png", true},
        {"T2_Pizza_OvenDoor_%d.png", false},
        {"%s_Angry.png", true},
        {"T1.BG.png", false},  // the dot is not a wildcard
    };
    for (const auto& c : cases) EXPECT_EQ(manifestHas(names, c.literal), c.known) << c.literal;
}

TEST(AssetNames, EveryNameInTheGameCodeIsInTheManifest) {
    const auto names = manifestNames();
    ASSERT_FALSE(names.empty());
    size_t checked = 0;
    for (const char* folder : {"app", "state", "content", "kitchen", "floor", "menus", "hosts"}) {
        fs::path dir = kSourceDir / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            auto ext = f.path().extension();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inc") continue;
            for (const auto& literal : assetLiterals(readFile(f.path()))) {
                if (isBareExtension(literal)) continue;
                ++checked;
                EXPECT_TRUE(manifestHas(names, literal))
                    << fs::relative(f.path(), kSourceDir).string() << " names \"" << literal
                    << "\", which is not in assets/manifest";
            }
        }
    }
    std::cout << "[ checked " << checked << " asset names in the game code ]\n";
}

TEST(AssetManifest, OverlayFamiliesShareTheirStationsSize) {
    // Overlay layers are stacked at (0, 0) on their station, so a family has one size.
    std::map<std::string, std::pair<float, float>> familySize;
    size_t layers = 0;
    for (const auto& e : loadManifest(kManifestDir)) {
        if (e.kind == "image") {
            EXPECT_TRUE(e.size.width > 0 && e.size.height > 0) << e.name;
        }
        if (e.recipe != "layer") continue;
        ++layers;
        auto [it, fresh] =
            familySize.emplace(argument(e, "set"), std::make_pair(e.size.width, e.size.height));
        EXPECT_EQ(it->second, std::make_pair(e.size.width, e.size.height))
            << e.name << " differs from its family";
    }
    EXPECT_GT(layers, 0u);
}

TEST(AssetPack, HoldsEveryManifestEntryInItsRealFormat) {
    const auto entries = loadManifest(kManifestDir);
    const auto names = manifestNames();
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        fs::path file = kPackDir / e.name;
        ASSERT_TRUE(fs::exists(file)) << e.name << " is missing from the pack in " << kPackDir;
        const std::string bytes = readFile(file);
        if (e.kind == "image") {
            ASSERT_GE(bytes.size(), 24u) << e.name;
            EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << e.name;
            // At its size, or at the fewer pixels its entry asks for.
            uint32_t w = uint32_t(e.size.width), h = uint32_t(e.size.height);
            if (const std::string px = argument(e, "pixels"); !px.empty()) {
                ASSERT_EQ(std::sscanf(px.c_str(), "%ux%u", &w, &h), 2) << e.name;
            }
            EXPECT_EQ(bigEndian32(bytes, 16), w) << e.name << " width";
            EXPECT_EQ(bigEndian32(bytes, 20), h) << e.name << " height";
        } else if (e.kind == "sound") {
            ASSERT_GE(bytes.size(), 1000u) << e.name << " is too short to be a sound";
            bool id3 = bytes.compare(0, 3, "ID3") == 0;
            bool frame = uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || frame) << e.name << " is not an MP3";
        } else if (e.kind == "particle") {
            stove::PlistValue plist;
            std::string error;
            ASSERT_TRUE(stove::parsePlist(bytes, plist, error)) << e.name << ": " << error;
            std::string texture = plist.string("textureFileName");
            EXPECT_TRUE(names.count(texture))
                << e.name << " uses the texture \"" << texture << "\", which the pack lacks";
            EXPECT_GT(plist.number("maxParticles"), 0) << e.name;
            EXPECT_GT(plist.number("particleLifespan"), 0) << e.name;
        } else if (e.kind == "font") {
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\0", 4))
                << e.name << " is not a TrueType font";
        }
    }
}
