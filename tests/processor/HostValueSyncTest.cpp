// What the processor tells a format wrapper (its listeners, which turn notifications into host
// messages) after a state restore, a program change and an LV2 wrapper's arrival.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
// Hears what a format wrapper hears: every parameter notification, in order.
class WrapperEar : public juce::AudioProcessorListener
{
public:
    explicit WrapperEar(juce::AudioProcessor& processorToHear) : processor(processorToHear)
    {
        processor.addListener(this);
    }
    ~WrapperEar() override { processor.removeListener(this); }

    int timesTold(int index) const
    {
        return static_cast<int>(
            std::count_if(told.begin(), told.end(), [index](auto& t) { return t.first == index; }));
    }

    // The last value told for the parameter.
    float lastTold(int index) const
    {
        for (auto it = told.rbegin(); it != told.rend(); ++it)
            if (it->first == index)
                return it->second;
        return -1.0f;
    }

    std::vector<std::pair<int, float>> told;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        told.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
};

std::vector<float> valuesOf(const juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* p : processor.getParameters())
        values.push_back(p->getValue());
    return values;
}

void restore(juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

// Raw values a host may write to an on/off parameter without changing its setting.
float sameSettingOtherRaw(float legal)
{
    return legal >= 0.5f ? 0.7f : 0.3f;
}

struct RestoreCase
{
    const char* name;
    std::function<void(juce::AudioProcessor&)> changeAfterSaving;
};

const RestoreCase kRestoreCases[] = {
    {"nothing changed since saving", [](juce::AudioProcessor&) {}},
    {"every parameter moved",
     [](juce::AudioProcessor& processor)
     {
         for (auto* p : processor.getParameters())
             p->setValueNotifyingHost(p->getValue() >= 0.5f ? 0.0f : 1.0f);
     }},
    {"on/off parameters hold other raw values of the same setting",
     [](juce::AudioProcessor& processor)
     {
         for (auto* p : processor.getParameters())
             if (p->isBoolean())
                 p->setValueNotifyingHost(sameSettingOtherRaw(p->getValue()));
     }},
};
} // namespace

// Restoring tells every parameter exactly once with its restored, legal value, also when the restored
// setting equals the present one; a second restore of the same state changes nothing and again tells
// each value once.
TEST(HostValueSync, EveryRestoreTellsEveryParameterOnceWithItsLegalValue)
{
    for (const auto& testCase : kRestoreCases)
    {
        SCOPED_TRACE(testCase.name);
        QuarvelAudioProcessor processor;
        processor.driveParam->setValueNotifyingHost(0.5f);
        processor.overdriveSwitchParam->setValueNotifyingHost(1.0f);
        processor.mixParam->setValueNotifyingHost(0.25f);
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        const auto savedValues = valuesOf(processor);

        testCase.changeAfterSaving(processor);
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round == 0 ? "first restore" : "same state again");
            WrapperEar ear(processor);
            restore(processor, saved);
            EXPECT_EQ(valuesOf(processor), savedValues);
            for (int i = 0; i < processor.getParameters().size(); ++i)
            {
                EXPECT_EQ(ear.timesTold(i), 1) << processor.getParameters()[i]->getName(50);
                EXPECT_EQ(ear.lastTold(i), savedValues[static_cast<size_t>(i)]);
            }
        }
    }
}

TEST(HostValueSync, ProgramChangeTellsEveryValueOnceAndKeepsTheSettings)
{
    struct Case
    {
        int program;
        int timesToldEach;
    };
    for (const auto [program, timesToldEach] : {Case{0, 1}, Case{5, 0}, Case{-1, 0}})
    {
        SCOPED_TRACE(program);
        QuarvelAudioProcessor processor;
        processor.toneParam->setValueNotifyingHost(0.8f);
        processor.zenerSwitchParam->setValueNotifyingHost(0.7f); // on, held as a host wrote it
        auto expected = valuesOf(processor);
        if (timesToldEach > 0)
            expected[static_cast<size_t>(processor.zenerSwitchParam->getParameterIndex())] = 1.0f;

        WrapperEar ear(processor);
        processor.setCurrentProgram(program);
        EXPECT_EQ(valuesOf(processor), expected);
        for (int i = 0; i < processor.getParameters().size(); ++i)
            EXPECT_EQ(ear.timesTold(i), timesToldEach) << processor.getParameters()[i]->getName(50);
    }
}

// An LV2 host knows a value only when told; the wrapper listens once it has attached its play head.
TEST(HostValueSync, AnAttachingLv2WrapperIsToldEveryValue)
{
    struct StoppedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return {}; }
    };
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        int timesToldEach;
    };
    for (const auto [wrapper, timesToldEach] :
         {Case{juce::AudioProcessor::wrapperType_LV2, 1}, Case{juce::AudioProcessor::wrapperType_VST3, 0},
          Case{juce::AudioProcessor::wrapperType_Standalone, 0}})
    {
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(wrapper));
        juce::AudioProcessor::setTypeOfNextNewPlugin(wrapper);
        QuarvelAudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

        WrapperEar ear(processor);
        StoppedPlayHead playHead;
        processor.setPlayHead(&playHead);
        for (int i = 0; i < processor.getParameters().size(); ++i)
        {
            EXPECT_EQ(ear.timesTold(i), timesToldEach) << processor.getParameters()[i]->getName(50);
            if (timesToldEach > 0)
                EXPECT_EQ(ear.lastTold(i), processor.getParameters()[i]->getValue());
        }
        processor.setPlayHead(nullptr);
    }
}
