// Where asset files live. Every asset is named relative to one root folder; names that would leave
// it (absolute paths, "..") are refused. The SDL backends open pictures, fonts and sounds through
// assetPath(); the engine reads particle plists with readAssetText().
#pragma once

#include <string>

namespace stove {

void setAssetRoot(const std::string& folder);
const std::string& assetRoot();

// Full path of an asset, or "" when the name is empty or leaves the root.
std::string assetPath(const std::string& name);
bool assetExists(const std::string& name);
// Reads a whole asset file as text; false when it is missing, unreadable or the name is refused.
bool readAssetText(const std::string& name, std::string& out);
// Reads a whole file at `path` (not an asset name); false when it cannot be opened or read. One
// plain read, no stream: the picture index is read this way on the way to the first frame.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace stove
