/*
 * Passes text measuring and drawing to one installed backend, made on first use if none was set,
 * and remembers line heights by font. The heights belong to the backend that gave them, so
 * installing another empties the cache.
 */
#include "services/font_cache.h"

#include <cstdio>

namespace stove {

namespace {
// Size counts to three decimals, so closer sizes can share a height: 24, bold, not a system font
// appends "|24.000|1|0" to the file name.
std::string metricKey(const FontSpec& f) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "|%.3f|%d|%d", static_cast<double>(f.size), f.bold ? 1 : 0,
                  f.systemFont ? 1 : 0);
    return f.file + buf;
}
}  // namespace

float FontCache::measureLine(const FontSpec& font, const std::string& text) {
    return backend().measureLine(font, text);
}

float FontCache::lineHeight(const FontSpec& font) {
    std::string key = metricKey(font);
    if (auto it = lineHeights_.find(key); it != lineHeights_.end()) return it->second;
    float h = backend().lineHeight(font);
    lineHeights_[key] = h;
    return h;
}

std::shared_ptr<Texture> FontCache::renderLine(const FontSpec& font, const std::string& text) {
    return backend().renderLine(font, text);
}

void FontCache::closeFonts() {
    backend().closeFonts();
}

FontBackend& FontCache::backend() {
    if (!backend_) backend_ = std::make_unique<NullFontBackend>();
    return *backend_;
}

void FontCache::setBackend(std::unique_ptr<FontBackend> b) {
    backend_ = b ? std::move(b) : std::make_unique<NullFontBackend>();
    lineHeights_.clear();
}

void FontCache::clear() {
    lineHeights_.clear();
}

FontCache& fontCache() {
    static FontCache c;
    return c;
}

}  // namespace stove
