// The one shared random engine: a 32-bit Mersenne Twister. Every random choice of the game goes
// through it, so a fixed seed replays a level exactly. Hosts seed it from the system.
#pragma once

#include <cstdint>
#include <random>

namespace stove {

class Random {
public:
    void seed(uint32_t value) { engine_.seed(value); }
    void seedFromSystem();

    // Uniform integer in [lo, hi], both bounds included.
    int uniformInt(int lo, int hi) {
        std::uniform_int_distribution<int> d(lo, hi);
        return d(engine_);
    }
    // Uniform real in [lo, hi).
    double uniformReal(double lo, double hi) {
        std::uniform_real_distribution<double> d(lo, hi);
        return d(engine_);
    }
    std::mt19937& engine() { return engine_; }

private:
    std::mt19937 engine_;
};

// The shared generator.
Random& random();

}  // namespace stove
