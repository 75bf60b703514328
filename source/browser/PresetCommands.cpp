/*
 * Implements the save and delete commands of the preset area. Save asks for a name until a valid
 * one is given or the dialog is cancelled, then writes the settings into the library's "User"
 * folder. Delete asks for confirmation, looks up the file of the current preset by name in library
 * order and removes it only when it is a preset file inside the library, then clears the preset
 * name and modified flag. Both re-check the area through a SafePointer after the dialog and finish
 * by refreshing it.
 */
#include "browser/PresetCommands.h"

#include "presets/PresetNameCheck.h"
#include "presets/PresetFolderTree.h"

namespace
{
// Subfolder of the library that saves go into; created when missing.
constexpr const char* userCategory = "User";

juce::String currentPresetName(const ProcessorPresetManager& store)
{
    return store.valueTreeState.state.getProperty(store.currentPresetId).toString();
}

// The first preset of that name in library order, the one "<" and ">" treat as current; an empty
// file when none matches. Folder links are not followed, so the file always lies in the library.
juce::File findPresetNamed(const ProcessorPresetManager& store, const juce::String& name)
{
    if (name.isEmpty())
        return {};
    // The folder tree is read fresh, and the position it reports indexes the list it flattens in
    // that same order, so position 3 picks the fourth file.
    const auto tree = PresetFolderTree::read(store.presetFolder, store.presetExtension);
    const auto position = tree.findInLibraryOrder(name);
    if (position < 0)
        return {};
    juce::Array<juce::File> presets;
    tree.appendInLibraryOrder(presets);
    return presets[position];
}

bool isPresetFileInLibrary(const ProcessorPresetManager& store, const juce::File& file)
{
    // An empty file from findPresetNamed fails the first check, so nothing is deleted when no
    // preset matched.
    return file.existsAsFile() && file.getFileName().endsWith(store.presetExtension) &&
           PresetFolderTree::liesInside(store.presetFolder, file);
}
} // namespace

DialogConfig savePresetDialogConfig()
{
    DialogConfig config;
    config.title = "Save Preset";
    config.confirmText = "SAVE";
    config.cancelText = "CANCEL";
    config.showTextInput = true;
    config.placeholderText = "Enter preset name...";
    config.inputLabelText = "NAME: (Location : User Folder / Category)";
    config.iconType = DialogIconType::arrow;
    config.showIcon = false;
    return config;
}

DialogConfig deletePresetDialogConfig(const juce::String& presetName)
{
    DialogConfig config;
    config.title = "Delete Preset";
    config.message = "Are you sure you want to delete \"" +
                     (presetName.isEmpty() ? juce::String("this preset") : presetName) + "\"?";
    config.confirmText = "DELETE";
    config.cancelText = "CANCEL";
    config.iconType = DialogIconType::cross;
    config.showIcon = true;
    return config;
}

void runSavePresetCommand(juce::Component& editor, ModernPresetSelectorWrapper* presetArea,
                          const PresetDialog& ask)
{
    // The modal loop lets the host close the editor meanwhile; the area is checked again afterwards.
    juce::Component::SafePointer<ModernPresetSelectorWrapper> area(presetArea);

    auto config = savePresetDialogConfig();
    juce::String name;
    // A cancel ends the command without saving; a refused name puts the reason in the input
    // caption, refills the typed text and asks again, until presetNameProblem returns an empty
    // string.
    for (;;)
    {
        const auto answer = ask(&editor, config);
        if (!answer.confirmed)
            return;
        const auto problem = presetNameProblem(answer.text);
        if (problem.isEmpty())
        {
            name = answer.text;
            break;
        }
        config.inputLabelText = problem;
        config.initialText = answer.text;
    }

    // The dialog may have outlived the area or its store; the save then does nothing.
    if (area == nullptr || area->presetManager == nullptr)
        return;
    auto& store = *area->presetManager;

    const auto folder = store.presetFolder.getChildFile(userCategory);
    if (!folder.exists())
        folder.createDirectory();

    // Joined as text: a checked name holds no separator, and getChildFile would read a leading "~"
    // as somebody's home folder.
    const auto target = juce::File::createFileWithoutCheckingPath(
        folder.getFullPathName() + juce::File::getSeparatorString() + name + store.presetExtension);
    // The box is refreshed so the new preset appears in the menu rows and as the current name.
    store.savePresetInternal(target);
    area->refresh();
}

void runDeletePresetCommand(juce::Component& editor, ModernPresetSelectorWrapper* presetArea,
                            const PresetDialog& ask)
{
    juce::Component::SafePointer<ModernPresetSelectorWrapper> area(presetArea);

    // Read before the dialog only for its message; with no area or store the message says "this
    // preset".
    const auto shownName = area != nullptr && area->presetManager != nullptr
                               ? currentPresetName(*area->presetManager)
                               : juce::String();
    if (!ask(&editor, deletePresetDialogConfig(shownName)).confirmed)
        return;
    if (area == nullptr || area->presetManager == nullptr)
        return;
    auto& store = *area->presetManager;

    // The name is read again after confirmation, so the file matched is the one named when the
    // user confirmed.
    const auto preset = findPresetNamed(store, currentPresetName(store));
    if (!isPresetFileInLibrary(store, preset))
        return;

    preset.deleteFile();
    // Clearing the name and the modified flag makes the box show "Init"; no undo manager is
    // passed, so neither change can be undone.
    store.valueTreeState.state.setProperty(store.currentPresetId, juce::String(), nullptr);
    store.valueTreeState.state.setProperty(store.presetModifiedId, false, nullptr);
    area->refresh();
}
