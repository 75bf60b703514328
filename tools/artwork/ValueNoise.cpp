/*
 * Produces repeatable pseudo-random numbers from integer arithmetic alone: cellValue hashes a
 * lattice point with the seed, sample interpolates the four surrounding cell values, and fractal
 * sums several samples at doubling frequency. DeterministicRandom is a separate sequence whose
 * state advances by a fixed increment on each call to next.
 */
#include "ValueNoise.h"

#include <cmath>

namespace art
{
namespace
{
std::uint32_t hash(std::uint32_t x)
{
    // Integer finaliser of the "lowbias32" hash by Chris Wellons.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float quintic(float t)
{
    // Blend weight with zero first and second derivatives at 0 and 1, so the noise shows no
    // creases at cell borders.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
} // namespace

float ValueNoise::cellValue(int ix, int iy) const
{
    const auto h = hash((std::uint32_t)ix * 0x9e3779b1U ^ hash((std::uint32_t)iy + seed));
    // Keeps the top 24 bits and divides by 2^24, giving values in [0, 1) that a float holds
    // exactly.
    return (float)(h >> 8) / 16777216.0f;
}

float ValueNoise::sample(float x, float y) const
{
    const auto fx = std::floor(x), fy = std::floor(y);
    // Flooring first makes negative coordinates pick the cell to their left; a plain cast would
    // truncate towards zero.
    const auto ix = (int)fx, iy = (int)fy;
    const auto tx = quintic(x - fx), ty = quintic(y - fy);

    const auto v00 = cellValue(ix, iy), v10 = cellValue(ix + 1, iy);
    const auto v01 = cellValue(ix, iy + 1), v11 = cellValue(ix + 1, iy + 1);
    const auto top = v00 + (v10 - v00) * tx;
    const auto bottom = v01 + (v11 - v01) * tx;
    // Maps the interpolated 0..1 value onto -1..1.
    return 2.0f * (top + (bottom - top) * ty) - 1.0f;
}

float ValueNoise::fractal(float x, float y, int octaves) const
{
    float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += amplitude * sample(x, y);
        norm += amplitude;
        // Offsetting each octave keeps lattice points of different octaves from lining up.
        x = x * 2.0f + 17.31f;
        y = y * 2.0f - 5.77f;
        amplitude *= 0.5f;
    }
    // Dividing by the amplitude sum keeps the result in sample's range; octaves must be at least
    // 1, or this is 0 / 0.
    return sum / norm;
}

std::uint64_t DeterministicRandom::next()
{
    state += 0x9e3779b97f4a7c15ULL;
    auto z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float DeterministicRandom::uniform(float lo, float hi)
{
    // The top 24 bits, scaled like cellValue, give a unit value in [0, 1), so hi itself is never
    // returned.
    const auto unit = (float)(next() >> 40) / 16777216.0f;
    return lo + (hi - lo) * unit;
}
} // namespace art
