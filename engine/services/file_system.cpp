/*
 * Maps asset names to paths under one process-wide root folder and reads files there. assetPath()
 * checks the name, and the other lookups go through it, taking its empty result as a refusal.
 */
#include "services/file_system.h"

#include <fstream>
#include <sstream>

namespace stove {

namespace {
std::string& root() {
    static std::string r = ".";
    return r;
}

// A name may not be absolute or climb out of the root.
bool safeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // File calls that take C strings would stop at the NUL and open another name than the one
    // checked.
    if (name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a whole component counts: "a/../b" is refused, "a..b" passes.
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
    // Existence is tested by opening, so an unreadable file counts as absent.
    std::ifstream f(p, std::ios::binary);
    return f.good();
}

bool readAssetText(const std::string& name, std::string& out) {
    std::string p = assetPath(name);
    if (p.empty()) return false;
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    if (f.bad()) return false;
    // Assigned only on success; a failed read leaves the caller's string untouched.
    out = ss.str();
    return true;
}

}  // namespace stove
