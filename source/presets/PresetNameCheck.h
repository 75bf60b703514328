#pragma once

#include <juce_core/juce_core.h>

// Whether a typed text can name a preset file in the "User" folder. A name becomes a file name as
// typed, so it must not lead anywhere else ("/", "\", "." and ".."), must hold something visible, and
// must be storable: no control characters, not too long, and on Windows none of the characters and
// device names that its file systems reserve. Everything else, spaces, accents and punctuation
// included, is a valid name.
//
// Returns a short sentence for the user that says what is wrong, or an empty string for a valid name.
juce::String presetNameProblem(const juce::String& name);
