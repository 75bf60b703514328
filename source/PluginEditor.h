#pragma once

#include "PluginProcessor.h"

// The plug-in window. It reads the processor only through its public members.
class QuarvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QuarvelAudioProcessorEditor(QuarvelAudioProcessor& processor);
    ~QuarvelAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;

private:
    QuarvelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvelAudioProcessorEditor)
};
