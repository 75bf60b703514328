// Prints, for each model, how much of the output of a pure sine is neither the sine nor one of its
// harmonics below Nyquist: the aliasing the drive stage folds back into the audible band. Whole
// processor at 48 kHz (2x oversampled), drive 1, sine at -6 dBFS, auto gain on as shipped.
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kFftOrder = 15;
constexpr int kFftSize = 1 << kFftOrder;
constexpr int kBlock = 512;
constexpr int kGuardBins = 10; // window main lobe plus leakage

std::vector<float> render(QuarvelAudioProcessor& processor, double frequency)
{
    const int length = kFftSize + 94 * kBlock; // about one second to settle
    std::vector<float> output(static_cast<size_t>(length));
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += kBlock)
    {
        for (int n = 0; n < kBlock; ++n)
            for (int c = 0; c < 2; ++c)
                buffer.setSample(
                    c, n, 0.5f * float(std::sin(2.0 * std::numbers::pi * frequency * (start + n) / kRate)));
        processor.processBlock(buffer, midi);
        std::copy_n(buffer.getReadPointer(0), kBlock, output.begin() + start);
    }
    return {output.end() - kFftSize, output.end()};
}

// Non-harmonic power relative to the total, in dB.
double nonHarmonicLevel(const std::vector<float>& x, double frequency)
{
    std::vector<float> data(2 * kFftSize, 0.0f);
    for (int n = 0; n < kFftSize; ++n)
    {
        // 4-term Blackman-Harris window: sidelobes below -92 dB.
        const double p = 2.0 * std::numbers::pi * n / (kFftSize - 1);
        const double w =
            0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p) - 0.01168 * std::cos(3 * p);
        data[size_t(n)] = float(w * x[size_t(n)]);
    }
    juce::dsp::FFT fft(kFftOrder);
    fft.performFrequencyOnlyForwardTransform(data.data());

    const double binHz = kRate / kFftSize;
    double harmonic = 0.0, other = 0.0;
    for (int bin = kGuardBins; bin < kFftSize / 2; ++bin)
    {
        const double power = double(data[size_t(bin)]) * data[size_t(bin)];
        const double f = bin * binHz;
        const double nearest = std::round(f / frequency) * frequency;
        (std::abs(f - nearest) <= kGuardBins * binHz ? harmonic : other) += power;
    }
    return 10.0 * std::log10(other / (harmonic + other));
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const char* models[] = {"overdrive", "clean", "overdrive zener", "clean zener"};
    std::printf("non-harmonic level at 48 kHz, drive 1, sine at -6 dBFS (dB relative to the whole output)\n");
    std::printf("%-16s %10s %10s\n", "model", "2.5 kHz", "5 kHz");
    for (int model = 0; model < 4; ++model)
    {
        std::printf("%-16s", models[model]);
        for (const double frequency : {2500.0, 5000.0})
        {
            auto processor = std::make_unique<QuarvelAudioProcessor>();
            auto set = [&](juce::AudioProcessorParameter* p, float value)
            { p->setValueNotifyingHost(value); };
            set(processor->driveParam, 1.0f);
            set(processor->overdriveSwitchParam, model % 2 == 0 ? 1.0f : 0.0f);
            set(processor->zenerSwitchParam, model >= 2 ? 1.0f : 0.0f);
            processor->prepareToPlay(kRate, kBlock);
            std::printf(" %10.1f", nonHarmonicLevel(render(*processor, frequency), frequency));
        }
        std::printf("\n");
    }
    return 0;
}
