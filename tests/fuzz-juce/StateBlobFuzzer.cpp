// Feeds arbitrary bytes to the processor's state restore, as a host or a preset file might.
// Whatever is accepted must leave every parameter finite and in range, and the state the processor then
// hands to the host must bring back exactly the same parameter values (the state tree itself may keep
// a damaged blob's raw text, such as 10 for a switch, until the parameter next changes). One known
// exception: a damaged blob with two PARAM children for one parameter ID. The parameter container
// keeps both, and which one a parameter follows differs between that first restore and the next, so
// such states are left out of the round trip.

#include "FuzzEnvironment.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
struct Fixture
{
    Fixture() { processor.getStateInformation(defaultState); }

    QuarvelAudioProcessor processor;
    juce::MemoryBlock defaultState;
};

// Never destroyed, like JUCE itself in these processes.
Fixture& fixture()
{
    static auto* instance = new Fixture();
    return *instance;
}

std::vector<float> parameterValues(const juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

bool areInRange(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(),
                       [](float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; });
}

bool hasDuplicateParameterIds(const juce::MemoryBlock& state)
{
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    if (xml == nullptr)
        __builtin_trap(); // the processor's own state must always read back

    juce::StringArray ids;
    for (const auto* child : xml->getChildIterator())
    {
        const auto id = child->getStringAttribute("id");
        if (ids.contains(id))
            return true;
        ids.add(id);
    }
    return false;
}

void restore(juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzEnvironment::setUp();
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& [processor, defaultState] = fixture();
    restore(processor, defaultState);

    processor.setStateInformation(data, static_cast<int>(size));
    const auto accepted = parameterValues(processor);
    if (!areInRange(accepted))
        __builtin_trap();

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    if (hasDuplicateParameterIds(saved))
        return 0;

    restore(processor, defaultState);
    restore(processor, saved);
    if (parameterValues(processor) != accepted)
        __builtin_trap();
    return 0;
}
