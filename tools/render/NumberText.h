#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <optional>

// A finite decimal number taking up the whole text ("0.6", "-3", "1e3"), or nothing. Unlike
// juce::String::getDoubleValue() it refuses "0.6dB" and "loud" instead of reading them as 0.6 and 0.
inline std::optional<double> parseWholeNumber(const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    char* end = nullptr;
    const double value = std::strtod(utf8.c_str(), &end);
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
