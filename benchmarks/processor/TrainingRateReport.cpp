// The networks were trained at 96 kHz; at hosts of the 44.1 kHz family they run at 88.2 kHz. This
// prints, for each model, how far that is from the network at 96 kHz (ESR below 15 kHz, the
// demo guitar phrase at drive 0.3 and 1), run three ways at 88.2 kHz:
//   as it is;
//   with the fractional-delay state adjustment of Carson et al. ("Sample rate independent recurrent
//   neural networks for audio effects processing", DAFx 2024; "Resampling filter design for
//   multirate neural audio effect processing", arXiv:2501.18470): the recurrence takes its state
//   from L = 88.2 / 96 of a sample back. As L < 1 that point lies between the newest two states
//   and is extrapolated linearly from them;
//   resampled: 88.2 -> 96 kHz, the network at 96 kHz, 96 -> 88.2 kHz, with cubic Lagrange
//   interpolation (the signal there is 2x oversampled, so a short interpolator is enough).
// The processor runs the networks as they are; see TrainingRateStage.h.
#include "ResamplingStream.h"
#include "core/LstmKernels.h"
#include "core/LstmModelLoader.h"
#include "core/LstmNetwork.h"

#include "GuitarPlayer.h"
#include "GuitarScore.h"

#include <juce_dsp/juce_dsp.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace
{
using Signal = std::vector<float>;

constexpr double kTrainingRate = 96000.0;
constexpr double kRunRate = 88200.0;
constexpr int kFftOrder = 18; // 2.7 s at 96 kHz

class SignalStream final : public SampleStream
{
public:
    SignalStream(const Signal& samples, double rate) : signal(samples), sampleRate(rate) {}
    int getNumChannels() const override { return 1; }
    double getSampleRate() const override { return sampleRate; }
    juce::int64 getLengthInSamples() const override { return static_cast<juce::int64>(signal.size()); }
    void read(float* const* channels, int numSamples) override
    {
        for (int n = 0; n < numSamples; ++n, ++position)
            channels[0][n] = position < signal.size() ? signal[position] : 0.0f;
    }

private:
    const Signal& signal;
    double sampleRate;
    size_t position = 0;
};

// Windowed-sinc conversion, images and aliases about 100 dB down.
Signal resampled(const Signal& x, double from, double to)
{
    SignalStream source(x, from);
    ResamplingStream stream(source, to);
    Signal y(static_cast<size_t>(stream.getLengthInSamples()));
    float* channel = y.data();
    stream.read(&channel, static_cast<int>(y.size()));
    return y;
}

// Cubic Lagrange interpolation at the points n * from / to, n = 0, 1, ...
Signal lagrange(const Signal& x, double from, double to)
{
    const auto at = [&](long k)
    { return k >= 0 && k < static_cast<long>(x.size()) ? double(x[size_t(k)]) : 0.0; };
    Signal y(static_cast<size_t>(static_cast<double>(x.size()) * to / from));
    for (size_t n = 0; n < y.size(); ++n)
    {
        const double p = static_cast<double>(n) * from / to;
        const auto k = static_cast<long>(std::floor(p));
        const double t = p - static_cast<double>(k);
        y[n] = static_cast<float>(
            -t * (t - 1) * (t - 2) / 6 * at(k - 1) + (t + 1) * (t - 1) * (t - 2) / 2 * at(k) -
            (t + 1) * t * (t - 2) / 2 * at(k + 1) + (t + 1) * t * (t - 1) / 6 * at(k + 2));
    }
    return y;
}

class Network
{
public:
    explicit Network(const std::string& path)
    {
        std::ifstream file(path);
        vor38::loadTorchStateDict(nlohmann::json::parse(file).at("state_dict"), network.weights);
    }

    // Output of the network (with its skip connection) from a settled state.
    Signal run(const Signal& x)
    {
        settle();
        Signal y = x;
        kernels.mono1(network.weights, network.state, y.data(), static_cast<int>(y.size()));
        return y;
    }

    // Each sample starts from the state L samples back, L < 1: (2 - L) s[n-1] - (1 - L) s[n-2].
    Signal runWithStateDelay(const Signal& x, double delay)
    {
        settle();
        auto newest = network.state, before = network.state;
        Signal y = x;
        for (auto& sample : y)
        {
            for (int u = 0; u < vor38::lstmUnits; ++u)
            {
                network.state.h[u] = float((2.0 - delay) * newest.h[u] - (1.0 - delay) * before.h[u]);
                network.state.c[u] = float((2.0 - delay) * newest.c[u] - (1.0 - delay) * before.c[u]);
            }
            kernels.mono1(network.weights, network.state, &sample, 1);
            before = newest;
            newest = network.state;
        }
        return y;
    }

private:
    void settle()
    {
        network.resetState();
        Signal silence(5000, 0.0f);
        kernels.mono1(network.weights, network.state, silence.data(), static_cast<int>(silence.size()));
    }

    vor38::LstmNetwork<1> network;
    const vor38::LstmKernels& kernels = vor38::lstmKernels(vor38::defaultSimdPath());
};

// Error over reference energy below 15 kHz, from 0.1 s on, Hann-windowed, both at 96 kHz.
double esrBelow15kHz(const Signal& reference, const Signal& test)
{
    constexpr size_t size = size_t(1) << kFftOrder;
    const auto from = static_cast<size_t>(0.1 * kTrainingRate);
    std::vector<float> r(2 * size), e(2 * size);
    for (size_t n = 0; n < size; ++n)
    {
        const auto w = float(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(n) / size));
        r[n] = w * reference[from + n];
        e[n] = w * (test[from + n] - reference[from + n]);
    }
    juce::dsp::FFT fft(kFftOrder);
    fft.performRealOnlyForwardTransform(r.data(), true);
    fft.performRealOnlyForwardTransform(e.data(), true);
    double error = 0.0, signal = 0.0;
    for (size_t k = 1; k < size_t(15000.0 / kTrainingRate * size); ++k)
    {
        signal += double(r[2 * k]) * r[2 * k] + double(r[2 * k + 1]) * r[2 * k + 1];
        error += double(e[2 * k]) * e[2 * k] + double(e[2 * k + 1]) * e[2 * k + 1];
    }
    return 100.0 * error / signal;
}
} // namespace

int main()
{
    constexpr double phraseRate = 48000.0;
    GuitarPlayer player(phraseRate, 38);
    const auto phrase = player.play(GuitarScore::demoPhrase(), 3.0, 0.5f);

    std::printf("ESR below 15 kHz against the network at 96 kHz, in %% (demo phrase, 3 s)\n");
    std::printf("%-16s %5s %10s %14s %10s\n", "model", "drive", "88.2 kHz", "state delay", "resampled");
    for (const char* model : {"overdrive", "clean", "overdrive_zener", "clean_zener"})
    {
        Network network(std::string(VOR38_MODELS_DIR) + "/" + model + ".json");
        for (const float drive : {0.3f, 1.0f})
        {
            Signal input = phrase;
            for (auto& x : input)
                x *= drive;
            const auto atTraining = resampled(input, phraseRate, kTrainingRate);
            const auto atRun = resampled(input, phraseRate, kRunRate);

            const auto reference = network.run(atTraining);
            const auto plain = resampled(network.run(atRun), kRunRate, kTrainingRate);
            const auto delayed = resampled(network.runWithStateDelay(atRun, kRunRate / kTrainingRate),
                                           kRunRate, kTrainingRate);
            const auto viaTrainingRate = resampled(
                lagrange(network.run(lagrange(atRun, kRunRate, kTrainingRate)), kTrainingRate, kRunRate),
                kRunRate, kTrainingRate);
            std::printf("%-16s %5.1f %10.4f %14.4f %10.4f\n", model, double(drive),
                        esrBelow15kHz(reference, plain), esrBelow15kHz(reference, delayed),
                        esrBelow15kHz(reference, viaTrainingRate));
        }
    }
    std::printf("Cost per second of audio at 88.2 kHz: as it is 88200 network steps; with the state delay\n"
                "the same plus 160 multiply-adds per step and one kernel call per sample; resampled 96000\n"
                "network steps (+8.8 %%) plus two interpolators and their latency.\n");
    return 0;
}
