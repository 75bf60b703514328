#include "GuitarPhrase.h"
#include "circuits/CircuitFactory.h"
#include "drive/RT_LSTM.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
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
constexpr double maxEsrPerLevel = 0.05;
constexpr double maxEsrPooled = 0.03;

std::string modelFileText(const std::string& name)
{
    std::ifstream in(std::string(VOR38_MODEL_DIR) + "/" + name + ".json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ErrorSums
{
    double error = 0.0;
    double target = 0.0;
    double esr() const { return error / target; }
};

class ModelFidelity : public ::testing::TestWithParam<std::string>
{
protected:
    static const std::vector<float>& phrase()
    {
        static const auto p = GuitarPhrase::make(phraseSeconds, heldOutSeed);
        return p;
    }

    ErrorSums measure(double level)
    {
        std::vector<float> x(warmUpSamples, 0.0f);
        for (const float v : phrase())
            x.push_back(static_cast<float>(level) * v);
        auto circuit = circuits::makeCircuit(GetParam());
        const auto target = circuits::renderAligned(*circuit, x);

        const auto text = modelFileText(GetParam());
        auto model = std::make_unique<RT_LSTM>();
        model->load_json(text.data(), text.size());
        model->reset();
        ErrorSums sums;
        for (std::size_t n = 0; n < x.size(); ++n)
        {
            const float y = model->process(x[n]);
            if (n >= warmUpSamples)
            {
                sums.error += std::pow(double(y) - target[n], 2.0);
                sums.target += double(target[n]) * target[n];
            }
        }
        return sums;
    }
};

// The embedded network against the circuit it imitates, through the plug-in's own inference code.
TEST_P(ModelFidelity, ImitatesItsCircuitAtEveryDriveLevel)
{
    ErrorSums pooled;
    for (const double level : driveLevels)
    {
        const auto sums = measure(level);
        pooled.error += sums.error;
        pooled.target += sums.target;
        RecordProperty("esr_percent_at_" + std::to_string(static_cast<int>(level * 100)),
                       std::to_string(100 * sums.esr()));
        std::cout << GetParam() << " drive " << level << ": ESR " << 100.0 * sums.esr() << " %\n";
        EXPECT_LE(sums.esr(), maxEsrPerLevel) << "drive level " << level;
    }
    std::cout << GetParam() << " pooled: ESR " << 100.0 * pooled.esr() << " %\n";
    EXPECT_LE(pooled.esr(), maxEsrPooled);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedModels, ModelFidelity,
                         ::testing::Values("overdrive", "clean", "overdrive_zener", "clean_zener"));

} // namespace
} // namespace vor38::fidelity
