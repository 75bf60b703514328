#include "processor/HostValueSync.h"

namespace
{
// The raw value a host stores for the parameter's present setting. On/off parameters keep whatever
// raw value they were given; the other kinds are snapped to their range when written, so for them
// this is the value they hold.
float legalValue(const juce::AudioProcessorParameter& parameter)
{
    if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*>(&parameter))
        return ranged->convertTo0to1(ranged->convertFrom0to1(parameter.getValue()));
    return parameter.getValue();
}

void tellHost(juce::AudioProcessorParameter& parameter)
{
    const float legal = legalValue(parameter);
    if (parameter.getValue() != legal)
        parameter.setValueNotifyingHost(legal);
    else
        parameter.sendValueChangedMessageToListeners(legal);
}
} // namespace

HostValueSync::HostValueSync(juce::AudioProcessor& processorToSync)
    : processor(processorToSync), parameters(processor.getParameters()),
      valuesBeforeRestore(static_cast<size_t>(parameters.size()))
{
}

HostValueSync::ScopedRestore::ScopedRestore(HostValueSync& owner) : sync(owner)
{
    for (int i = 0; i < sync.parameters.size(); ++i)
        sync.valuesBeforeRestore[static_cast<size_t>(i)] = sync.parameters[i]->getValue();
}

HostValueSync::ScopedRestore::~ScopedRestore()
{
    // A changed value was told by the parameter container as it set it.
    for (int i = 0; i < sync.parameters.size(); ++i)
        if (sync.parameters[i]->getValue() == sync.valuesBeforeRestore[static_cast<size_t>(i)])
            tellHost(*sync.parameters[i]);
}

void HostValueSync::programChanged()
{
    for (auto* parameter : parameters)
        tellHost(*parameter);
}

void HostValueSync::wrapperAttached()
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_LV2)
        return;
    for (auto* parameter : parameters)
        parameter->sendValueChangedMessageToListeners(parameter->getValue());
}
