/*
 * Checks a typed preset name against a fixed order of rules and returns the first problem found as
 * a user-facing sentence, or an empty string. The Windows rules are compiled only on Windows.
 */
#include "presets/PresetNameCheck.h"

namespace
{
// File names hold at most 255 bytes on common file systems; the extension and the save's temporary
// name beside the target need room as well.
constexpr size_t maximumNameBytes = 200;

bool hasControlCharacter(const juce::String& name)
{
    // Iterating a juce::String gives whole characters, so this flags codes below 0x20 and DEL but
    // not accented letters.
    for (auto c : name)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

#if JUCE_WINDOWS
bool isReservedDeviceName(const juce::String& name)
{
    // The part before the first dot counts, trimmed and upper-cased: "con.txt" and "Com3 .x" are
    // reserved, while "COM0", "COMX" and "COM10" are not.
    const auto stem = name.upToFirstOccurrenceOf(".", false, false).trimEnd().toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return (stem.startsWith("COM") || stem.startsWith("LPT")) && stem.length() == 4 &&
           juce::CharacterFunctions::isDigit(stem.getLastCharacter()) && stem.getLastCharacter() != '0';
}
#endif
} // namespace

juce::String presetNameProblem(const juce::String& name)
{
    // Comes first, so a name of only spaces reports a missing name.
    if (name.trim().isEmpty())
        return "Type a name for the preset.";
    if (name.containsAnyOf("/\\"))
        return "A name cannot contain \"/\" or \"\\\".";
    if (name == "." || name == "..")
        return "A name cannot be \".\" or \"..\".";
    if (hasControlCharacter(name))
        return "A name cannot contain control characters.";
    // Measures UTF-8 bytes, not characters: 100 two-byte letters make exactly 200 bytes and pass.
    if (name.getNumBytesAsUTF8() > maximumNameBytes)
        return "The name is too long.";
#if JUCE_WINDOWS
    if (name.containsAnyOf("<>:\"|?*"))
        return "A name cannot contain < > : \" | ? or *.";
    if (name.endsWithChar('.') || name.endsWithChar(' '))
        return "A name cannot end with a dot or a space.";
    if (isReservedDeviceName(name))
        return "That name is reserved by Windows.";
#endif
    return {};
}
