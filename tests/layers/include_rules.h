// The include-order check: reads the layers file (layers.txt at the repository's root) and every
// C++ source and header of the tree, resolves each quoted include to the file it names, and
// reports each one that reaches a folder its own folder's line does not allow, and each SDL
// header outside the folders allowed SDL. Also rejects a layers file whose lines name a folder
// that comes later (a cycle) or one it does not know.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

struct Layer {
    std::string folder;
    // Folders (or single headers) its code may include besides its own, words expanded.
    std::set<std::string> allowed;
    bool sdl = false;
    bool everything = false;
    int line = 0;
};

struct Layers {
    std::vector<Layer> layers;
    // The narrow entry's headers, by path.
    std::set<std::string> entry;
    // What was wrong with the file itself, one message a fault.
    std::vector<std::string> errors;
};

// Reads a layers file's text.
Layers parseLayers(const std::string& text);

struct Violation {
    std::string file;  // relative to the root
    int line = 0;
    std::string message;
};

// Checks every .h and .cpp under root against the layers; hidden folders and build trees (a
// folder named build*, or any folder holding a CMakeCache.txt) are left out. The violations in
// file and line order.
std::vector<Violation> checkTree(const std::string& root, const Layers& layers);

// "file:line: message", as a compiler says it.
std::string describe(const Violation& v);

}  // namespace layers
