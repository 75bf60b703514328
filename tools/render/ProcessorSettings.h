#pragma once

#include "processor/PluginProcessor.h"

// Puts a processor into the state the command line asks for: a preset file, then single
// parameters by ID in their real units, each checked against the parameter's range.
class ProcessorSettings
{
public:
    explicit ProcessorSettings(QuarvelAudioProcessor& processorToSet) : processor(processorToSet) {}

    // Throws RenderError when the file cannot be read or does not hold a saved VOR38 state.
    void applyPreset(const juce::File& presetFile);

    // Throws UsageError for an unknown ID, a value that is not a number (or on/off for a switch),
    // or a value outside the parameter's range.
    void setParameter(const juce::String& parameterId, const juce::String& valueText);

    // One line per parameter: ID, name, range and default, for --help.
    juce::String describeParameters() const;

private:
    juce::RangedAudioParameter& findParameter(const juce::String& parameterId) const;

    QuarvelAudioProcessor& processor;
};
