#include "PluckedString.h"

#include <algorithm>
#include <cmath>

namespace
{
int nextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}
} // namespace

PluckedString::PluckedString(double rate)
    : sampleRate(rate),
      line(static_cast<size_t>(nextPowerOfTwo(static_cast<int>(rate / lowestFrequency) + 8))),
      mask(static_cast<int>(line.size()) - 1)
{
}

double PluckedString::getFrequency() const noexcept
{
    return baseFrequency * std::pow(2.0, semitoneOffset / 12.0);
}

void PluckedString::setDecay(double seconds) noexcept
{
    decaySeconds = seconds;
    // -60 dB after `seconds`, i.e. after frequency * seconds passes through the loop.
    loopGain = static_cast<float>(std::pow(10.0, -3.0 / (getFrequency() * decaySeconds)));
}

void PluckedString::pluck(double frequencyHz, const PluckStyle& style, NoiseGenerator& noise)
{
    baseFrequency = frequencyHz;
    semitoneOffset = 0.0;
    glideLength = 0;

    // The pick stops most of what the string was still doing.
    for (auto& sample : line)
        sample *= 0.15f;

    brightness = style.palmMuted ? 0.5f : 0.5f - 0.2f * style.velocity;
    muteCoefficient = style.palmMuted ? 0.55f : 0.0f;
    setDecay(style.palmMuted ? 0.3 : style.sustainSeconds);

    // One period of noise, low-passed more for a softer pick (pick direction and dynamics), then
    // combed at the pick position: harmonics with a node there are not excited. The burst fills one
    // trip round the loop, so the comb wraps round it too (and takes out the burst's DC).
    const auto period = static_cast<size_t>(std::lround(sampleRate / frequencyHz));
    const float smoothing = style.palmMuted ? 0.8f : 0.65f - 0.45f * style.velocity;
    std::vector<float> burst(period);
    float state = 0.0f;
    for (auto& sample : burst)
    {
        state = (1.0f - smoothing) * noise.next() + smoothing * state;
        sample = state;
    }
    const auto pickOffset = std::max<size_t>(
        1, static_cast<size_t>(std::lround(style.pickPosition * static_cast<float>(period))));
    // The darker muted burst carries less energy for the same pick stroke; make up for it.
    const float level = style.velocity * (style.palmMuted ? 2.0f : 1.0f);
    excitation.assign(period, 0.0f);
    for (size_t n = 0; n < period; ++n)
        excitation[n] = level * (burst[n] - burst[(n + period - pickOffset) % period]);
    excitationPosition = 0;
}

void PluckedString::glide(double semitones, double seconds, bool fretByFret)
{
    glideFrom = semitoneOffset;
    glideTo = semitones;
    glideLength = std::max(1, static_cast<int>(seconds * sampleRate));
    glidePosition = 0;
    glideByFret = fretByFret;
}

void PluckedString::damp()
{
    setDecay(std::min(decaySeconds, 0.08));
}

void PluckedString::advanceGlide() noexcept
{
    if (glidePosition >= glideLength)
        return;
    ++glidePosition;
    const double t = static_cast<double>(glidePosition) / glideLength;
    if (glideByFret)
    {
        // A slide passes each fret: the pitch moves in semitone steps.
        const double steps = std::abs(glideTo - glideFrom);
        const double direction = glideTo > glideFrom ? 1.0 : -1.0;
        semitoneOffset = glideFrom + direction * std::min(steps, std::floor(t * (steps + 1.0)));
    }
    else
    {
        // A bend eases in and out (smoothstep).
        semitoneOffset = glideFrom + (glideTo - glideFrom) * t * t * (3.0 - 2.0 * t);
    }
    setDecay(decaySeconds);
}

float PluckedString::readDelayed(double delaySamples) const noexcept
{
    // Third-order Lagrange interpolation around the integer delay d, with taps d-1 .. d+2 (d >= 2).
    // line[writeIndex] holds the previous output, one sample ago.
    const int d = static_cast<int>(delaySamples);
    const auto a = static_cast<float>(delaySamples - d);
    auto at = [this](int delay) { return line[static_cast<size_t>((writeIndex + 1 - delay) & mask)]; };
    const float hMinus = -a * (a - 1.0f) * (a - 2.0f) / 6.0f;
    const float h0 = (a + 1.0f) * (a - 1.0f) * (a - 2.0f) / 2.0f;
    const float h1 = -(a + 1.0f) * a * (a - 2.0f) / 2.0f;
    const float h2 = (a + 1.0f) * a * (a - 1.0f) / 6.0f;
    return hMinus * at(d - 1) + h0 * at(d) + h1 * at(d + 1) + h2 * at(d + 2);
}

float PluckedString::process() noexcept
{
    advanceGlide();

    // The loop's filters add their own low-frequency delay: brightness samples for the two-point
    // filter, c / (1 - c) for the one-pole palm-mute filter. The delay line makes up the rest.
    const double period = sampleRate / getFrequency();
    const double filterDelay = brightness + muteCoefficient / (1.0f - muteCoefficient);
    const double lineDelay = std::max(2.0, period - filterDelay);

    const float tap = readDelayed(lineDelay);
    // A pickup near the bridge hears the string's travelling waves and their reflection.
    const float pickupTap = readDelayed(std::max(2.0, pickupPosition * period));
    float looped = loopGain * ((1.0f - brightness) * tap + brightness * previousTap);
    previousTap = tap;
    muteState = (1.0f - muteCoefficient) * looped + muteCoefficient * muteState;
    looped = muteState;

    const float input = excitationPosition < excitation.size() ? excitation[excitationPosition++] : 0.0f;
    const float y = input + looped;
    writeIndex = (writeIndex + 1) & mask;
    line[static_cast<size_t>(writeIndex)] = y;
    return y - pickupTap;
}
