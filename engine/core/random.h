// The one shared random engine: a 32-bit Mersenne Twister. Every random choice of the game goes
// through it, so a fixed seed replays a level exactly. Hosts seed it from the system.
//
// The draws below are our own, not the standard library's distributions: std::mt19937 gives the
// same raw numbers with every standard library, but uniform_int_distribution,
// uniform_real_distribution and std::shuffle are each library's own, so a seed would play another
// level in the browser or on a phone than on the desktop. These depend on nothing but the raw
// 32-bit outputs.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

namespace stove {

class Random {
public:
    void seed(uint32_t value) { engine_.seed(value); }
    void seedFromSystem();

    // The next raw 32-bit output of the generator.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // Uniform integer in [lo, hi], both bounds included (hi < lo gives lo).
    int uniformInt(int lo, int hi);
    // Uniform real in [lo, hi) from 53 random bits (hi <= lo gives lo).
    double uniformReal(double lo, double hi);
    // Puts [first, last) in a uniformly random order (Fisher-Yates, last place first).
    template <class It>
    void shuffle(It first, It last) {
        const auto n = last - first;
        for (auto i = n - 1; i > 0; --i) {
            const auto j = uniformInt(0, static_cast<int>(i));
            using std::swap;
            swap(first[i], first[j]);
        }
    }

private:
    std::mt19937 engine_;
};

// The shared generator.
Random& random();

}  // namespace stove
