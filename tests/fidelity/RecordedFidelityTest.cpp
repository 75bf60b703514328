// The embedded networks against their circuits on sampled instruments: held-out parts that training
// never heard (strummed, jazz and muted guitar, a melody, finger and pick bass), rendered from our own
// MIDI parts by FluidSynth at build time (tools/train/recorded.py), through the plug-in's own inference.
#include "FidelityMeasures.h"
#include "circuits/CircuitFactory.h"
#include "drive/RT_LSTM.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vor38::fidelity
{
namespace
{
constexpr std::size_t warmUpSamples = 9600; // 100 ms of silence before the excerpt, not scored
constexpr std::array<double, 4> driveLevels{0.1, 0.3, 0.6, 1.0};
constexpr double peakAtMinus6dBFS = 0.5;

// What each model must hold at -6 dBFS peak, pooled over the four drives and for any one part at any
// one drive: the product's goals (overdrive 2 % pooled, overdrive + zener 1.5 %, clean models 0.3 %;
// no part above 5 %, the clean models' parts 1 %).
struct Bars
{
    const char* model;
    double pooled;
    double anyPart;
    double quietAfterBlockers; // clean models at -18 and -30 dBFS after the DC blockers, else 0
};
constexpr Bars bars[] = {{"overdrive", 0.02, 0.05, 0.0},
                         {"clean", 0.003, 0.01, 0.01},
                         {"overdrive_zener", 0.015, 0.05, 0.0},
                         {"clean_zener", 0.003, 0.01, 0.01}};

struct Part
{
    std::string name;
    std::size_t length;
};

struct Excerpt
{
    std::vector<float> samples;
    std::vector<Part> parts;
};

const Excerpt& excerpt()
{
    static const Excerpt e = []
    {
        Excerpt result;
        std::ifstream audio(VOR38_RECORDED_EXCERPT, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(audio),
                                      std::istreambuf_iterator<char>()};
        result.samples.resize(bytes.size() / sizeof(float));
        std::memcpy(result.samples.data(), bytes.data(), result.samples.size() * sizeof(float));
        std::ifstream list(VOR38_RECORDED_EXCERPT ".parts");
        std::string instrument, kind;
        std::size_t length = 0;
        while (list >> instrument >> kind >> length)
            result.parts.push_back({instrument + " " + kind, length});
        return result;
    }();
    return e;
}

struct Played
{
    std::vector<ErrorSums> perPart; // raw network output against the circuit's
    ErrorSums afterBlockers;        // both through the engine's DC blockers, whole excerpt
};

Played play(const std::string& model, double gain)
{
    std::vector<float> x(warmUpSamples, 0.0f);
    for (const float v : excerpt().samples)
        x.push_back(static_cast<float>(gain) * v);
    auto circuit = circuits::makeCircuit(model);
    const auto target = circuits::renderAligned(*circuit, x);

    const auto text = modelFileText(model);
    auto network = std::make_unique<RT_LSTM>();
    network->load_json(text.data(), text.size());
    network->reset();
    DcBlocker networkBlocker, targetBlocker;
    Played played;
    std::size_t partEnd = warmUpSamples;
    auto part = excerpt().parts.begin();
    played.perPart.resize(excerpt().parts.size());
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        const float y = network->process(x[n]);
        const float yBlocked = networkBlocker.process(y);
        const float tBlocked = targetBlocker.process(target[n]);
        if (n < warmUpSamples)
            continue;
        if (n == partEnd)
            partEnd += (part++)->length;
        played.perPart[static_cast<std::size_t>(part - excerpt().parts.begin() - 1)].add(y, target[n]);
        played.afterBlockers.add(yBlocked, tBlocked);
    }
    return played;
}

class RecordedFidelity : public ::testing::TestWithParam<Bars>
{
};

TEST_P(RecordedFidelity, ImitatesItsCircuitOnSampledInstruments)
{
    const auto& bar = GetParam();
    ASSERT_FALSE(excerpt().parts.empty()) << "no excerpt at " << VOR38_RECORDED_EXCERPT;
    ErrorSums pooled;
    for (const double drive : driveLevels)
    {
        const auto played = play(bar.model, peakAtMinus6dBFS * drive);
        for (std::size_t p = 0; p < played.perPart.size(); ++p)
        {
            const auto& sums = played.perPart[p];
            pooled.add(sums);
            std::cout << bar.model << " drive " << drive << " " << excerpt().parts[p].name << ": ESR "
                      << 100.0 * sums.esr() << " %\n";
            EXPECT_LE(sums.esr(), bar.anyPart) << excerpt().parts[p].name << " at drive " << drive;
        }
    }
    std::cout << bar.model << " pooled: ESR " << 100.0 * pooled.esr() << " %\n";
    EXPECT_LE(pooled.esr(), bar.pooled);
}

// Quiet playing: what is left after the engine's DC blockers, where the networks' small constant
// offset is gone, as a listener hears it.
TEST_P(RecordedFidelity, HoldsQuietPlayingAfterTheDcBlockers)
{
    const auto& bar = GetParam();
    if (bar.quietAfterBlockers == 0.0)
        GTEST_SKIP() << "measured for the clean models";
    for (const double decibels : {-18.0, -30.0})
    {
        const auto played = play(bar.model, std::pow(10.0, decibels / 20.0));
        std::cout << bar.model << " at " << decibels << " dBFS after the DC blockers: ESR "
                  << 100.0 * played.afterBlockers.esr() << " %\n";
        EXPECT_LE(played.afterBlockers.esr(), bar.quietAfterBlockers) << decibels << " dBFS";
    }
}

INSTANTIATE_TEST_SUITE_P(EmbeddedModels, RecordedFidelity, ::testing::ValuesIn(bars),
                         [](const auto& testInfo) { return std::string(testInfo.param.model); });

} // namespace
} // namespace vor38::fidelity
