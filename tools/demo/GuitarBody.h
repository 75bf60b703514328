#pragma once

#include "Biquad.h"

#include <array>

// What the strings' sum goes through before it leaves the instrument: a few body resonances
// added to the direct sound, and the pickup's own resonance (its inductance with the cable's
// capacitance, a resonant low-pass around 3.5 kHz), with the low end below the low E rolled off.
class GuitarBody
{
public:
    explicit GuitarBody(double sampleRate);

    float process(float stringSignal) noexcept;

private:
    struct Mode
    {
        Biquad resonance;
        double gain;
    };

    std::array<Mode, 4> modes;
    Biquad pickupResonance;
    Biquad lowCut;
};
