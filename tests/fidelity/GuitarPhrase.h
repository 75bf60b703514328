#pragma once

#include <cstdint>
#include <vector>

namespace vor38::fidelity
{

// Guitar-like test material at 96 kHz, made here rather than by the trainer so the measurement
// never sees a training signal: the demo phrase's plucked strings (tools/demo) over E2-E5 as single
// notes, strummed chords and palm-muted eighths, in an order and at levels drawn from the seed,
// normalised to a peak of 1.0.
class GuitarPhrase
{
public:
    static std::vector<float> make(double seconds, std::uint64_t seed);
};

} // namespace vor38::fidelity
