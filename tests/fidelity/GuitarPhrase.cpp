/*
 * Builds a seeded guitar-like signal at 96 kHz by laying plucked-string events into a double mix
 * buffer, then scaling the whole to a peak of 1.0. One mt19937_64 draws every choice (event kind,
 * pitch, velocity, sustain, gain, spacing) and the string noise is seeded from the same seed, so
 * equal seed and length give equal samples. Each event is built in its own buffer of at most 2.5
 * s, scaled to a random peak, and added at a cursor that then moves on by 0.6 to 2.0 s, so events
 * often overlap.
 */
#include "GuitarPhrase.h"

#include "PluckedString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace vor38::fidelity
{
namespace
{
constexpr double rate = 96000.0;

double midiToHz(double note)
{
    // Equal temperament with note 69 at 440 Hz: note 40 gives 440 * 2^(-29/12), about 82.4 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One plucked string (the demo phrase's string model) added into `out` from `offset` on.
void addString(std::vector<double>& out, std::size_t offset, double hz, const PluckStyle& style, double gain,
               NoiseGenerator& noise)
{
    // A new string for each note, so every note starts from its own pluck and rings on to the end
    // of out.
    PluckedString string(rate);
    string.pluck(hz, style, noise);
    for (std::size_t n = offset; n < out.size(); ++n)
        out[n] += gain * string.process();
}
} // namespace

std::vector<float> GuitarPhrase::make(double seconds, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Folds the 64-bit seed to 32 bits by XORing its high half into the low half.
    NoiseGenerator noise(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    const auto ringing = [&](double sustainSeconds)
    {
        PluckStyle style;
        // Velocity lies between 0.4 and 1.0.
        style.velocity = static_cast<float>(0.4 + 0.6 * unit(rng));
        style.sustainSeconds = sustainSeconds;
        return style;
    };
    const auto length = static_cast<std::size_t>(seconds * rate);
    std::vector<double> mix(length, 0.0);
    std::size_t at = 0;
    while (at < length)
    {
        const double kind = unit(rng);
        // Capped at what is left of the mix, so an event never runs past its end; 2.5 s is 240000
        // samples.
        std::vector<double> event(std::min<std::size_t>(length - at, static_cast<std::size_t>(2.5 * rate)),
                                  0.0);
        // About 40 % single notes, 35 % chords and 25 % palm-muted runs.
        if (kind < 0.4)
        {
            // floor of a value in [0, 37) gives notes 40 to 76.
            addString(event, 0, midiToHz(40.0 + std::floor(unit(rng) * 37.0)), ringing(0.5 + 3.0 * unit(rng)),
                      1.0, noise);
        }
        else if (kind < 0.75)
        {
            constexpr std::array<int, 6> shape{0, 7, 12, 16, 19, 24};
            const double root = 40.0 + std::floor(unit(rng) * 10.0);
            const double decay = 1.0 + 3.0 * unit(rng);
            // The six strings start 960 samples (10 ms) apart, which spreads them like a strum.
            for (std::size_t s = 0; s < shape.size(); ++s)
                addString(event, s * 960, midiToHz(root + shape[s]), ringing(decay), 0.6 + 0.4 * unit(rng),
                          noise);
        }
        else
        {
            // An eighth note at a tempo between 100 and 180 beats per minute: at 120, 96000 * 30 /
            // 120 = 24000 samples, 0.25 s.
            const auto step = static_cast<std::size_t>(rate * 30.0 / (100.0 + 80.0 * unit(rng)));
            const double root = 40.0 + std::floor(unit(rng) * 8.0);
            // (k + 1) * step < event.size() keeps every hit inside the event; the leftover part of
            // the last step stays silent.
            for (std::size_t k = 0; (k + 1) * step < event.size(); ++k)
            {
                // Each hit is only one step long, so a note is cut off where the next one starts.
                std::vector<double> hit(step, 0.0);
                auto muted = ringing(0.3);
                muted.palmMuted = true;
                addString(hit, 0, midiToHz(root), muted, 0.5 + 0.5 * unit(rng), noise);
                for (std::size_t i = 0; i < step; ++i)
                    event[k * step + i] += hit[i];
            }
        }
        // Starting at 1e-12 keeps the division below finite if an event is silent.
        double peak = 1e-12;
        for (const double v : event)
            peak = std::max(peak, std::abs(v));
        // Scales the event's own peak to a value between 0.5 and 1.0.
        const double gain = (0.5 + 0.5 * unit(rng)) / peak;
        for (std::size_t i = 0; i < event.size(); ++i)
            mix[at + i] += gain * event[i];
        // Moves on by 0.6 to 2.0 s, less than the 2.5 s an event may last.
        at += static_cast<std::size_t>((0.6 + 1.4 * unit(rng)) * rate);
    }
    double peak = 1e-12;
    for (const double v : mix)
        peak = std::max(peak, std::abs(v));
    // Dividing by the overall peak scales the largest sample to exactly 1.0 in magnitude.
    std::vector<float> out(length);
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [peak](double v) { return static_cast<float>(v / peak); });
    return out;
}

} // namespace vor38::fidelity
