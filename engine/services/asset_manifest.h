// The asset manifest: every picture, particle, sound and font the game loads, one line each in
// manifest/*.txt: `kind name width height recipe [key=value ...]`, '#' starts a comment.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/math.h"

namespace stove {

struct AssetEntry {
    std::string kind;  // image, particle, sound, font
    std::string name;
    Size size;
    std::string recipe;
    std::vector<std::string> arguments;
};

class AssetManifest {
public:
    // Reads every *.txt of the folder; malformed lines are logged and skipped. Returns false when
    // the folder cannot be read.
    bool loadFolder(const std::string& folder);
    // Parses one manifest file's text (source names it in log lines).
    void parse(const std::string& text, const std::string& source);

    const AssetEntry* find(const std::string& name) const;
    size_t size() const { return entries_.size(); }
    const std::vector<AssetEntry>& entries() const { return entries_; }

private:
    std::vector<AssetEntry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace stove
