#pragma once

#include <cstdint>

namespace art
{
// Deterministic 2-D value noise with quintic interpolation, the same on every machine: lattice values
// come from an integer hash, not from a library random generator.
class ValueNoise
{
public:
    explicit ValueNoise(std::uint32_t seedValue) : seed(seedValue) {}

    // Smooth noise in -1..1 with features about one unit apart.
    float sample(float x, float y) const;

    // Fractal sum of `octaves` layers, each twice the frequency and half the amplitude; about -1..1.
    float fractal(float x, float y, int octaves) const;

    // A hash of an integer lattice point in 0..1, for per-cell decisions.
    float cellValue(int ix, int iy) const;

private:
    std::uint32_t seed;
};

// A portable pseudo-random sequence (SplitMix64), for placing scratches and wear.
class DeterministicRandom
{
public:
    explicit DeterministicRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t next();
    // Uniform in lo..hi.
    float uniform(float lo, float hi);

private:
    std::uint64_t state;
};
} // namespace art
