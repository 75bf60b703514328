#pragma once

#include <cstdint>

// Deterministic white noise (Marsaglia's xorshift32), so the demo phrase is the same on every
// machine and every run; the standard library's distributions are not specified bit for bit.
class NoiseGenerator
{
public:
    explicit NoiseGenerator(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}

    // Uniform in [-1, 1).
    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }

    // Uniform in [low, high).
    float between(float low, float high) noexcept { return low + (high - low) * 0.5f * (next() + 1.0f); }

private:
    std::uint32_t state;
};
