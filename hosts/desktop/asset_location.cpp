#include "asset_location.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/log.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDataFolder = "curbside-kitchen";
// Any file of the pack tells whether a folder holds it; the font is one every screen needs.
constexpr const char* kPackProbe = "ARLRDBD.TTF";

std::string env(const char* name) {
    // An unset variable and an empty one read the same, so neither overrides anything.
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Whether `folder` is `tree` or lies inside it.
bool insideTree(const std::string& folder, const std::string& tree) {
    if (folder.empty() || tree.empty()) return false;
    // A tree that is not there holds no program, and is not walked through name by name (the
    // build's tree is never in a page's files).
    std::error_code missing;
    if (!fs::exists(tree, missing)) return false;
    std::error_code ef, et;
    fs::path f = fs::weakly_canonical(folder, ef), t = fs::weakly_canonical(tree, et);
    if (ef || et) return false;
    auto [treeEnd, folderAt] = std::mismatch(t.begin(), t.end(), f.begin(), f.end());
    return treeEnd == t.end() || (std::next(treeEnd) == t.end() && treeEnd->empty());
}

AssetFolders inDataDir(const fs::path& share) {
    fs::path data = share / kDataFolder;
    return {(data / "assets").string(), (data / "manifest").string()};
}

}  // namespace

std::vector<AssetFolders> assetFolderCandidates(const std::string& programDir) {
    std::vector<AssetFolders> out;
    std::string pack = env("CURBSIDE_ASSET_DIR"), manifest = env("CURBSIDE_ASSET_MANIFEST_DIR");
    if (!pack.empty() || !manifest.empty()) {
        // With only one variable set, the other half of the pair comes from the install prefix,
        // even in the build tree.
        AssetFolders fallback = inDataDir(CURBSIDE_INSTALL_DATA_DIR);
        out.push_back(
            {pack.empty() ? fallback.pack : pack, manifest.empty() ? fallback.manifest : manifest});
    }
    if (insideTree(programDir, CURBSIDE_BUILD_TREE))
        out.push_back({CURBSIDE_ASSET_DIR, CURBSIDE_ASSET_MANIFEST_DIR});
    if (!programDir.empty()) out.push_back(inDataDir(fs::path(programDir) / ".." / "share"));
    out.push_back(inDataDir(CURBSIDE_INSTALL_DATA_DIR));
    return out;
}

AssetFolders findAssetFolders(const std::string& programDir) {
    std::vector<AssetFolders> candidates = assetFolderCandidates(programDir);
    for (const AssetFolders& c : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(c.pack) / kPackProbe, ec)) return c;
    }
    for (const AssetFolders& c : candidates)
        stove::log("desktop: no asset pack in %s", c.pack.c_str());
    // The list is never empty, because the install prefix is added unconditionally.
    return candidates.front();
}

std::string programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    return dir;
}

}  // namespace desktop
