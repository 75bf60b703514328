// What a host shows equals what the plug-in holds: a validator-style randomised restore through the
// built VST3 and LV2 bundles, and a program change, each followed by a comparison of every parameter
// as the host reads it with the value saved and with the value the plug-in itself holds.
#include "HostedBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>

namespace
{
enum class Kind
{
    continuous,
    toggle,
    integer
};

// The parameters as the plug-in declares them; hosts store these ranges in their projects.
struct ParameterSpec
{
    const char* id;
    const char* name;
    Kind kind;
    float minimum;
    float maximum;
    float step;
    float skew;
};

const ParameterSpec kParameters[] = {
    {"drive", "Drive", Kind::continuous, 0.0f, 1.0f, 0.001f, 1.0f},
    {"tone", "Tone", Kind::continuous, -10.0f, 10.0f, 0.01f, 1.0f},
    {"overdriveSwitch", "Overdrive Switch", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f},
    {"zenerSwitch", "Zener Switch", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f},
    {"driveModel", "Drive Model", Kind::integer, 0.0f, 3.0f, 1.0f, 1.0f},
    {"autoGain", "Auto Gain", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f},
    {"bypass", "Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f},
    {"inputTrim", "Input Trim", Kind::continuous, -10.0f, 10.0f, 0.1f, 1.0f},
    {"outputTrim", "Output Trim", Kind::continuous, -10.0f, 10.0f, 0.1f, 1.0f},
    {"mix", "Mix", Kind::continuous, 0.0f, 100.0f, 0.1f, 1.0f},
    {"highpassFreq", "Highpass", Kind::continuous, 20.0f, 500.0f, 1.0f, 0.3f},
    {"lowpassFreq", "Lowpass", Kind::continuous, 8000.0f, 20000.0f, 1.0f, 0.5f},
};

// The real value behind a host's normalised value. A VST3 host normalises through the plug-in's own
// (skewed) ranges; JUCE's LV2 host knows only the minimum and maximum and maps linearly.
float realValue(HostedFormat format, const ParameterSpec& spec, float normalised)
{
    const float skew = format == HostedFormat::vst3 ? spec.skew : 1.0f;
    return spec.minimum + (spec.maximum - spec.minimum) * std::pow(normalised, 1.0f / skew);
}

float snapped(const ParameterSpec& spec, float real)
{
    const float steps = std::round((real - spec.minimum) / spec.step);
    return std::clamp(spec.minimum + steps * spec.step, spec.minimum, spec.maximum);
}

bool isLegal(const ParameterSpec& spec, float real)
{
    return spec.kind == Kind::continuous || std::abs(real - snapped(spec, real)) < 1.0e-5f;
}

// Two real values a host may show for one setting: equal, or apart by the step the plug-in snaps to.
// On/off and integer parameters must match exactly.
bool sameSetting(const ParameterSpec& spec, float a, float b)
{
    const float tolerance =
        spec.kind == Kind::continuous ? 0.5f * spec.step + 1.0e-5f * (spec.maximum - spec.minimum) : 1.0e-5f;
    return std::abs(a - b) <= tolerance;
}

// Both formats bring a bypass parameter of their own named "Bypass" (the VST3 wrapper adds one, JUCE's
// LV2 host makes one of the "enabled" port); the plug-in's is the other one.
juce::AudioProcessorParameter& parameterNamed(juce::AudioPluginInstance& plugin, const char* name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(100) == name && p != plugin.getBypassParameter())
            return *p;
    throw std::runtime_error(std::string("no parameter ") + name);
}

using Values = std::map<juce::String, float>;

Values hostValues(juce::AudioPluginInstance& plugin, HostedFormat format)
{
    Values values;
    for (const auto& spec : kParameters)
        values[spec.id] = realValue(format, spec, parameterNamed(plugin, spec.name).getValue());
    return values;
}

// The plug-in's own state blob inside what the host saves: the VST3 component state, or the string
// property of the LV2 state.
juce::MemoryBlock pluginBlob(juce::AudioPluginInstance& plugin, HostedFormat format)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    juce::MemoryBlock blob;
    if (format == HostedFormat::vst3)
    {
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(),
                                                                    static_cast<int>(hostState.getSize())))
            blob.fromBase64Encoding(xml->getChildElementAllSubText("IComponent", {}));
        return blob;
    }
    const auto text = hostState.toString();
    const auto afterKey = text.fromFirstOccurrenceOf("StateString>", false, false).trimStart();
    blob.fromBase64Encoding(afterKey.trimCharactersAtStart("\"").upToFirstOccurrenceOf("\"", false, false));
    return blob;
}

Values pluginValues(juce::AudioPluginInstance& plugin, HostedFormat format)
{
    const auto blob = pluginBlob(plugin, format);
    Values values;
    if (const auto xml =
            juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize())))
        for (const auto* param : xml->getChildWithTagNameIterator("PARAM"))
            values[param->getStringAttribute("id")] = static_cast<float>(param->getDoubleAttribute("value"));
    return values;
}

class Session
{
public:
    explicit Session(HostedFormat formatToLoad) : format(formatToLoad)
    {
        plugin = loadBundle(format, 48000.0, 256);
        if (plugin != nullptr)
        {
            plugin->prepareToPlay(48000.0, 256);
            runBlocks(1);
        }
    }

    ~Session()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    void runBlocks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            buffer.clear();
            plugin->processBlock(buffer, midi);
        }
    }

    // Random raw values in every parameter, as a validator writes them: on/off parameters get values
    // between the legal 0 and 1 too.
    void randomise(std::mt19937& random)
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (const auto& spec : kParameters)
            parameterNamed(*plugin, spec.name).setValueNotifyingHost(unit(random));
    }

    const HostedFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;

private:
    juce::AudioBuffer<float> buffer{2, 256};
    juce::MidiBuffer midi;
};

void expectHostShowsWhatThePluginHolds(Session& session)
{
    const auto host = hostValues(*session.plugin, session.format);
    const auto own = pluginValues(*session.plugin, session.format);
    ASSERT_EQ(own.size(), std::size(kParameters)) << "the plug-in's state could not be read";
    for (const auto& spec : kParameters)
    {
        EXPECT_TRUE(isLegal(spec, host.at(spec.id))) << spec.name << " shows " << host.at(spec.id);
        EXPECT_TRUE(sameSetting(spec, host.at(spec.id), own.at(spec.id)))
            << spec.name << ": the host shows " << host.at(spec.id) << ", the plug-in holds "
            << own.at(spec.id);
    }
}

// What happens to a running instance between the randomised setting the host still holds and the
// comparison.
enum class Event
{
    restore,
    programChange
};

struct Case
{
    HostedFormat format;
    Event event;
};

// VST3 offers hosts a program list only for more than one program, so a VST3 host has no program
// to change.
const Case kCases[] = {
    {HostedFormat::vst3, Event::restore},
    {HostedFormat::lv2, Event::restore},
    {HostedFormat::lv2, Event::programChange},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << formatName(c.format) << (c.event == Event::restore ? " restore" : " program change");
}

constexpr int kSeeds = 10;

class HostValues : public ::testing::TestWithParam<std::tuple<Case, int>>
{
};

// Set random values and run a block (the plug-in has them, snapped to its steps), save, set and deliver
// new random values, then restore or change the program and let the host run. After a restore the host
// shows the saved values, a stepped one possibly unsnapped.
//
// The new values are delivered before the event: JUCE's LV2 host sends a parameter write at its next
// run even when a restore came in between, and the plug-in cannot tell such a write from one a host
// makes after restoring (as JUCE's LV2 host does right after instantiating, when it restores the
// default state), so that order is the host's to get right.
TEST_P(HostValues, AfterTheEventTheHostShowsTheSavedValuesAndThePluginHoldsThem)
{
    const auto [testCase, seed] = GetParam();
    Session session(testCase.format);
    ASSERT_NE(session.plugin, nullptr);
    std::mt19937 random(static_cast<unsigned>(seed));

    session.randomise(random);
    session.runBlocks(1);
    const auto saved = pluginValues(*session.plugin, session.format);
    juce::MemoryBlock state;
    session.plugin->getStateInformation(state);

    session.randomise(random);
    session.runBlocks(1);
    if (testCase.event == Event::restore)
        session.plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    else
        session.plugin->setCurrentProgram(0);
    session.runBlocks(2);

    expectHostShowsWhatThePluginHolds(session);
    if (testCase.event == Event::restore)
    {
        const auto restored = hostValues(*session.plugin, session.format);
        for (const auto& spec : kParameters)
            EXPECT_TRUE(sameSetting(spec, restored.at(spec.id), saved.at(spec.id)))
                << spec.name << ": saved " << saved.at(spec.id) << ", restored " << restored.at(spec.id);
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, int>>& info)
{
    const auto [testCase, seed] = info.param;
    return std::string(formatName(testCase.format)) +
           (testCase.event == Event::restore ? "_restore_seed" : "_programChange_seed") +
           std::to_string(seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostValues,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Range(0, kSeeds)),
                         caseName);
} // namespace
