#include "GuitarPlayer.h"
#include "GuitarScore.h"
#include "PluckedString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

std::vector<float> run(PluckedString& string, double seconds)
{
    std::vector<float> out(static_cast<size_t>(seconds * sampleRate));
    for (auto& x : out)
        x = string.process();
    return out;
}

// The fundamental of a stretch of a periodic signal: the first autocorrelation peak above 0.8 of
// the zero-lag value, refined by a parabola through its neighbours.
double pitchOf(const std::vector<float>& x, size_t from, size_t length)
{
    auto correlation = [&](size_t lag)
    {
        double sum = 0.0;
        for (size_t n = from; n < from + length; ++n)
            sum += static_cast<double>(x[n]) * x[n + lag];
        return sum;
    };
    const double zeroLag = correlation(0);
    const auto shortest = static_cast<size_t>(sampleRate / 1500.0);
    const auto longest = static_cast<size_t>(sampleRate / 60.0);
    for (size_t lag = shortest; lag < longest; ++lag)
    {
        const double before = correlation(lag - 1), here = correlation(lag), after = correlation(lag + 1);
        if (here > 0.8 * zeroLag && here >= before && here >= after)
        {
            const double shift = 0.5 * (before - after) / (before - 2.0 * here + after);
            return sampleRate / (static_cast<double>(lag) + shift);
        }
    }
    return 0.0;
}

double cents(double frequency, double reference)
{
    return 1200.0 * std::log2(frequency / reference);
}

double rms(const std::vector<float>& x, double fromSeconds, double toSeconds)
{
    double sum = 0.0;
    const auto from = static_cast<size_t>(fromSeconds * sampleRate),
               to = static_cast<size_t>(toSeconds * sampleRate);
    for (size_t n = from; n < to; ++n)
        sum += static_cast<double>(x[n]) * x[n];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// Magnitude of one frequency over a stretch (a single DFT bin, Goertzel's recursion).
double magnitudeAt(const std::vector<float>& x, double frequency, size_t from, size_t length)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t n = from; n < from + length; ++n)
    {
        const double s0 = x[n] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - coefficient * s1 * s2);
}
} // namespace

TEST(PluckedString, PlaysInTuneAcrossTheNeck)
{
    for (const double frequency : {82.41, 110.0, 196.0, 329.63, 659.26, 987.77})
    {
        NoiseGenerator noise(7);
        PluckedString string(sampleRate);
        string.pluck(frequency, PluckStyle{}, noise);
        const auto out = run(string, 0.5);
        EXPECT_NEAR(cents(pitchOf(out, 4800, 9600), frequency), 0.0, 2.0) << frequency << " Hz";
    }
}

TEST(PluckedString, BendsAndSlidesEndOnTheTargetPitch)
{
    struct Case
    {
        bool fretByFret;
        double semitones;
    };
    for (const auto c : {Case{false, 2.0}, Case{true, 2.0}, Case{false, -1.0}, Case{true, 3.0}})
    {
        NoiseGenerator noise(3);
        PluckedString string(sampleRate);
        string.pluck(220.0, PluckStyle{}, noise);
        run(string, 0.1);
        string.glide(c.semitones, 0.15, c.fretByFret);
        const auto out = run(string, 0.5);
        const double target = 220.0 * std::pow(2.0, c.semitones / 12.0);
        EXPECT_NEAR(cents(pitchOf(out, 9600, 4800), target), 0.0, 3.0)
            << (c.fretByFret ? "slide " : "bend ") << c.semitones;
    }
}

// A slide passes the frets on the way: in the middle of a two-fret slide it sits on the one between.
TEST(PluckedString, SlideStepsThroughTheFretsInBetween)
{
    NoiseGenerator noise(5);
    PluckedString string(sampleRate);
    string.pluck(220.0, PluckStyle{}, noise);
    run(string, 0.1);
    string.glide(2.0, 0.6, true);
    const auto out = run(string, 0.4);
    EXPECT_NEAR(cents(pitchOf(out, 12000, 4800), 220.0 * std::pow(2.0, 1.0 / 12.0)), 0.0, 3.0);
}

TEST(PluckedString, PalmMutedAndDampedNotesDieQuickly)
{
    auto levelDrop = [](bool palmMuted, bool damped)
    {
        NoiseGenerator noise(11);
        PluckedString string(sampleRate);
        PluckStyle style;
        style.palmMuted = palmMuted;
        string.pluck(110.0, style, noise);
        auto out = run(string, 0.1);
        if (damped)
            string.damp();
        const auto rest = run(string, 0.5);
        out.insert(out.end(), rest.begin(), rest.end());
        return decibels(rms(out, 0.5, 0.6) / rms(out, 0.0, 0.1));
    };
    const double ringing = levelDrop(false, false);
    EXPECT_GT(ringing, -20.0);                           // an open low string still rings after half a second
    EXPECT_LT(levelDrop(true, false), -40.0) << ringing; // a palm mute is a short thud
    EXPECT_LT(levelDrop(false, true), -60.0);            // the fretting hand stops the note
}

// Picked in the middle, a string has no even harmonics (they have a node there); picked near the
// bridge it has them.
TEST(PluckedString, PickPositionShapesTheHarmonics)
{
    auto secondHarmonicDb = [](float pickPosition)
    {
        NoiseGenerator noise(13);
        PluckedString string(sampleRate);
        PluckStyle style;
        style.pickPosition = pickPosition;
        string.pluck(100.0, style, noise);
        const auto out = run(string, 0.5);
        return decibels(magnitudeAt(out, 200.0, 4800, 19200) / magnitudeAt(out, 100.0, 4800, 19200));
    };
    EXPECT_LT(secondHarmonicDb(0.5f), secondHarmonicDb(0.12f) - 20.0);
}

TEST(GuitarPlayer, DemoPhraseIsRepeatableScaledAndEndsInSilence)
{
    const auto first =
        GuitarPlayer(sampleRate, 38).play(GuitarScore::demoPhrase(), GuitarScore::lengthSeconds, 0.5f);
    const auto second =
        GuitarPlayer(sampleRate, 38).play(GuitarScore::demoPhrase(), GuitarScore::lengthSeconds, 0.5f);
    EXPECT_EQ(first, second);

    float peak = 0.0f;
    for (float x : first)
        peak = std::max(peak, std::abs(x));
    EXPECT_FLOAT_EQ(peak, 0.5f);
    // The last chord has been damped and has died away before the file ends: no cut-off note.
    EXPECT_LT(decibels(rms(first, GuitarScore::lengthSeconds - 0.1, GuitarScore::lengthSeconds) / peak),
              -80.0);
}

// Every note of the score sounds at its pitch: one sample point per single note of the line.
TEST(GuitarPlayer, LineNotesSoundAtTheirPitches)
{
    const auto phrase =
        GuitarPlayer(sampleRate, 38).play(GuitarScore::demoPhrase(), GuitarScore::lengthSeconds, 0.5f);
    struct Check
    {
        double at;
        int string;
        int fret;
        double bentBy;
    };
    for (const auto c : {Check{4.55, 3, 7, 0}, Check{5.2, 3, 9, 2}, Check{5.8, 4, 8, 0},
                         Check{6.45, 4, 10, 2}, Check{6.8, 5, 7, 0}, Check{7.3, 3, 9, 0}})
    {
        const double expected = GuitarScore::frequencyOf(c.string, c.fret) * std::pow(2.0, c.bentBy / 12.0);
        EXPECT_NEAR(cents(pitchOf(phrase, static_cast<size_t>(c.at * sampleRate), 2400), expected), 0.0, 5.0)
            << "at " << c.at << " s";
    }
}
