/*
 * Checks the processor's host-facing parameter set against a fixed table: IDs, names, ranges,
 * defaults and flags in host order, then step snapping, skew, text formatting and the rewrite of
 * the drive model from the two switches. The helpers find parameters in the processor's apvts by
 * ID and convert between real and normalised values, so each test writes values the way a host
 * does. processOneBlock prepares at 48 kHz with 256 samples and runs one silent stereo block,
 * which is the step that makes the processor rewrite driveModel.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One expected parameter, with its range ends and default in real units rather than normalised
// ones.
struct ParameterRow
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
};

// The host-visible contract, in the order hosts list the parameters.
const ParameterRow kParameterTable[] = {
    {"drive", "Drive", 0.0f, 1.0f, 0.1f},
    {"tone", "Tone", -10.0f, 10.0f, 0.0f},
    {"overdriveSwitch", "Overdrive Switch", 0.0f, 1.0f, 0.0f},
    {"zenerSwitch", "Zener Switch", 0.0f, 1.0f, 0.0f},
    {"driveModel", "Drive Model", 0.0f, 3.0f, 0.0f},
    {"autoGain", "Auto Gain", 0.0f, 1.0f, 1.0f},
    {"bypass", "Bypass", 0.0f, 1.0f, 0.0f},
    {"inputTrim", "Input Trim", -10.0f, 10.0f, 0.0f},
    {"outputTrim", "Output Trim", -10.0f, 10.0f, 0.0f},
    {"mix", "Mix", 0.0f, 100.0f, 100.0f},
    {"highpassFreq", "Highpass", 20.0f, 500.0f, 20.0f},
    {"lowpassFreq", "Lowpass", 8000.0f, 20000.0f, 20000.0f},
};

juce::RangedAudioParameter& parameter(QuarvelAudioProcessor& processor, const char* id)
{
    auto* p = processor.apvts.getParameter(id);
    EXPECT_NE(p, nullptr) << id;
    return *p;
}

float realValue(QuarvelAudioProcessor& processor, const char* id)
{
    auto& p = parameter(processor, id);
    // getValue is normalised to 0..1, so it is mapped back through the parameter's range, skew
    // included.
    return p.convertFrom0to1(p.getValue());
}

void setReal(QuarvelAudioProcessor& processor, const char* id, float value)
{
    auto& p = parameter(processor, id);
    // The host call takes a normalised value, so the real value is converted first; reading it
    // back gives the step-snapped value.
    p.setValueNotifyingHost(p.convertTo0to1(value));
}

void processOneBlock(QuarvelAudioProcessor& processor)
{
    // Prepared every time because callers pass fresh processors; the buffer matches the announced
    // 256 samples.
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}
} // namespace

TEST(ParameterSet, HostSeesTwelveParametersInOrderWithRangesAndDefaults)
{
    QuarvelAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Asserted so the indexed loop below never runs past the host's list.
    ASSERT_EQ(parameters.size(), static_cast<int>(std::size(kParameterTable)));

    for (size_t i = 0; i < std::size(kParameterTable); ++i)
    {
        const auto& row = kParameterTable[i];
        // getParameters hands out base-class pointers; only ranged parameters carry the range and
        // ID checked here.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters[static_cast<int>(i)]);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(row.id);
        EXPECT_EQ(p->getParameterID(), row.id);
        EXPECT_EQ(p->getName(100), row.name);
        EXPECT_FLOAT_EQ(p->getNormalisableRange().start, row.minimum);
        EXPECT_FLOAT_EQ(p->getNormalisableRange().end, row.maximum);
        // Checks the declared default; the next check confirms that a fresh processor actually
        // holds it.
        EXPECT_FLOAT_EQ(p->convertFrom0to1(p->getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ(realValue(processor, row.id), row.defaultValue);
        EXPECT_TRUE(p->isAutomatable());
        EXPECT_FALSE(p->isMetaParameter());
        EXPECT_EQ(p->getVersionHint(), 0);
    }
}

TEST(ParameterSet, FilterDefaultsSitAtTheEndsOfTheirNormalisedRanges)
{
    QuarvelAudioProcessor processor;
    // 20 Hz is the start of the highpass range and 20000 Hz the end of the lowpass range, so the
    // normalised defaults are 0 and 1.
    EXPECT_FLOAT_EQ(parameter(processor, "highpassFreq").getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ(parameter(processor, "lowpassFreq").getDefaultValue(), 1.0f);
}

TEST(ParameterSet, HostValuesSnapToTheStep)
{
    QuarvelAudioProcessor processor;
    // 0.04 dB is expected to round to 0 on the trim's step, and 0.1234 to 0.123 on the drive's.
    setReal(processor, "inputTrim", 0.04f);
    EXPECT_FLOAT_EQ(processor.inputTrimParam->get(), 0.0f);
    setReal(processor, "drive", 0.1234f);
    EXPECT_NEAR(processor.driveParam->get(), 0.123f, 1e-6f);
}

TEST(ParameterSet, SkewedFiltersGiveMoreTravelToTheLowEnd)
{
    QuarvelAudioProcessor processor;
    // A linear range would give 260 Hz and 14000 Hz at the midpoint; the skew brings those down to
    // 68 Hz and 11000 Hz.
    EXPECT_FLOAT_EQ(parameter(processor, "highpassFreq").convertFrom0to1(0.5f), 68.0f);
    EXPECT_FLOAT_EQ(parameter(processor, "lowpassFreq").convertFrom0to1(0.5f), 11000.0f);
}

TEST(ParameterSet, ValuesPrintWithTheDecimalsOfTheirStep)
{
    QuarvelAudioProcessor processor;
    // Drive prints three decimals, tone two, mix one, and the lowpass frequency and model index
    // none.
    EXPECT_EQ(parameter(processor, "drive").getCurrentValueAsText(), "0.100");
    EXPECT_EQ(parameter(processor, "tone").getCurrentValueAsText(), "0.00");
    EXPECT_EQ(parameter(processor, "mix").getCurrentValueAsText(), "100.0");
    EXPECT_EQ(parameter(processor, "lowpassFreq").getCurrentValueAsText(), "20000");
    EXPECT_EQ(parameter(processor, "driveModel").getCurrentValueAsText(), "0");
}

struct SwitchCase
{
    bool overdrive;
    bool zener;
    int modelIndex;
};

class ModelIndexFromSwitches : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(ModelIndexFromSwitches, DriveModelIsRewrittenAfterOneBlock)
{
    const auto c = GetParam();
    QuarvelAudioProcessor processor;
    setReal(processor, "overdriveSwitch", c.overdrive ? 1.0f : 0.0f);
    setReal(processor, "zenerSwitch", c.zener ? 1.0f : 0.0f);
    // The stale value always differs from the expected index, so a pass proves the block rewrote
    // it.
    setReal(processor, "driveModel", c.modelIndex == 3 ? 0.0f : 3.0f); // a stale value the host wrote

    processOneBlock(processor);

    EXPECT_EQ(processor.driveModelParam->get(), c.modelIndex);
}

// Index from the switches: overdrive alone 0, neither 1, both 2, zener alone 3.
INSTANTIATE_TEST_SUITE_P(AllFourCircuits, ModelIndexFromSwitches,
                         ::testing::Values(SwitchCase{true, false, 0}, SwitchCase{false, false, 1},
                                           SwitchCase{true, true, 2}, SwitchCase{false, true, 3}));

TEST(ParameterSet, BypassedBlockLeavesDriveModelAlone)
{
    QuarvelAudioProcessor processor;
    // With both switches at their defaults an unbypassed block would give 1, so a stored 3 shows
    // that the rewrite was skipped.
    setReal(processor, "driveModel", 3.0f);
    setReal(processor, "bypass", 1.0f);
    processOneBlock(processor);
    EXPECT_EQ(processor.driveModelParam->get(), 3);
}
