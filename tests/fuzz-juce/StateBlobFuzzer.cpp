// Feeds arbitrary bytes to the processor's state restore, as a host or a preset file might.
// Whatever is accepted must leave every parameter finite and in range. From then on the state the
// processor hands to the host must bring back exactly its parameter values in a fresh instance, save
// after save. (The first restore of a damaged blob may still differ from the restore of the state the
// processor saves after it: a blob with two children or two "value" attributes for one parameter
// leaves both in the parameter container's tree, and which one a parameter follows can change.)

#include "FuzzEnvironment.h"
#include "processor/PluginProcessor.h"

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

void checkInRange(const std::vector<float>& values)
{
    if (!std::all_of(values.begin(), values.end(),
                     [](float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }))
        __builtin_trap();
}

juce::MemoryBlock savedState(juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return state;
}

// What a host does when it reopens a project: a fresh instance restores the saved state.
std::vector<float> valuesInAFreshInstance(const juce::MemoryBlock& state)
{
    auto& [processor, defaultState] = fixture();
    processor.setStateInformation(defaultState.getData(), static_cast<int>(defaultState.getSize()));
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    return parameterValues(processor);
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
    auto& processor = fixture().processor;
    checkInRange(valuesInAFreshInstance(juce::MemoryBlock(data, size)));

    const auto firstSave = savedState(processor);
    const auto reopened = valuesInAFreshInstance(firstSave);
    checkInRange(reopened);

    if (valuesInAFreshInstance(savedState(processor)) != reopened)
        __builtin_trap();
    return 0;
}
