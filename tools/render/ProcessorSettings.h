#pragma once

#include "OfflineRenderer.h"
#include "RenderOptions.h"
#include "processor/PluginProcessor.h"

#include <string>
#include <vector>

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

    // The --at changes in samples from the start of an input of inputLength samples, in time order
    // (changes at the same time keep their command-line order). Throws UsageError for what
    // setParameter refuses and for a time beyond the end of the input.
    std::vector<OfflineRenderer::ParameterChange>
    scheduleChanges(const std::vector<RenderOptions::TimedChange>& changes, double sampleRate,
                    juce::int64 inputLength) const;

    // One line per parameter: ID, name, range and default, for --help.
    juce::String describeParameters() const;

private:
    juce::RangedAudioParameter* findParameter(const juce::String& parameterId) const;
    std::string listParameterIds() const;
    // The 0..1 value of valueText, in the parameter's real units. `subject` names the words of the
    // command line concerned in error messages.
    static float normalisedValue(const juce::RangedAudioParameter& parameter, const juce::String& valueText,
                                 const std::string& subject);

    QuarvelAudioProcessor& processor;
};
