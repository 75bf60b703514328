/*
 * Adds four weighted band-pass body modes to the direct string signal, then applies the pickup
 * low-pass and a 60 Hz high-pass.
 */
#include "GuitarBody.h"

GuitarBody::GuitarBody(double sampleRate)
    : modes{{{Biquad::bandpass(sampleRate, 105.0, 6.0), 0.35},
             {Biquad::bandpass(sampleRate, 220.0, 9.0), 0.25},
             {Biquad::bandpass(sampleRate, 410.0, 12.0), 0.15},
             {Biquad::bandpass(sampleRate, 780.0, 10.0), 0.08}}},
      pickupResonance(Biquad::lowpass(sampleRate, 3500.0, 1.6)),
      lowCut(Biquad::highpass(sampleRate, 60.0, 0.7071))
{
}

float GuitarBody::process(float stringSignal) noexcept
{
    double body = stringSignal;
    for (auto& mode : modes)
        body += mode.gain * mode.resonance.process(stringSignal);
    return static_cast<float>(lowCut.process(pickupResonance.process(body)));
}
