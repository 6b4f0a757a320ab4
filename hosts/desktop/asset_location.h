// Where the desktop host finds the asset pack and the asset manifest (the picture sizes). An
// installed game looks beside itself (<bin>/../share/curbside-kitchen, so a moved prefix still
// works), then in the install prefix it was built for; a program that lies in the build tree it
// was built in (the game, the tests) uses that tree's pack first. The build tree is never
// searched by a program anywhere else.
// CURBSIDE_ASSET_DIR and CURBSIDE_ASSET_MANIFEST_DIR in the environment override all of it.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct AssetFolders {
    std::string pack;
    std::string manifest;
};

// The folders to try, in order, for a program in `programDir`.
std::vector<AssetFolders> assetFolderCandidates(const std::string& programDir);
// The first candidate that holds the pack (its font file); the first candidate when none does,
// after logging where it looked, so the game runs and shows what is missing.
AssetFolders findAssetFolders(const std::string& programDir);
// The folder of the running program (SDL's base path), "" when it cannot be told.
std::string programFolder();

}  // namespace desktop
