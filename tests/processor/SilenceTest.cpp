// Digital silence: the idle chain writes exactly what the chain computing every stage at rest
// writes, its meter shows the same, and waking up from idle stays within 1e-6 of a chain that never
// rests.
#include "ScriptedRender.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

namespace
{
using Mode = QuarvelAudioProcessor::SilenceMode;

struct SilenceCase
{
    const char* name;
    double sampleRate;
    // Builds the input for a rate; changes are written between blocks at their time.
    Channels (*input)(double sampleRate);
    std::vector<ParameterChange> changes;
    std::vector<ParameterChange> settings; // before prepareToPlay (their times unused)
};

void PrintTo(const SilenceCase& scenario, std::ostream* os)
{
    *os << scenario.name << " at " << scenario.sampleRate << " Hz";
}

constexpr double kSeconds = 3.5;

Channels silence(double sampleRate)
{
    return Channels(2, std::vector<float>(static_cast<size_t>(kSeconds * sampleRate), 0.0f));
}

// A second of loud strings, two seconds of silence, then the strings again.
Channels chordSilenceChord(double sampleRate)
{
    auto x = silence(sampleRate);
    const auto chord = guitarLikeSignal(sampleRate, 1.0);
    const auto again = static_cast<size_t>(3.0 * sampleRate);
    for (size_t c = 0; c < 2; ++c)
        for (size_t n = 0; n < chord[c].size(); ++n)
        {
            x[c][n] = 3.0f * chord[c][n];
            if (again + n < x[c].size())
                x[c][again + n] = chord[c][n];
        }
    return x;
}

// One full-scale sample on the left channel, 1.5 s into silence.
Channels clickInSilence(double sampleRate)
{
    auto x = silence(sampleRate);
    x[0][static_cast<size_t>(1.5 * sampleRate)] = 1.0f;
    return x;
}

// The strings, then a "silence" of values in the denormal range (flushed to zero by the chain),
// then a click.
Channels denormalSilence(double sampleRate)
{
    auto x = chordSilenceChord(sampleRate);
    const auto from = static_cast<size_t>(1.0 * sampleRate), to = static_cast<size_t>(3.0 * sampleRate);
    for (size_t c = 0; c < 2; ++c)
        for (size_t n = from; n < to; ++n)
            x[c][n] = (n % 3 == 0 ? 1.0e-40f : (n % 3 == 1 ? -3.0e-39f : 0.0f));
    x[1][static_cast<size_t>(2.5 * sampleRate)] = 0.5f;
    return x;
}

class SilenceModes : public ::testing::TestWithParam<SilenceCase>
{
};

TEST_P(SilenceModes, IdleWritesWhatTheRestingChainComputesAndWakesWithinAMillionth)
{
    const auto& scenario = GetParam();
    const auto input = scenario.input(scenario.sampleRate);
    const int length = static_cast<int>(input[0].size());

    std::array<ProcessorHarness, 3> chains;
    const std::array<Mode, 3> modes{Mode::skip, Mode::computeAtRest, Mode::neverRest};
    for (size_t i = 0; i < chains.size(); ++i)
    {
        chains[i].processor.setSilenceMode(modes[i]);
        for (const auto& s : scenario.settings)
            chains[i].set(s.id, s.value);
        chains[i].prepare(scenario.sampleRate, 512);
    }

    // Ragged host blocks, cut where a change falls, as an automating host cuts them.
    const int blockSizes[] = {256, 17, 512, 1000, 64};
    std::array<Channels, 3> outputs{input, input, input};
    bool wasIdle = false;
    size_t nextChange = 0, nextSize = 0;
    double largestWakeDifference = 0.0;
    for (int start = 0; start < length;)
    {
        int end = std::min(length, start + blockSizes[nextSize++ % std::size(blockSizes)]);
        for (; nextChange < scenario.changes.size(); ++nextChange)
        {
            const auto at =
                static_cast<int>(std::llround(scenario.changes[nextChange].seconds * scenario.sampleRate));
            if (at > start)
            {
                end = std::min(end, at);
                break;
            }
            for (auto& chain : chains)
                chain.set(scenario.changes[nextChange].id, scenario.changes[nextChange].value);
        }
        const int n = end - start;
        for (size_t i = 0; i < chains.size(); ++i)
        {
            juce::AudioBuffer<float> buffer(2, n);
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom(c, 0, input[size_t(c)].data() + start, n);
            chains[i].process(buffer);
            for (int c = 0; c < 2; ++c)
                std::copy_n(buffer.getReadPointer(c), n, outputs[i][size_t(c)].data() + start);
        }
        wasIdle = wasIdle || chains[0].processor.isIdle();
        ASSERT_EQ(chains[0].processor.meterLevel.load(), chains[1].processor.meterLevel.load())
            << "meter after the block ending at " << end;
        start = end;
    }

    for (size_t c = 0; c < 2; ++c)
        for (int k = 0; k < length; ++k)
        {
            const auto n = static_cast<size_t>(k);
            ASSERT_EQ(outputs[0][c][n], outputs[1][c][n]) << "channel " << c << ", sample " << k;
            largestWakeDifference = std::max(largestWakeDifference,
                                             std::abs(double(outputs[0][c][n]) - double(outputs[2][c][n])));
        }
    EXPECT_TRUE(wasIdle) << "the chain never went idle";
    EXPECT_LE(largestWakeDifference, 1.0e-6);
}

// Each network leaves its own residue in the DC blockers (a constant or a small cycle, depending on
// the model, the rate and the kernels): every one must still come to rest.
class SilenceAfterEveryModel : public ::testing::TestWithParam<std::tuple<int, double>>
{
};

TEST_P(SilenceAfterEveryModel, GoesIdleWithinASecondAndAHalf)
{
    const auto [model, sampleRate] = GetParam();
    ProcessorHarness chain;
    chain.set(ParameterIds::overdriveSwitch, model % 2 == 0 ? 1.0f : 0.0f);
    chain.set(ParameterIds::zenerSwitch, model >= 2 ? 1.0f : 0.0f);
    chain.prepare(sampleRate, 512);
    auto input = guitarLikeSignal(sampleRate, 2.0);
    for (auto& channel : input)
        std::fill(channel.begin() + static_cast<std::ptrdiff_t>(0.5 * sampleRate), channel.end(), 0.0f);
    chain.run(input, 512);
    EXPECT_TRUE(chain.processor.driveEngine.isResting());
    EXPECT_TRUE(chain.processor.isIdle());
}

INSTANTIATE_TEST_SUITE_P(ModelsAndRates, SilenceAfterEveryModel,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(44100.0, 48000.0, 96000.0, 192000.0)));

std::vector<SilenceCase> cases()
{
    std::vector<SilenceCase> all;
    for (const double rate : {44100.0, 48000.0, 96000.0, 192000.0})
    {
        all.push_back({"silenceAfterALoudChord", rate, chordSilenceChord, {}, {}});
        all.push_back({"parameterMovesInSilence",
                       rate,
                       chordSilenceChord,
                       {{1.8, ParameterIds::drive, 0.3f},
                        {1.9, ParameterIds::outputTrim, 6.0f},
                        {2.0, ParameterIds::tone, 4.0f},
                        {2.1, ParameterIds::mix, 60.0f},
                        {2.2, ParameterIds::overdriveSwitch, 0.0f}},
                       {{0.0, ParameterIds::autoGain, 1.0f}}});
        all.push_back(
            {"aSingleClickInSilence", rate, clickInSilence, {}, {{0.0, ParameterIds::highpassFreq, 80.0f}}});
        all.push_back({"denormalRangeInput", rate, denormalSilence, {}, {{0.0, ParameterIds::mix, 70.0f}}});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, SilenceModes, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" +
                                    std::to_string(static_cast<int>(info.param.sampleRate));
                         });
} // namespace
