#include "services/asset_manifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "core/from_chars.h"
#include "core/log.h"

namespace stove {

namespace {
bool parseFloat(const std::string& s, float& out) {
    auto [p, ec] = stove::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// Whitespace-separated fields; a field in double quotes may hold spaces ("Tap Button SFX.mp3").
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string field;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) end = line.size();
            field = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            field = line.substr(i, end - i);
            i = end;
        }
        out.push_back(field);
    }
    return out;
}
}  // namespace

bool AssetManifest::loadFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".txt") files.push_back(e.path());
    }
    if (ec) return false;
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string text;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size > 0) {
            text.resize(static_cast<size_t>(size));
            in.seekg(0);
            in.read(text.data(), size);
            text.resize(static_cast<size_t>(in.gcount()));
        }
        parse(text, f.filename().string());
    }
    return true;
}

void AssetManifest::parse(const std::string& text, const std::string& source) {
    int number = 0;
    // Lines straight off the text: the manifest is read on the way to the first frame, and in the
    // browser a stream over it costs more than the rest of the reading.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> f = splitFields(line);
        if (f.empty()) continue;
        AssetEntry e;
        if (f.size() < 5 || !parseFloat(f[2], e.size.width) || !parseFloat(f[3], e.size.height)) {
            log("manifest: %s:%d: malformed line skipped", source.c_str(), number);
            continue;
        }
        e.kind = f[0];
        e.name = f[1];
        e.recipe = f[4];
        e.arguments.assign(f.begin() + 5, f.end());
        if (index_.count(e.name)) {
            log("manifest: %s:%d: \"%s\" listed twice; the first entry stands", source.c_str(),
                number, e.name.c_str());
            continue;
        }
        index_[e.name] = entries_.size();
        entries_.push_back(std::move(e));
    }
}

const AssetEntry* AssetManifest::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace stove
