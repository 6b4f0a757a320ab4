/*
 * Builds an index from picture name to atlas page and rectangle out of the text sidecars beside
 * the page images. loadAssetRoot() picks the sidecars by file name and passes each to parse(),
 * which gathers a page's frames locally and adds them only once the page has proved to have a
 * size. Frames refer to their page by its position in pages_, so that order must not change after
 * loading.
 */
#include "services/atlas_frames.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/from_chars.h"
#include "core/lines.h"
#include "core/log.h"
#include "services/file_system.h"

namespace stove {

namespace {

constexpr const char* kPrefix = "Atlas_";
constexpr const char* kSidecar = ".frames";

// `Atlas_kitchen_t1_0.png` -> `kitchen_t1`.
std::string groupOf(const std::string& pageFile) {
    std::string stem = pageFile.substr(0, pageFile.rfind('.'));
    size_t prefix = std::string(kPrefix).size();
    size_t number = stem.rfind('_');
    // Names without the prefix, or with no underscore after it, are their own group: in
    // `Atlas_menu.png` the last underscore is at 5, below the prefix length 6, so the result is
    // `Atlas_menu`. The check also keeps the subtraction below from wrapping.
    if (stem.rfind(kPrefix, 0) != 0 || number == std::string::npos || number <= prefix) return stem;
    return stem.substr(prefix, number - prefix);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// A sidecar line's fields, left to right: words, numbers, and a name that runs to the end of the
// line (names may hold spaces).
struct Fields {
    // What is still unread; each call takes its part off the front, so the order of calls is the
    // order of fields.
    std::string_view line;

    void skipBlanks() {
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    }
    std::string_view word() {
        skipBlanks();
        size_t n = 0;
        while (n < line.size() && !isBlank(line[n])) ++n;
        std::string_view w = line.substr(0, n);
        line.remove_prefix(n);
        return w;
    }
    // A whole word that is a decimal number (an optional sign, digits, a point, an exponent).
    bool number(float& out) {
        // The word is consumed even when it turns out not to be a number.
        std::string_view w = word();
        if (!w.empty() && w.front() == '+') w.remove_prefix(1);
        if (w.empty()) return false;
        auto [end, ec] = fromChars(w.data(), w.data() + w.size(), out);
        return ec == std::errc() && end == w.data() + w.size();
    }
    // Blanks at the end stay part of the result.
    std::string_view rest() {
        skipBlanks();
        return line;
    }
};

}  // namespace

void AtlasIndex::loadAssetRoot() {
    std::error_code ec;
    std::vector<std::string> sidecars;
    for (const auto& e : std::filesystem::directory_iterator(assetRoot(), ec)) {
        std::string name = e.path().filename().string();
        // The length test comes first because the subtraction in the compare would wrap for a name
        // shorter than the suffix.
        if (name.rfind(kPrefix, 0) == 0 && name.size() > std::string(kSidecar).size() &&
            name.compare(name.size() - std::string(kSidecar).size(), std::string::npos, kSidecar) ==
                0)
            sidecars.push_back(name);
    }
    // Listing order is the file system's; the index's is the same everywhere.
    std::sort(sidecars.begin(), sidecars.end());
    for (const std::string& name : sidecars) {
        std::string text;
        if (!readAssetText(name, text)) {
            log("atlas: cannot read %s", name.c_str());
            continue;
        }
        // `Atlas_kitchen_t1_0.frames` describes `Atlas_kitchen_t1_0.png`.
        parse(text, name.substr(0, name.size() - std::string(kSidecar).size()) + ".png");
    }
}

void AtlasIndex::parse(const std::string& text, const std::string& pageFile) {
    AtlasPage page{pageFile, groupOf(pageFile), Size()};
    // The position the page will take if it is accepted. It holds for the staged frames because
    // pages_ is not touched until the push_back after the loop.
    const size_t index = pages_.size();
    int number = 0;
    bool sized = false;
    std::vector<std::pair<std::string, AtlasFrame>> frames;
    Lines lines(text);
    for (std::string_view line; lines.next(line);) {
        ++number;
        // rest() does not trim its end, so a carriage return left here would become part of a
        // frame's name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Fields fields{line};
        std::string_view kind = fields.word();
        // Only a '#' that opens the line's first word makes a comment; later ones can belong to a
        // name.
        if (kind.empty() || kind[0] == '#') continue;
        if (kind == "page") {
            float w = 0, h = 0;
            if (!fields.number(w) || !fields.number(h) || w <= 0 || h <= 0) {
                log("atlas: %s line %d: a page needs its width and height", pageFile.c_str(),
                    number);
                // A bad page line drops the whole sidecar, including frames already read, and
                // leaves the index as it was.
                return;
            }
            page.pixels = Size(w, h);
            sized = true;
            continue;
        }
        float x = -1, y = -1, w = 0, h = 0;
        std::string_view name;
        // The || chain reads the fields strictly left to right and stops at the first that fails;
        // the name comes last because it takes all that remains.
        if (kind != "frame" || !fields.number(x) || !fields.number(y) || !fields.number(w) ||
            !fields.number(h) || (name = fields.rest()).empty()) {
            log("atlas: %s line %d is not 'frame x y width height name'", pageFile.c_str(), number);
            continue;
        }
        // The page line must come before its frames, or they are refused here. Touching the edge
        // is allowed: on a page 256 wide, x 200 with width 56 fits and width 57 does not.
        if (!sized || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > page.pixels.width ||
            y + h > page.pixels.height) {
            log("atlas: %s line %d: %s lies outside its page", pageFile.c_str(), number,
                std::string(name).c_str());
            continue;
        }
        frames.push_back({std::string(name), AtlasFrame{index, Rect(x, y, w, h)}});
    }
    if (!sized) {
        log("atlas: %s names no page size", pageFile.c_str());
        return;
    }
    pages_.push_back(page);
    for (auto& [name, frame] : frames) {
        // emplace leaves an existing entry alone, so the first frame of a name stays. Sidecars are
        // parsed in sorted order, which settles which page that is.
        if (!frames_.emplace(name, frame).second)
            log("atlas: %s is on %s and on an earlier page; the earlier one is used", name.c_str(),
                pageFile.c_str());
    }
}

const AtlasFrame* AtlasIndex::find(const std::string& picture) const {
    auto it = frames_.find(picture);
    return it == frames_.end() ? nullptr : &it->second;
}

// Files come in the order their pages were added; an unknown group gives an empty list.
std::vector<std::string> AtlasIndex::pagesOf(const std::string& group) const {
    std::vector<std::string> out;
    for (const AtlasPage& p : pages_)
        if (p.group == group) out.push_back(p.file);
    return out;
}

}  // namespace stove
