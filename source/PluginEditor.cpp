/*
 * Gives the editor a fixed 575 by 681 window filled with one dark colour; it holds only the
 * processor reference.
 */
#include "PluginEditor.h"

QuarvelAudioProcessorEditor::QuarvelAudioProcessorEditor(QuarvelAudioProcessor& processor)
    : AudioProcessorEditor(processor), audioProcessor(processor)
{
    setSize(575, 681);
}

QuarvelAudioProcessorEditor::~QuarvelAudioProcessorEditor() = default;

void QuarvelAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff1b2a2f));
}
