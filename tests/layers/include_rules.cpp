/*
 * Turns the text of a layers file into rules and holds a source tree against them. The text is
 * read once from top to bottom, and a line may name only what stands above it, which keeps cycles
 * out. The tree check gathers and sorts the paths, gives each file the rule of its layer, then
 * turns each quoted include into a path relative to the root and tests it against that rule.
 * Folders are matched as plain string prefixes, so paths must be normalized and use forward
 * slashes. Faults are returned as lists and do not stop the reading.
 */
#include "include_rules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {
namespace {

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Whether `path` lies in `folder` (or is that single file).
bool inFolder(const std::string& path, const std::string& folder) {
    // The added slash keeps `floor` from holding `floorplan/A.h`; the equality lets a single
    // header such as `app/Game.h` stand where a folder would.
    return path == folder || startsWith(path, folder + "/");
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The layer a file belongs to: the longest folder that holds it; nullptr for none.
const Layer* layerOf(const Layers& layers, const std::string& path) {
    // Points into layers.layers, so it is good only while that vector is unchanged. With layers
    // `app` and `app/menus`, `app/menus/A.h` belongs to the second.
    const Layer* best = nullptr;
    for (const Layer& l : layers.layers)
        if (inFolder(path, l.folder) && (!best || l.folder.size() > best->folder.size())) best = &l;
    return best;
}

// Where a quoted include lands, relative to the root: next to the including file first, then on
// the include roots the build gives (the root, the engine, tools, tests, the desktop host's folder
// for its tests). Empty when nowhere.
std::string resolve(const fs::path& root, const std::string& includer, const std::string& name) {
    const fs::path here = fs::path(includer).parent_path();
    const fs::path candidates[] = {here / name,
                                   fs::path(name),
                                   fs::path("engine") / name,
                                   fs::path("tools") / name,
                                   fs::path("tests") / name,
                                   fs::path("hosts/desktop") / name};
    // The first hit wins. Normalizing matters for the prefix tests: `floor/../kitchen/Pan.h` would
    // otherwise pass as a file of `floor`.
    for (const fs::path& c : candidates)
        if (fs::is_regular_file(root / c)) return c.lexically_normal().generic_string();
    return {};
}

bool allowedFor(const Layers& layers, const Layer& from, const std::string& target) {
    if (from.everything) return true;
    if (inFolder(target, from.folder)) return true;
    for (const std::string& a : from.allowed)
        if (inFolder(target, a)) return true;
    return false;
}

}  // namespace

// A line with a faulty word still becomes a layer, so later lines can name it: after `kitchen
// floor`, a line `floor kitchen` adds no second error.
Layers parseLayers(const std::string& text) {
    Layers out;
    std::istringstream in(text);
    std::vector<std::string> engineFolders;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::vector<std::string> w = words(line);
        // The empty test must come first, as w[0] does not exist on a blank line. A `#` counts
        // only at the start of the first word.
        if (w.empty() || w[0][0] == '#') continue;
        Layer layer;
        layer.folder = w[0];
        layer.line = number;
        // The current layer is pushed last, so a line that names its own folder is faulted too.
        auto known = [&](const std::string& folder) {
            return std::any_of(out.layers.begin(), out.layers.end(),
                               [&](const Layer& l) { return l.folder == folder; });
        };
        // The first line for a folder stands; the words of the repeat are not read.
        if (known(layer.folder)) {
            out.errors.push_back("line " + std::to_string(number) + ": " + layer.folder +
                                 " is listed twice");
            continue;
        }
        if (layer.folder == "entry") {
            for (size_t i = 1; i < w.size(); ++i) out.entry.insert(w[i]);
            continue;
        }
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& dep = w[i];
            if (dep == "*") {
                layer.everything = true;
            } else if (dep == "SDL") {
                layer.sdl = true;
            } else if (dep == "engine") {
                // Expanded on the spot to the engine folders read so far; one listed further down
                // is not added to this layer.
                layer.allowed.insert(engineFolders.begin(), engineFolders.end());
            } else if (dep == "entry") {
                layer.allowed.insert(out.entry.begin(), out.entry.end());
                if (out.entry.empty())
                    out.errors.push_back("line " + std::to_string(number) + ": " + layer.folder +
                                         " names the entry before its line");
            } else if (known(dep) || out.entry.count(dep)) {
                layer.allowed.insert(dep);
            } else {
                // Naming a folder below its own line would let two folders include each other.
                out.errors.push_back("line " + std::to_string(number) + ": " + layer.folder +
                                     " names " + dep + ", which is not on a line above it");
            }
        }
        // Comes after the words are expanded, so `engine` on an engine line means the ones above
        // it. `engine/sdl` stays out and has to be named itself.
        if (startsWith(layer.folder, "engine/") && layer.folder != "engine/sdl")
            engineFolders.push_back(layer.folder);
        out.layers.push_back(layer);
    }
    return out;
}

std::vector<Violation> checkTree(const std::string& rootPath, const Layers& layers) {
    const fs::path root(rootPath);
    // Anchored at the line's start, so an include behind `//` does not match. Static, since
    // compiling a regex is slow.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex sdl(R"re(^\s*#\s*include\s*<(SDL2/)?SDL[^>]*>)re");
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        // A build tree is left out by its name or, whatever its name, by the cache CMake keeps
        // at the top of every binary folder.
        if (it->is_directory() && (name[0] == '.' || startsWith(name, "build") ||
                                   fs::exists(it->path() / "CMakeCache.txt"))) {
            // `continue` skips just the folder's own entry; this call is what stops the iterator
            // from descending into it.
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    // Directory iteration has no fixed order; sorting makes the report the same on every run.
    std::sort(files.begin(), files.end());

    std::vector<Violation> out;
    for (const std::string& file : files) {
        const Layer* layer = layerOf(layers, file);
        if (!layer) {
            out.push_back({file, 0, "is in no folder of the layers file"});
            continue;
        }
        // The entry's own headers may include only the engine and each other.
        Layer entryRule;
        // Replaces the folder's rule: `app/Game.h` may not include `kitchen/Pan.h` even where
        // `app` may. SDL stays off as well. entryRule is declared outside this block because
        // `layer` points to it through the reading below.
        if (layers.entry.count(file)) {
            entryRule.folder = file;
            for (const Layer& l : layers.layers)
                if (startsWith(l.folder, "engine/") && l.folder != "engine/sdl")
                    entryRule.allowed.insert(l.folder);
            entryRule.allowed.insert(layers.entry.begin(), layers.entry.end());
            layer = &entryRule;
        }
        std::ifstream in(root / file);
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            ++number;
            std::smatch m;
            if (std::regex_search(text, m, quoted)) {
                const std::string target = resolve(root, file, m[1]);
                if (target.empty()) {
                    out.push_back(
                        {file, number,
                         "includes \"" + m[1].str() + "\", which is no file of the tree"});
                    continue;
                }
                if (allowedFor(layers, *layer, target)) continue;
                // Looked up just for the message; a target outside the layers shows as `no
                // folder`.
                const Layer* to = layerOf(layers, target);
                out.push_back({file, number,
                               "includes " + target + " (" + (to ? to->folder : "no folder") +
                                   "), which " + layer->folder + " may not use"});
            } else if (std::regex_search(text, m, sdl) && !layer->sdl && !layer->everything) {
                out.push_back(
                    {file, number, "includes SDL, which " + layer->folder + " may not use"});
            }
        }
    }
    return out;
}

std::string describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": " + v.message;
}

}  // namespace layers
