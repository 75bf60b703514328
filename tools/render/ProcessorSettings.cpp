/*
 * Checks command-line settings against the processor's parameter tree and applies them. A preset
 * is decoded and its root tag checked before the whole blob goes to the processor. Single values
 * and timed changes share normalisedValue, which parses real units, checks the parameter's range
 * and converts to 0..1. setParameter writes its value at once, while scheduleChanges only turns
 * times into sample positions for the renderer to apply during the render.
 */
#include "ProcessorSettings.h"

#include "NumberText.h"
#include "RenderError.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
bool isSwitch(const juce::RangedAudioParameter& parameter)
{
    // A parameter counts as a switch only when it is a juce::AudioParameterBool; every other kind
    // takes numbers only.
    return dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr;
}

std::optional<float> parseSwitch(const juce::String& text)
{
    // Case and surrounding spaces are ignored, so " ON " reads as 1.
    const auto word = text.trim().toLowerCase();
    if (word == "on" || word == "true" || word == "yes")
        return 1.0f;
    if (word == "off" || word == "false" || word == "no")
        return 0.0f;
    return std::nullopt;
}

std::optional<float> parseNumber(const juce::String& text)
{
    if (const auto value = parseWholeNumber(text))
        return static_cast<float>(*value);
    return std::nullopt;
}

juce::String formatValue(float value)
{
    // Three decimals, then trailing zeros and a bare point are removed: 20.0 prints "20", 0.5
    // prints "0.5", and 0.125 keeps all three digits.
    return juce::String(value, 3).trimCharactersAtEnd("0").trimCharactersAtEnd(".");
}
} // namespace

void ProcessorSettings::applyPreset(const juce::File& presetFile)
{
    const auto name = presetFile.getFullPathName().toStdString();
    if (!presetFile.existsAsFile())
        throw RenderError("cannot read preset '" + name + "': no such file");

    juce::MemoryBlock bytes;
    if (!presetFile.loadFileAsData(bytes))
        throw RenderError("cannot read preset '" + name + "'");

    // The processor ignores blobs it cannot use; here that would silently render the wrong sound.
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary(bytes.getData(), static_cast<int>(bytes.getSize()));
    // The blob must decode as XML whose root tag equals the type of the processor's own state
    // tree, so a state saved by another processor is refused.
    if (xml == nullptr || !xml->hasTagName(processor.apvts.state.getType()))
        throw RenderError("'" + name + "' is not a VOR38 preset");

    // The whole file, not the decoded XML, goes to the processor, which does its own decoding.
    processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
}

void ProcessorSettings::setParameter(const juce::String& parameterId, const juce::String& valueText)
{
    // Messages name the value as it was typed, with its "--" prefix, since parameters are given as
    // options.
    const auto option = "--" + parameterId.toStdString();
    auto* parameter = findParameter(parameterId);
    if (parameter == nullptr)
        throw UsageError("unknown option or parameter '" + option +
                         "'; parameters are: " + listParameterIds());
    parameter->setValueNotifyingHost(normalisedValue(*parameter, valueText, option));
}

std::vector<OfflineRenderer::ParameterChange>
ProcessorSettings::scheduleChanges(const std::vector<RenderOptions::TimedChange>& changes, double sampleRate,
                                   juce::int64 inputLength) const
{
    std::vector<OfflineRenderer::ParameterChange> schedule;
    for (const auto& change : changes)
    {
        const auto subject =
            "--at " + juce::String(change.seconds).toStdString() + " " + change.parameterId.toStdString();
        auto* parameter = findParameter(change.parameterId);
        if (parameter == nullptr)
            throw UsageError(subject + "=" + change.valueText.toStdString() + ": unknown parameter '" +
                             change.parameterId.toStdString() + "'; parameters are: " + listParameterIds());
        const auto value = normalisedValue(*parameter, change.valueText, subject);

        // Seconds become the nearest sample at the processing rate: 1.25 s at 48000 Hz is 60000. A
        // time exactly at the end, where sample equals inputLength, is accepted.
        const auto sample = static_cast<juce::int64>(std::llround(change.seconds * sampleRate));
        if (sample > inputLength)
            throw UsageError(
                subject + "=" + change.valueText.toStdString() + ": beyond the end of the input (" +
                juce::String(static_cast<double>(inputLength) / sampleRate, 3).toStdString() + " s)");
        schedule.push_back({sample, parameter, value});
    }
    // stable_sort keeps command-line order among changes at the same sample, and the renderer
    // applies them in that order, so the last one wins.
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const auto& a, const auto& b) { return a.sample < b.sample; });
    return schedule;
}

float ProcessorSettings::normalisedValue(const juce::RangedAudioParameter& parameter,
                                         const juce::String& valueText, const std::string& subject)
{
    // A switch first tries the words; "1" and "0" fail there and fall through to parseNumber.
    // Other parameters go straight to parseNumber.
    const auto value =
        isSwitch(parameter) && parseSwitch(valueText) ? parseSwitch(valueText) : parseNumber(valueText);
    if (!value)
        throw UsageError(subject + " expects " +
                         (isSwitch(parameter) ? "0/1, off/on or false/true" : "a number") + ", not '" +
                         valueText.toStdString() + "'");

    const auto& range = parameter.getNormalisableRange();
    // The range is checked in real units before conversion, so a switch, whose range is 0..1,
    // given "2" is refused rather than clamped.
    if (*value < range.start || *value > range.end)
        throw UsageError(subject + " " + valueText.toStdString() + " is out of range (" +
                         formatValue(range.start).toStdString() + " .. " +
                         formatValue(range.end).toStdString() + ")");

    return parameter.convertTo0to1(*value);
}

juce::String ProcessorSettings::describeParameters() const
{
    juce::String text;
    for (auto* base : processor.getParameters())
    {
        // Parameters without a normalisable range are left out of the table, as they are in
        // listParameterIds.
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*>(base);
        if (parameter == nullptr)
            continue;
        const auto& range = parameter->getNormalisableRange();
        // getDefaultValue answers in 0..1, so it is converted back to real units for display.
        const auto defaultValue = parameter->convertFrom0to1(parameter->getDefaultValue());
        const auto values = isSwitch(*parameter) ? juce::String("0 | 1")
                                                 : formatValue(range.start) + " .. " + formatValue(range.end);
        text << "  --" << parameter->getParameterID().paddedRight(' ', 16) << " "
             << parameter->getName(64).paddedRight(' ', 17) << values.paddedRight(' ', 14) << "default "
             << formatValue(defaultValue) << "\n";
    }
    return text;
}

juce::RangedAudioParameter* ProcessorSettings::findParameter(const juce::String& parameterId) const
{
    return processor.apvts.getParameter(parameterId);
}

std::string ProcessorSettings::listParameterIds() const
{
    juce::StringArray known;
    for (auto* base : processor.getParameters())
        if (const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*>(base))
            known.add(parameter->getParameterID());
    return known.joinIntoString(", ").toStdString();
}
