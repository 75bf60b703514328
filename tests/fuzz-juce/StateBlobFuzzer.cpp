// Feeds arbitrary bytes to the processor's state restore, as a host or a preset file might.
// Whatever is accepted must leave every parameter finite and in range, and the state it produces must
// restore to exactly the same state.

#include "FuzzEnvironment.h"
#include "PluginProcessor.h"

#include <cmath>
#include <cstdint>

namespace
{
struct Fixture
{
    Fixture() { processor.getStateInformation(defaultState); }

    QuarvelAudioProcessor processor;
    juce::MemoryBlock defaultState;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

bool parametersAreInRange(const juce::AudioProcessor& processor)
{
    for (const auto* parameter : processor.getParameters())
        if (const auto value = parameter->getValue(); !std::isfinite(value) || value < 0.0f || value > 1.0f)
            return false;
    return true;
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
    if (!parametersAreInRange(processor))
        __builtin_trap();

    juce::MemoryBlock accepted;
    processor.getStateInformation(accepted);
    restore(processor, accepted);
    juce::MemoryBlock restored;
    processor.getStateInformation(restored);
    if (accepted != restored)
        __builtin_trap();
    return 0;
}
