#include "PluginEditor.h"

// The footer's help line: the help text of the control under the pointer, otherwise a one-line
// summary of the processing rate; the "INFO" button switches it (and the knobs' value bubbles).

QuarvelAudioProcessorEditor::TooltipMouseListener::TooltipMouseListener(QuarvelAudioProcessorEditor* owner,
                                                                        juce::String text)
    : editor(owner), tooltipText(std::move(text))
{
}

void QuarvelAudioProcessorEditor::TooltipMouseListener::mouseEnter(const juce::MouseEvent&)
{
    editor->updateTooltip(tooltipText);
}

void QuarvelAudioProcessorEditor::TooltipMouseListener::mouseExit(const juce::MouseEvent&)
{
    editor->updateTooltip({});
}

juce::String QuarvelAudioProcessorEditor::statusLineText(double sampleRate, int oversamplingActive)
{
    // Host rates between the standard ones show as the standard rate below them.
    const std::pair<double, const char*> rateNames[] = {
        {192000.0, "192k"}, {176400.0, "176.4k"}, {96000.0, "96k"}, {88200.0, "88.2k"}, {48000.0, "48k"}};
    juce::String rateName = "44.1k";
    for (const auto& [rate, name] : rateNames)
        if (sampleRate >= rate)
        {
            rateName = name;
            break;
        }

    return "SR: " + rateName + " | Models : 96k | Oversampling : " + (oversamplingActive >= 1 ? "ON" : "OFF");
}

void QuarvelAudioProcessorEditor::updateTooltip(const juce::String& text)
{
    if (!isVisible() || !tooltipsEnabled)
        return;

    statusLabel.setText(
        text.isNotEmpty() ? text
                          : statusLineText(audioProcessor.getSampleRate(), audioProcessor.oversamplingActive),
        juce::dontSendNotification);
}

void QuarvelAudioProcessorEditor::toggleTooltips()
{
    tooltipsEnabled = infoButton.getToggleState();

    if (auto* s = settings())
    {
        s->setValue("tooltipsEnabled", tooltipsEnabled);
        s->saveIfNeeded();
    }

    if (!tooltipsEnabled)
        statusLabel.setText({}, juce::dontSendNotification);

    driveSlider->showValuePopup = tooltipsEnabled;
    toneSlider->showValuePopup = tooltipsEnabled;
}
