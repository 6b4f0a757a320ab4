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

#include <algorithm>
#include <cstdint>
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

struct ManifestEntry {
  std::string kind, name, recipe, where;
  int width = 0, height = 0;
  std::map<std::string, std::string> args;
};

// Splits a manifest line into fields; a field in double quotes may hold spaces.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string field;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      field = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? line.size() : end + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) field += line[i++];
    }
    out.push_back(field);
  }
  return out;
}

std::vector<ManifestEntry> loadManifest(const fs::path& dir) {
  std::vector<ManifestEntry> entries;
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(dir))
    if (f.path().extension() == ".txt") files.push_back(f.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
      auto fields = splitFields(line);
      if (fields.empty()) continue;
      std::string where = path.filename().string() + ":" + std::to_string(lineNo);
      EXPECT_GE(fields.size(), 5u) << where << ": " << line;
      if (fields.size() < 5) continue;
      ManifestEntry e;
      e.kind = fields[0];
      e.name = fields[1];
      e.recipe = fields[4];
      e.where = where;
      e.width = std::stoi(fields[2]);
      e.height = std::stoi(fields[3]);
      for (size_t k = 5; k < fields.size(); ++k) {
        auto eq = fields[k].find('=');
        if (eq != std::string::npos) e.args[fields[k].substr(0, eq)] = fields[k].substr(eq + 1);
      }
      entries.push_back(e);
    }
  }
  return entries;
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
  for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it) {
    std::string s = (*it)[1].str();
    if (hasAssetExtension(s) && s.find('/') == std::string::npos) out.push_back(s);
  }
  return out;
}

bool isBareExtension(const std::string& s) { return !s.empty() && s[0] == '.' && s.find('.', 1) == std::string::npos; }

// The regex a name pattern stands for; plain names match only themselves.
std::regex namePattern(const std::string& literal) {
  std::string rx;
  for (size_t i = 0; i < literal.size(); ++i) {
    char c = literal[i];
    if (c == '%' && i + 1 < literal.size()) {
      size_t j = i + 1;
      while (j < literal.size() && (std::isdigit(static_cast<unsigned char>(literal[j])) || literal[j] == '-')) ++j;
      if (j < literal.size() && (literal[j] == 'd' || literal[j] == 'i' || literal[j] == 'u')) {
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
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return std::regex_match(n, rx); });
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

uint32_t bigEndian32(const std::string& b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
         uint32_t(uint8_t(b[at + 3]));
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
  EXPECT_EQ(found, (std::vector<std::string>{"T1_BG.png", "Character%d_Angry.png", "T2_Pizza_OvenDoor_%d_%d.png",
                                             "Tap Button SFX.mp3", ".png", "PartiSteam.plist"}));

  const std::set<std::string> names = {"T1_BG.png", "Character3_Angry.png", "T2_Pizza_OvenDoor_1_2.png"};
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
            << fs::relative(f.path(), kSourceDir).string() << " names \"" << literal << "\", which is not in assets/manifest";
      }
    }
  }
  std::cout << "[ checked " << checked << " asset names in the game code ]\n";
}

TEST(AssetManifest, EntriesAreWellFormedAndUnique) {
  std::map<std::string, std::string> seen;
  for (const auto& e : loadManifest(kManifestDir)) {
    EXPECT_TRUE(e.kind == "image" || e.kind == "particle" || e.kind == "sound" || e.kind == "font") << e.where;
    if (e.kind == "image") {
      EXPECT_TRUE(e.width > 0 && e.height > 0) << e.where << " " << e.name;
    }
    auto [it, fresh] = seen.emplace(e.name, e.where);
    EXPECT_TRUE(fresh) << e.name << " is listed at " << it->second << " and at " << e.where;
  }
  // Overlay layers are stacked at (0, 0) on their station, so a family has one size.
  std::map<std::string, std::pair<int, int>> familySize;
  for (const auto& e : loadManifest(kManifestDir)) {
    if (e.recipe != "layer") continue;
    auto [it, fresh] = familySize.emplace(e.args.at("set"), std::make_pair(e.width, e.height));
    EXPECT_EQ(it->second, std::make_pair(e.width, e.height)) << e.where << " " << e.name << " differs from its family";
  }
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
      EXPECT_EQ(bigEndian32(bytes, 16), uint32_t(e.width)) << e.name << " width";
      EXPECT_EQ(bigEndian32(bytes, 20), uint32_t(e.height)) << e.name << " height";
    } else if (e.kind == "sound") {
      ASSERT_GE(bytes.size(), 1000u) << e.name << " is too short to be a sound";
      bool id3 = bytes.compare(0, 3, "ID3") == 0;
      bool frame = uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
      EXPECT_TRUE(id3 || frame) << e.name << " is not an MP3";
    } else if (e.kind == "particle") {
      EXPECT_EQ(bytes.compare(0, 5, "<?xml"), 0) << e.name;
      std::smatch m;
      ASSERT_TRUE(std::regex_search(bytes, m, std::regex("<key>textureFileName</key>\\s*<string>([^<]+)</string>"))) << e.name;
      EXPECT_TRUE(names.count(m[1].str())) << e.name << " uses the texture " << m[1] << ", which the pack lacks";
      EXPECT_NE(bytes.find("<key>maxParticles</key>"), std::string::npos) << e.name;
    } else if (e.kind == "font") {
      ASSERT_GE(bytes.size(), 4u);
      EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\0", 4)) << e.name << " is not a TrueType font";
    }
  }
}
