#include "ProcessorSettings.h"

#include "NumberText.h"
#include "RenderError.h"

#include <optional>

namespace
{
bool isSwitch(const juce::RangedAudioParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr;
}

std::optional<float> parseSwitch(const juce::String& text)
{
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
    if (xml == nullptr || !xml->hasTagName(processor.apvts.state.getType()))
        throw RenderError("'" + name + "' is not a VOR38 preset");

    processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
}

void ProcessorSettings::setParameter(const juce::String& parameterId, const juce::String& valueText)
{
    auto& parameter = findParameter(parameterId);
    const auto option = "--" + parameterId.toStdString();

    const auto value =
        isSwitch(parameter) && parseSwitch(valueText) ? parseSwitch(valueText) : parseNumber(valueText);
    if (!value)
        throw UsageError(option + " expects " +
                         (isSwitch(parameter) ? "0/1, off/on or false/true" : "a number") + ", not '" +
                         valueText.toStdString() + "'");

    const auto& range = parameter.getNormalisableRange();
    if (*value < range.start || *value > range.end)
        throw UsageError(option + " " + valueText.toStdString() + " is out of range (" +
                         formatValue(range.start).toStdString() + " .. " +
                         formatValue(range.end).toStdString() + ")");

    parameter.setValueNotifyingHost(parameter.convertTo0to1(*value));
}

juce::String ProcessorSettings::describeParameters() const
{
    juce::String text;
    for (auto* base : processor.getParameters())
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*>(base);
        if (parameter == nullptr)
            continue;
        const auto& range = parameter->getNormalisableRange();
        const auto defaultValue = parameter->convertFrom0to1(parameter->getDefaultValue());
        const auto values = isSwitch(*parameter) ? juce::String("0 | 1")
                                                 : formatValue(range.start) + " .. " + formatValue(range.end);
        text << "  --" << parameter->getParameterID().paddedRight(' ', 16) << " "
             << parameter->getName(64).paddedRight(' ', 17) << values.paddedRight(' ', 14) << "default "
             << formatValue(defaultValue) << "\n";
    }
    return text;
}

juce::RangedAudioParameter& ProcessorSettings::findParameter(const juce::String& parameterId) const
{
    if (auto* parameter = processor.apvts.getParameter(parameterId))
        return *parameter;

    juce::StringArray known;
    for (auto* base : processor.getParameters())
        if (const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*>(base))
            known.add(parameter->getParameterID());
    throw UsageError("unknown option or parameter '--" + parameterId.toStdString() +
                     "'; parameters are: " + known.joinIntoString(", ").toStdString());
}
