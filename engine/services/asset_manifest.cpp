/*
 * Reads manifest text into a list of entries and a name index over it. loadFolder() feeds each
 * file to parse(), which cuts comments, splits a line into views and copies out the fields it
 * keeps. Entries and index grow together across files, so a name taken in one file is refused in
 * later ones.
 */
#include "services/asset_manifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "core/from_chars.h"
#include "core/lines.h"
#include "core/log.h"
#include "services/file_system.h"

namespace stove {

namespace {
// The whole field must be consumed, so "12px" fails, as does an empty field.
bool parseFloat(std::string_view s, float& out) {
    auto [p, ec] = stove::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// Whitespace-separated fields; a field in double quotes may hold spaces ("Tap Button SFX.mp3").
// Views into the line: only the fields an entry keeps become strings.
void splitFields(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        // A quote counts only at the start of a field: key="a b" splits into two fields. An
        // unclosed quote takes the rest of the line.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) end = line.size();
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
}
}  // namespace

bool AssetManifest::loadFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".txt") files.push_back(e.path());
    }
    if (ec) return false;
    // Directory order is unspecified, and the first entry of a name wins, so sorting makes the
    // winner the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string text;
        if (!readWholeFile(f.string(), text)) log("manifest: cannot read %s", f.string().c_str());
        parse(text, f.filename().string());
    }
    return true;
}

void AssetManifest::parse(const std::string& text, const std::string& source) {
    int number = 0;
    std::vector<std::string_view> f;
    Lines lines(text);
    for (std::string_view line; lines.next(line);) {
        ++number;
        // The cut comes before the split, so a '#' inside quotes starts a comment as well.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        splitFields(line, f);
        if (f.empty()) continue;
        AssetEntry e;
        if (f.size() < 5 || !parseFloat(f[2], e.size.width) || !parseFloat(f[3], e.size.height)) {
            log("manifest: %s:%d: malformed line skipped", source.c_str(), number);
            continue;
        }
        e.name = std::string(f[1]);
        if (index_.count(e.name)) {
            log("manifest: %s:%d: \"%s\" listed twice; the first entry stands", source.c_str(),
                number, e.name.c_str());
            continue;
        }
        e.kind = std::string(f[0]);
        e.recipe = std::string(f[4]);
        // Fields past the fifth, in their order; a line of exactly five leaves this empty.
        e.arguments.assign(f.begin() + 5, f.end());
        // A position, not a pointer, because entries_ may move its elements as it grows. It must
        // be taken before the push_back below.
        index_[e.name] = entries_.size();
        entries_.push_back(std::move(e));
    }
}

// The pointer leads into entries_, so a later parse() that adds entries can invalidate it.
const AssetEntry* AssetManifest::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace stove
