// The same sound at every sample rate: the networks run near their training rate whatever the host
// rate, the steps of the chain last the same time, and the reported latency is the real delay.
#include "ResamplingStream.h"
#include "ScriptedRender.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kReferenceRate = 48000.0;

// Channels held in memory, as a stream for the renderer's resampler.
class ChannelsStream final : public SampleStream
{
public:
    ChannelsStream(const Channels& channelsToRead, double rate) : channels(channelsToRead), sampleRate(rate)
    {
    }

    int getNumChannels() const override { return static_cast<int>(channels.size()); }
    double getSampleRate() const override { return sampleRate; }
    juce::int64 getLengthInSamples() const override { return static_cast<juce::int64>(channels[0].size()); }
    void read(float* const* out, int numSamples) override
    {
        for (size_t c = 0; c < channels.size(); ++c)
            for (int n = 0; n < numSamples; ++n)
            {
                const auto index = static_cast<size_t>(position + n);
                out[c][n] = index < channels[c].size() ? channels[c][index] : 0.0f;
            }
        position += numSamples;
    }

private:
    const Channels& channels;
    double sampleRate;
    juce::int64 position = 0;
};

Channels resampledToReferenceRate(const Channels& channels, double sampleRate)
{
    ChannelsStream source(channels, sampleRate);
    ResamplingStream resampled(source, kReferenceRate);
    Channels out(channels.size(), std::vector<float>(static_cast<size_t>(resampled.getLengthInSamples())));
    std::vector<float*> pointers;
    for (auto& c : out)
        pointers.push_back(c.data());
    resampled.read(pointers.data(), static_cast<int>(out[0].size()));
    return out;
}

// Energy of the difference over the energy of the reference, both below 15 kHz, in a Hann-windowed
// stretch of 65536 samples (1.37 s at 48 kHz) starting at `from`, summed over the channels.
double errorToSignalBelow15kHz(const Channels& reference, const Channels& test, size_t from)
{
    constexpr int order = 16;
    constexpr size_t size = size_t(1) << order;
    const auto lastBin = static_cast<size_t>(15000.0 / kReferenceRate * size);
    juce::dsp::FFT fft(order);
    double error = 0.0, signal = 0.0;
    for (size_t c = 0; c < reference.size(); ++c)
    {
        std::vector<float> r(2 * size), e(2 * size);
        for (size_t n = 0; n < size; ++n)
        {
            const auto w =
                static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(n) / size));
            r[n] = w * reference[c][from + n];
            e[n] = w * (test[c][from + n] - reference[c][from + n]);
        }
        fft.performRealOnlyForwardTransform(r.data(), true);
        fft.performRealOnlyForwardTransform(e.data(), true);
        for (size_t k = 1; k < lastBin; ++k)
        {
            signal += double(r[2 * k]) * r[2 * k] + double(r[2 * k + 1]) * r[2 * k + 1];
            error += double(e[2 * k]) * e[2 * k] + double(e[2 * k + 1]) * e[2 * k + 1];
        }
    }
    return error / signal;
}

// Auto gain on, drive 0.6, the start-up switch to the clean model, a switch to overdrive at 0.5 s
// and a drive move at 1 s; the reported latency removed.
Channels renderCompensated(double sampleRate)
{
    const auto input = guitarLikeSignal(sampleRate, 1.8);
    const auto output = renderScripted(input, sampleRate, {512}, 512, {{0.0, "drive", 0.6f}},
                                       {{0.5, "overdriveSwitch", 1.0f}, {1.0, "drive", 0.9f}});
    ProcessorHarness probe;
    probe.prepare(sampleRate, 512);
    const auto latency = static_cast<size_t>(probe.processor.getLatencySamples());
    Channels aligned;
    for (const auto& c : output)
        aligned.emplace_back(c.begin() + static_cast<std::ptrdiff_t>(latency), c.end());
    return aligned;
}

class SampleRates : public ::testing::TestWithParam<double>
{
};

TEST_P(SampleRates, SoundAsAt48kHzWithin1PercentEsrBelow15kHz)
{
    static const auto reference = renderCompensated(kReferenceRate);
    const auto output = resampledToReferenceRate(renderCompensated(GetParam()), GetParam());
    const double esr = errorToSignalBelow15kHz(reference, output, static_cast<size_t>(0.3 * kReferenceRate));
    RecordProperty("esrPercent", std::to_string(100.0 * esr));
    EXPECT_LE(esr, 0.01);
}

INSTANTIATE_TEST_SUITE_P(HostRates, SampleRates,
                         ::testing::Values(44100.0, 88200.0, 96000.0, 176400.0, 192000.0),
                         [](const auto& info) { return std::to_string(int(info.param)); });

// With the mix at 0 the output is the dry path, delayed as the wet one: a click comes out exactly
// the reported latency later, on either sample of a pair where the rate is halved.
TEST(SampleRateLatency, ReportedLatencyIsTheDelayOfAClick)
{
    for (const double rate : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (const int parity : {0, 1})
        {
            SCOPED_TRACE(std::to_string(rate) + " Hz, click on sample parity " + std::to_string(parity));
            const auto click = static_cast<size_t>(std::llround(0.2 * rate)) / 2 * 2 + size_t(parity);
            Channels input(2, std::vector<float>(static_cast<size_t>(0.3 * rate), 0.0f));
            input[0][click] = input[1][click] = 0.5f;
            ProcessorHarness h;
            h.set("mix", 0.0f);
            h.prepare(rate, 512);
            const auto output = h.run(input, 512);

            size_t loudest = 0;
            for (size_t n = 0; n < output[0].size(); ++n)
                if (std::abs(output[0][n]) > std::abs(output[0][loudest]))
                    loudest = n;
            EXPECT_EQ(static_cast<int>(loudest - click), h.processor.getLatencySamples());
            EXPECT_GT(std::abs(output[0][loudest]), 0.2f);
        }
}
} // namespace
