/*
 * Turns asset names into paths under one process-wide root and reads files whole. Lookups by name
 * go through assetPath(), whose empty result means the name was refused, so they test for it
 * before touching the disk; readWholeFile() takes a path as given, without that check.
 */
#include "services/file_system.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace stove {

namespace {
std::string& root() {
    static std::string r = ".";
    return r;
}

// A name may not be absolute or climb out of the root.
bool safeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // c_str() ends at an embedded NUL, so the path opened would differ from the name checked.
    if (name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a whole component counts: "a/../b" is refused, "a..b/c" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void setAssetRoot(const std::string& folder) {
    root() = folder.empty() ? "." : folder;
}
const std::string& assetRoot() {
    return root();
}

std::string assetPath(const std::string& name) {
    if (!safeName(name)) return "";
    const std::string& r = root();
    if (!r.empty() && r.back() == '/') return r + name;
    return r + "/" + name;
}

bool assetExists(const std::string& name) {
    std::string p = assetPath(name);
    if (p.empty()) return false;
    std::ifstream f(p, std::ios::binary);
    return f.good();
}

bool readAssetText(const std::string& name, std::string& out) {
    std::string p = assetPath(name);
    return !p.empty() && readWholeFile(p, out);
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string text;
    char buf[16384];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    // fread() returns 0 at the end and on an error alike; out stays untouched on failure.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return false;
    out = std::move(text);
    return true;
}

}  // namespace stove
