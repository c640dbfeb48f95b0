/*
 * Draws numbers from one 64-bit Mersenne Twister shared by the whole process, except for UUIDs,
 * which read the random device directly and so are unaffected by Seed.
 */
#include "platform/base/Random.h"

#include <random>

namespace fog {

namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxInclusive) {
    // The distribution needs min <= max, so an empty or reversed range returns the minimum without
    // a draw, and the engine does not advance.
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(Engine());
}

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }

std::array<std::uint8_t, 16> Random::NewUuid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = device();
        for (std::size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return bytes;
}

}  // namespace fog
