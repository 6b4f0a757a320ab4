// Texture atlases of the asset pack: each page `Atlas_<group>_<n>.png` comes with a sidecar
// `Atlas_<group>_<n>.frames` naming the pictures on it and where, in the page's pixels:
//
//     # comment
//     page <width> <height>
//     frame <x> <y> <width> <height> <file name, to the end of the line>
//
// The loaders draw a picture listed there from its page, by the picture's own file name.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/math.h"

namespace stove {

struct AtlasFrame {
    size_t page = 0;  // index into AtlasIndex::pages()
    Rect pixels;      // on the page, y down from its top
};

struct AtlasPage {
    std::string file;   // the page's picture, relative to the asset root
    std::string group;  // the screen group (`title` of Atlas_title_0.png)
    Size pixels;
};

class AtlasIndex {
public:
    // Reads every Atlas_*.frames of the asset root. Malformed lines, frames outside their page and
    // names listed twice are logged and skipped; a missing folder gives an empty index.
    void loadAssetRoot();
    // One sidecar's text; `pageFile` is its page's picture (source names it in log lines).
    void parse(const std::string& text, const std::string& pageFile);

    const AtlasFrame* find(const std::string& picture) const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    // The pages of one screen group, in order.
    std::vector<std::string> pagesOf(const std::string& group) const;
    size_t frameCount() const { return frames_.size(); }

private:
    std::vector<AtlasPage> pages_;
    std::unordered_map<std::string, AtlasFrame> frames_;
};

}  // namespace stove
