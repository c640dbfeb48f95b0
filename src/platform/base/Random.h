#pragma once

#include <array>
#include <cstdint>

namespace fog {

// Uniform random numbers for the rules (trigger times) and the screens. Seeded from the
// system at start; tests seed it for repeatable draws.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform in [minInclusive, maxInclusive].
    static int Range(int minInclusive, int maxInclusive);
    // Uniform in [0, 1).
    static float Value();
    // A random version-4 UUID in its 16-byte form (always from the system's entropy).
    static std::array<std::uint8_t, 16> NewUuid();
};

}  // namespace fog
