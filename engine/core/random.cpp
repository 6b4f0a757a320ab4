#include "core/random.h"

#include <cmath>

namespace stove {

void Random::seedFromSystem() {
    std::random_device rd;
    engine_.seed(rd());
}

int Random::uniformInt(int lo, int hi) {
    if (hi <= lo) return lo;
    // Span minus one fits 32 bits for every pair of ints.
    const uint32_t spanMinusOne = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    if (spanMinusOne == UINT32_MAX) return static_cast<int>(static_cast<int64_t>(lo) + next());
    const uint32_t span = spanMinusOne + 1;
    // Draws at or above the last whole multiple of the span are thrown back, so every value in
    // the span is equally likely.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    uint32_t x = next();
    while (x > limit) x = next();
    return static_cast<int>(static_cast<int64_t>(lo) + x % span);
}

double Random::uniformReal(double lo, double hi) {
    if (!(hi > lo)) return lo;
    const uint32_t a = next() >> 5;  // 27 bits
    const uint32_t b = next() >> 6;  // 26 bits
    const double unit = (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);  // [0, 1)
    const double r = lo + unit * (hi - lo);
    // Rounding can land a wide range's top draw on hi itself.
    return r < hi ? r : std::nextafter(hi, lo);
}

Random& random() {
    static Random r;
    return r;
}

}  // namespace stove
