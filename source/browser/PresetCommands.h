#pragma once

#include "browser/PresetBox.h"
#include "ui/ModernStyledDialog.h"

#include <functional>

// The editor's "+" and "-" commands. Both ask through the styled dialog over the editor, act on the
// preset store behind the preset area and refresh the box. Without a preset area they only show the
// dialog. The dialog is a parameter so that the commands' logic can run without a modal loop.
using PresetDialog = std::function<DialogResult(juce::Component* parent, DialogConfig config)>;

DialogConfig savePresetDialogConfig();
// The confirmation for deleting the named preset ("this preset" when the name is empty).
DialogConfig deletePresetDialogConfig(const juce::String& presetName);

// Asks for a name and saves the current settings as "User/<name>.mvpreset", replacing a preset of
// that name. A name that cannot be a file name is refused: the dialog comes back with the typed text
// and a caption that says why.
void runSavePresetCommand(juce::Component& editor, ModernPresetSelectorWrapper* presetArea,
                          const PresetDialog& ask = showModernStyledDialog);

// Asks for confirmation and deletes the current preset's file, the first preset of that name in
// library order; the preset name then becomes empty (the box shows "Init"). Only a preset file inside
// the library is ever deleted; the favourites and the parameter values stay as they are.
void runDeletePresetCommand(juce::Component& editor, ModernPresetSelectorWrapper* presetArea,
                            const PresetDialog& ask = showModernStyledDialog);
