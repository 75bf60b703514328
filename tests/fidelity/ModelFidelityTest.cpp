/*
 * Checks each embedded network against the circuit it imitates on the seeded guitar phrase, at
 * four drive levels, by error-to-signal ratio per level and pooled over the levels. For each
 * level, measure prepends warm-up silence to the scaled phrase, renders the circuit's aligned
 * target, loads the model's JSON into RT_LSTM and runs both sample by sample. Error sums are kept
 * only after the warm-up. The test prints raw and DC-blocked figures, but only the raw ones are
 * asserted.
 */
#include "FidelityMeasures.h"
#include "GuitarPhrase.h"
#include "circuits/CircuitFactory.h"
#include "drive/RT_LSTM.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

constexpr std::uint64_t heldOutSeed = 0x5eed'f1de'11ce; // never used by the trainer
constexpr double phraseSeconds = 5.0;
constexpr std::size_t warmUpSamples = 9600; // 100 ms of silence before the phrase, not scored
constexpr std::array<double, 4> driveLevels{0.1, 0.3, 0.6, 1.0};
// Pooling adds error and target sums across levels rather than averaging ratios, so louder drive
// levels weigh more in the pooled figure.
constexpr double maxEsrPerLevel = 0.05;
constexpr double maxEsrPooled = 0.03;

struct LevelResult
{
    ErrorSums raw;       // what the assertions use
    ErrorSums dcBlocked; // both signals through the engine's DC blockers: what is heard
};

class ModelFidelity : public ::testing::TestWithParam<std::string>
{
protected:
    static const std::vector<float>& phrase()
    {
        // A function-local static: the phrase is made once, on first use, and shared by every
        // level and every model instance.
        static const auto p = GuitarPhrase::make(phraseSeconds, heldOutSeed);
        return p;
    }

    LevelResult measure(double level)
    {
        std::vector<float> x(warmUpSamples, 0.0f);
        for (const float v : phrase())
            x.push_back(static_cast<float>(level) * v);
        // A new circuit and a new network for each level, so no state carries over from the
        // previous level's run.
        auto circuit = circuits::makeCircuit(GetParam());
        const auto target = circuits::renderAligned(*circuit, x);

        const auto text = modelFileText(GetParam());
        auto model = std::make_unique<RT_LSTM>();
        model->load_json(text.data(), text.size());
        // The network is reset after loading so every level starts from the same state.
        model->reset();
        // Each signal gets its own blocker, since the filters keep state from sample to sample.
        DcBlocker modelBlocker;
        DcBlocker targetBlocker;
        LevelResult result;
        for (std::size_t n = 0; n < x.size(); ++n)
        {
            const float y = model->process(x[n]);
            const float yBlocked = modelBlocker.process(y);
            const float tBlocked = targetBlocker.process(target[n]);
            // The network and both blockers run through the warm-up so their state settles, but
            // those samples add nothing to the sums.
            if (n >= warmUpSamples)
            {
                result.raw.add(y, target[n]);
                result.dcBlocked.add(yBlocked, tBlocked);
            }
        }
        return result;
    }
};

// The embedded network against the circuit it imitates, through the plug-in's own inference code.
TEST_P(ModelFidelity, ImitatesItsCircuitAtEveryDriveLevel)
{
    LevelResult pooled;
    for (const double level : driveLevels)
    {
        const auto result = measure(level);
        pooled.raw.add(result.raw);
        pooled.dcBlocked.add(result.dcBlocked);
        std::cout << GetParam() << " drive " << level << ": ESR " << 100.0 * result.raw.esr()
                  << " %, after DC blockers " << 100.0 * result.dcBlocked.esr() << " %\n";
        // EXPECT rather than ASSERT, so every level is still measured and printed after one fails.
        EXPECT_LE(result.raw.esr(), maxEsrPerLevel) << "drive level " << level;
    }
    std::cout << GetParam() << " pooled: ESR " << 100.0 * pooled.raw.esr() << " %, after DC blockers "
              << 100.0 * pooled.dcBlocked.esr() << " %\n";
    EXPECT_LE(pooled.raw.esr(), maxEsrPooled);
}

// Each name is used both to build the circuit and to find the model file, so both must exist under
// the same name.
INSTANTIATE_TEST_SUITE_P(EmbeddedModels, ModelFidelity,
                         ::testing::Values("overdrive", "clean", "overdrive_zener", "clean_zener"));

} // namespace
} // namespace vor38::fidelity
