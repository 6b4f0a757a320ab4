/*
 * Seeds a generator from the system's random device and holds the one shared instance, which is
 * built on first use.
 */
#include "core/random.h"

namespace stove {

void Random::seedFromSystem() {
    std::random_device rd;
    engine_.seed(rd());
}

Random& random() {
    static Random r;
    return r;
}

}  // namespace stove
