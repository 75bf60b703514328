#pragma once

#include "NoiseGenerator.h"

#include <cstddef>
#include <vector>

// How a note is picked and held.
struct PluckStyle
{
    float velocity = 0.8f;      // 0..1: loudness and brightness of the pick
    float pickPosition = 0.2f;  // distance of the pick from the bridge, as a share of the string
    bool palmMuted = false;     // the picking hand's palm rests on the strings near the bridge
    double sustainSeconds = 4.; // time for the ringing note to fall by 60 dB
};

// One guitar string: the extended Karplus-Strong model of Jaffe and Smith ("Extensions of the
// Karplus-Strong Plucked-String Algorithm", Computer Music Journal 7(2), 1983). A delay line one
// period long is closed through a loss factor and a two-point damping filter (highs die sooner);
// a noise burst shaped by a pick-direction low-pass and a pick-position comb excites it. The period
// is read with third-order Lagrange interpolation so the pitch can glide (bends, slides), and the
// output is taken as a pickup near the bridge sees the string (a second comb).
class PluckedString
{
public:
    explicit PluckedString(double sampleRate);

    void pluck(double frequencyHz, const PluckStyle& style, NoiseGenerator& noise);
    // Moves the pitch by `semitones` from the plucked note within `seconds`: smoothly for a bend,
    // one fret at a time for a slide.
    void glide(double semitones, double seconds, bool fretByFret);
    // The fretting hand lets go: the note dies within about 0.1 s.
    void damp();

    float process() noexcept;

    double getFrequency() const noexcept;

    static constexpr double lowestFrequency = 60.0;
    static constexpr double pickupPosition = 0.12; // bridge pickup, share of the string length

private:
    float readDelayed(double delaySamples) const noexcept;
    void setDecay(double seconds) noexcept;
    void advanceGlide() noexcept;

    double sampleRate;
    std::vector<float> line;
    int writeIndex = 0;
    int mask;

    double baseFrequency = 110.0;
    double semitoneOffset = 0.0;
    double glideFrom = 0.0;
    double glideTo = 0.0;
    int glideLength = 0;
    int glidePosition = 0;
    bool glideByFret = false;

    double decaySeconds = 4.0;
    float loopGain = 0.0f;     // loss per pass through the loop
    float brightness = 0.5f;   // weight of the older sample in the two-point damping filter
    float muteCoefficient = 0; // extra one-pole low-pass in the loop for palm mutes
    float previousTap = 0.0f;
    float muteState = 0.0f;

    std::vector<float> excitation;
    std::size_t excitationPosition = 0;
};
