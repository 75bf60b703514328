#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace vor38
{

// Cuts a stream of samples into steps of one fixed duration, at absolute positions counted from
// the last restart: step k starts at sample floor(k * samplesPerStep). Everything that updates
// once per step (level followers, fades, the meter) then moves at the same moments whatever the
// lengths of the blocks the stream arrives in: a block is cut where a step ends.
//
// A step lasts 512 samples at 48 kHz (10.7 ms), the host block the plug-in was voiced with, and
// scales with the rate. At rates of the 44.1 kHz family it is not a whole number of samples
// (470.4 at 44.1 kHz); the steps then alternate in length so that they never drift in time.
class SampleGrid
{
public:
    static constexpr std::int64_t referenceStep = 512;
    static constexpr std::int64_t referenceRate = 48000;

    explicit SampleGrid(double sampleRate = static_cast<double>(referenceRate)) noexcept
    {
        // samplesPerStep = 512 * rate / 48000, kept as an exact fraction.
        const auto rate = std::max<std::int64_t>(1, std::llround(sampleRate));
        const auto divisor = std::gcd(referenceStep * rate, referenceRate);
        numerator = referenceStep * rate / divisor;
        denominator = referenceRate / divisor;
        restart();
    }

    // Back to the start of step 0.
    void restart() noexcept
    {
        stepIndex = 0;
        stepStart = 0;
        stepEnd = boundary(1);
        position = 0;
    }

    // Samples from the start of the current step.
    int positionInStep() const noexcept { return static_cast<int>(position - stepStart); }
    int stepLength() const noexcept { return static_cast<int>(stepEnd - stepStart); }
    int samplesToStepEnd() const noexcept { return static_cast<int>(stepEnd - position); }
    // The longest any step can be.
    int longestStep() const noexcept { return static_cast<int>((numerator + denominator - 1) / denominator); }

    // Moves on by numSamples, at most samplesToStepEnd(). Answers true when that ends the step.
    bool advance(int numSamples) noexcept
    {
        position += numSamples;
        if (position < stepEnd)
            return false;
        ++stepIndex;
        stepStart = stepEnd;
        stepEnd = boundary(stepIndex + 1);
        return true;
    }

private:
    std::int64_t boundary(std::int64_t k) const noexcept { return k * numerator / denominator; }

    std::int64_t numerator = referenceStep;
    std::int64_t denominator = 1;
    std::int64_t stepIndex = 0;
    std::int64_t stepStart = 0;
    std::int64_t stepEnd = 0;
    std::int64_t position = 0;
};

} // namespace vor38
