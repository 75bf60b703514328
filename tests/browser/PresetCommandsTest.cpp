/*
 * Tests the save and delete commands on the example library, answering their dialogs from a script
 * instead of showing them. The tests also cover the name rules the save command applies. A command
 * asks through the dialog function it is given, then writes or removes a file under the library,
 * sets the current name and refreshes the preset area. The tests check the questions asked, the
 * files before and after, and the name stored in a file. Further cases cover refused names that
 * come back with a reason, cancelling, equal names, links leading out of the library, and the area
 * closing while a dialog is open.
 */
#include "browser/PresetCommands.h"

#include "presets/PresetNameCheck.h"

#include "PresetBoxTestSupport.h"

#include <deque>

using namespace presetboxtest;

namespace
{
// Answers the commands' dialogs from a script and records what they asked.
class ScriptedDialog
{
public:
    // Queues one answer. Calls chain, so a test lists the answers in the order the dialogs will
    // ask.
    ScriptedDialog& then(bool confirmed, const juce::String& text = {})
    {
        answers.push_back({confirmed, text});
        return *this;
    }

    // The returned function keeps a pointer to this object, so the ScriptedDialog must outlive
    // every command it is passed to.
    PresetDialog asker()
    {
        return [this](juce::Component* parent, DialogConfig config)
        {
            parents.push_back(parent);
            asked.push_back(config);
            // Once the script runs out, the answer is a default DialogResult.
            if (answers.empty())
                return DialogResult{};
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }

    // Every config asked, in order; the matching parent for each is in parents.
    std::vector<DialogConfig> asked;
    std::vector<juce::Component*> parents;

private:
    std::deque<DialogResult> answers;
};

class PresetCommands : public PresetAreaTest
{
protected:
    void SetUp() override
    {
        PresetAreaTest::SetUp();
        openArea();
    }

    // Both helpers pass a plain component as the editor that the dialog is shown over.
    void save(ScriptedDialog& dialog) { runSavePresetCommand(editor, area.get(), dialog.asker()); }
    void remove(ScriptedDialog& dialog) { runDeletePresetCommand(editor, area.get(), dialog.asker()); }

    // Every file below the scratch folder (library and its sibling) as relative paths.
    juce::StringArray everyFile() const
    {
        juce::StringArray paths;
        // Symlinks are listed but not followed, so nothing is found twice through a link.
        for (const auto& file :
             scratch.folder.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
            paths.add(file.getRelativePathFrom(scratch.folder));
        // Sorted, so two listings compare equal whenever the same files exist.
        paths.sort(false);
        return paths;
    }

    // Reads the file back as the processor's binary XML and returns its Current_Selected_Preset
    // attribute, or an empty string if the data does not parse.
    static juce::String storedName(const juce::File& preset)
    {
        juce::MemoryBlock blob;
        preset.loadFileAsData(blob);
        const auto xml =
            juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
        return xml != nullptr ? xml->getStringAttribute("Current_Selected_Preset") : juce::String();
    }

    juce::Component editor;
};

TEST_F(PresetCommands, SaveAsksOverTheEditorAndStoresTheNewPresetInUser)
{
    ScriptedDialog dialog;
    dialog.then(true, "My Sound");
    save(dialog);

    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.parents[0], &editor);
    const auto& asked = dialog.asked[0];
    EXPECT_EQ(asked.title, "Save Preset");
    EXPECT_TRUE(asked.message.isEmpty());
    EXPECT_TRUE(asked.showTextInput);
    EXPECT_EQ(asked.inputLabelText, "NAME: (Location : User Folder / Category)");
    EXPECT_EQ(asked.placeholderText, "Enter preset name...");
    EXPECT_EQ(asked.iconType, DialogIconType::arrow);
    EXPECT_FALSE(asked.showIcon);

    const auto preset = library.getChildFile("User/My Sound.mvpreset");
    ASSERT_TRUE(preset.existsAsFile());
    EXPECT_EQ(storedName(preset), "My Sound");
    EXPECT_EQ(currentName(), "My Sound");
    EXPECT_EQ(area->selector.displayText, "My Sound");
    // The refresh picks up the new file: the last row, User, now lists My Sound before x.
    EXPECT_EQ(area->selector.categories.back().presetNames, juce::StringArray("My Sound", "x"));
}

TEST_F(PresetCommands, SaveCreatesTheUserFolderWhenMissing)
{
    library.getChildFile("User").deleteRecursively();
    ScriptedDialog dialog;
    dialog.then(true, "Fresh");
    save(dialog);
    EXPECT_TRUE(library.getChildFile("User/Fresh.mvpreset").existsAsFile());
}

TEST_F(PresetCommands, SavingAnExistingNameReplacesItSilently)
{
    const auto preset = library.getChildFile("User/x.mvpreset");
    // Changes the live state, so the replaced file can be told apart from the old one by its
    // content.
    processor.apvts.getParameter("drive")->setValueNotifyingHost(0.75f);
    ScriptedDialog dialog;
    dialog.then(true, "x");
    save(dialog);

    // Only one dialog is shown: no question is asked before the file is replaced.
    EXPECT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(contentOf(preset), stateBlob());
    EXPECT_EQ(library.getChildFile("User").getNumberOfChildFiles(juce::File::findFiles), 1);
}

class SaveOrdinaryName : public PresetCommands, public testing::WithParamInterface<const char*>
{
};

TEST_P(SaveOrdinaryName, IsUsedExactlyAsTyped)
{
    // Read as UTF-8, so non-ASCII names reach the command unchanged.
    const juce::String name = juce::CharPointer_UTF8(GetParam());
    ScriptedDialog dialog;
    dialog.then(true, name);
    save(dialog);

    EXPECT_EQ(dialog.asked.size(), 1u);
    // Joined as text: juce::File::getChildFile would read a leading "~" as a home folder.
    EXPECT_TRUE(juce::File(library.getFullPathName() + "/User/" + name + ".mvpreset").existsAsFile()) << name;
    EXPECT_EQ(currentName(), name);
}

// Names with spaces at the ends, a leading tilde or dot, punctuation or non-ASCII text are all
// kept as typed.
INSTANTIATE_TEST_SUITE_P(Names, SaveOrdinaryName,
                         testing::Values("Caf\xc3\xa9 No. 5!", " Padded ", "~Pad", "Wait...", "50% (live) #2",
                                         ".hidden"));

class SaveRefusedName : public PresetCommands, public testing::WithParamInterface<const char*>
{
};

TEST_P(SaveRefusedName, ComesBackWithTheTextAndTheReasonAndWritesNothing)
{
    const juce::String typed = GetParam();
    const auto filesBefore = everyFile();
    ScriptedDialog dialog;
    // The second answer cancels, so the command stops after showing the reason once.
    dialog.then(true, typed).then(false);
    save(dialog);

    ASSERT_EQ(dialog.asked.size(), 2u);
    const auto& again = dialog.asked[1];
    EXPECT_EQ(again.initialText, typed);
    // The label shows the reason, and it matches what presetNameProblem returns for the same text.
    EXPECT_EQ(again.inputLabelText, presetNameProblem(typed));
    EXPECT_TRUE(again.inputLabelText.isNotEmpty());
    EXPECT_EQ(again.title, "Save Preset");
    EXPECT_EQ(everyFile(), filesBefore);
    EXPECT_EQ(currentName(), "Default");
}

// Path separators, names made only of dots, empty or blank text and control characters are all
// refused.
INSTANTIATE_TEST_SUITE_P(Names, SaveRefusedName,
                         testing::Values("../../x", "../Outside/x", "a/b", "a\\b", "..", ".", "", "   ",
                                         "tab\tname", "line\nbreak"));

TEST_F(PresetCommands, RefusedNameCanBeCorrected)
{
    ScriptedDialog dialog;
    // The slash is refused; the corrected name is saved in User, and no Bass folder is made there.
    dialog.then(true, "Bass/Lead").then(true, "Bass Lead");
    save(dialog);
    EXPECT_EQ(dialog.asked.size(), 2u);
    EXPECT_TRUE(library.getChildFile("User/Bass Lead.mvpreset").existsAsFile());
    EXPECT_FALSE(library.getChildFile("User/Bass").exists());
}

TEST_F(PresetCommands, CancelledSaveChangesNothing)
{
    const auto filesBefore = everyFile();
    ScriptedDialog dialog;
    dialog.then(false, "Ignored");
    save(dialog);
    EXPECT_EQ(everyFile(), filesBefore);
    EXPECT_EQ(currentName(), "Default");
}

TEST_F(PresetCommands, WithoutAPresetAreaTheCommandsOnlyAsk)
{
    const auto filesBefore = everyFile();
    ScriptedDialog dialog;
    // Two answers, the save's name and the delete's confirmation; without an area, neither changes
    // a file.
    dialog.then(true, "Orphan").then(true);
    runSavePresetCommand(editor, nullptr, dialog.asker());
    runDeletePresetCommand(editor, nullptr, dialog.asker());
    EXPECT_EQ(dialog.asked.size(), 2u);
    // With no area, the question names no preset.
    EXPECT_EQ(dialog.asked[1].message, "Are you sure you want to delete \"this preset\"?");
    EXPECT_EQ(everyFile(), filesBefore);
}

TEST_F(PresetCommands, DeleteRemovesTheCurrentPresetAndShowsInit)
{
    setCurrentPreset("x", false);
    area->refresh();
    // x is made a favourite and drive is moved away from its stored value, so the test can show
    // that delete leaves both alone.
    store->favoritesManager->toggleFavorite(library.getChildFile("User/x.mvpreset"));
    processor.apvts.getParameter("drive")->setValueNotifyingHost(0.3f);

    ScriptedDialog dialog;
    dialog.then(true);
    remove(dialog);

    ASSERT_EQ(dialog.asked.size(), 1u);
    const auto& asked = dialog.asked[0];
    EXPECT_EQ(asked.title, "Delete Preset");
    EXPECT_EQ(asked.message, "Are you sure you want to delete \"x\"?");
    EXPECT_EQ(asked.iconType, DialogIconType::cross);
    EXPECT_TRUE(asked.showIcon);

    EXPECT_FALSE(library.getChildFile("User/x.mvpreset").exists());
    // Delete clears the current name and the modified flag, so the box falls back to Init with no
    // row.
    EXPECT_EQ(currentName(), "");
    EXPECT_FALSE(modifiedFlag());
    EXPECT_EQ(area->selector.displayText, "Init");
    EXPECT_EQ(area->selector.currentIndex, -1);
    EXPECT_EQ(store->favoritesManager->favorites, juce::StringArray("User/x.mvpreset")) << "favourites stay";
    EXPECT_NEAR(processor.apvts.getParameter("drive")->getValue(), 0.3f, 1e-6f) << "parameters stay";
}

TEST_F(PresetCommands, DeleteRightAfterAFreshStartRemovesDefault)
{
    ScriptedDialog dialog;
    dialog.then(true);
    remove(dialog);
    EXPECT_FALSE(library.getChildFile("Default.mvpreset").exists());
}

TEST_F(PresetCommands, DeleteWithAnEmptyNameFindsNothing)
{
    // An empty current name matches no file, so the question uses a generic name and nothing is
    // removed.
    setCurrentPreset("", false);
    const auto filesBefore = everyFile();
    ScriptedDialog dialog;
    dialog.then(true);
    remove(dialog);
    EXPECT_EQ(dialog.asked[0].message, "Are you sure you want to delete \"this preset\"?");
    EXPECT_EQ(everyFile(), filesBefore);
}

TEST_F(PresetCommands, CancelledDeleteChangesNothing)
{
    const auto filesBefore = everyFile();
    ScriptedDialog dialog;
    dialog.then(false);
    remove(dialog);
    EXPECT_EQ(everyFile(), filesBefore);
    EXPECT_EQ(currentName(), "Default");
}

TEST_F(PresetCommands, DeleteTakesTheFirstOfTwoEqualNamesInLibraryOrder)
{
    // Library order becomes Default, A (Bass), b, A (User), x, so the name A resolves to Bass/A
    // first.
    savePreset("User/A");
    setCurrentPreset("A", false);
    ScriptedDialog dialog;
    dialog.then(true);
    remove(dialog);
    EXPECT_FALSE(library.getChildFile("Bass/A.mvpreset").exists());
    EXPECT_TRUE(library.getChildFile("User/A.mvpreset").exists());
}

TEST_F(PresetCommands, DeleteNeverReachesThroughLinksOutOfTheLibrary)
{
    // outside is a folder beside the library; Linked is a folder link to it and User/Link a file
    // link into it.
    outside.createDirectory();
    const auto outer = outside.getChildFile("Outer.mvpreset");
    outer.replaceWithText("keep me");
    const auto target = outside.getChildFile("Target.mvpreset");
    target.replaceWithText("keep me too");
    ASSERT_TRUE(outside.createSymbolicLink(library.getChildFile("Linked"), true));
    ASSERT_TRUE(target.createSymbolicLink(library.getChildFile("User/Link.mvpreset"), true));

    // None of the three names counts as a library preset, so each delete changes neither the
    // current name nor any file, including the link itself.
    for (const auto* name : {"Outer", "Link", "Target"})
    {
        setCurrentPreset(name, false);
        ScriptedDialog dialog;
        dialog.then(true);
        remove(dialog);
        EXPECT_EQ(currentName(), name) << "nothing of that name in the library";
    }
    EXPECT_TRUE(outer.existsAsFile());
    EXPECT_TRUE(target.existsAsFile());
    EXPECT_TRUE(library.getChildFile("User/Link.mvpreset").exists());
}

TEST_F(PresetCommands, CommandsSurviveThePresetAreaClosingWhileTheyAsk)
{
    ScriptedDialog dialog;
    const auto ask = [&](juce::Component* parent, DialogConfig config)
    {
        area.reset(); // the host closed the editor while the dialog was open
        return dialog.asker()(parent, std::move(config));
    };
    dialog.then(true, "Late").then(true);

    // Taken before the dialog destroys the area; the command is expected to write nothing once the
    // answer comes back.
    auto* wrapper = area.get();
    runSavePresetCommand(editor, wrapper, ask);
    EXPECT_FALSE(library.getChildFile("User/Late.mvpreset").exists());

    openArea();
    wrapper = area.get();
    runDeletePresetCommand(editor, wrapper, ask);
    // Default is still there, so the delete also stopped after its dialog.
    EXPECT_TRUE(library.getChildFile("Default.mvpreset").exists());
}

struct NameRule
{
    const char* name;
    bool valid;
};

void PrintTo(const NameRule& c, std::ostream* os)
{
    *os << testing::PrintToString(c.name) << (c.valid ? " valid" : " refused");
}

class PresetNameRules : public testing::TestWithParam<NameRule>
{
};

TEST_P(PresetNameRules, RefuseOnlyWhatCannotBeAFileInTheUserFolder)
{
    const auto rule = GetParam();
    // An empty problem text means the name is accepted.
    EXPECT_EQ(presetNameProblem(juce::CharPointer_UTF8(rule.name)).isEmpty(), rule.valid) << rule.name;
}

// Leading dots, a tilde and spaces around a name pass. Empty or blank names, lone dots, slashes,
// backslashes and control characters are refused.
INSTANTIATE_TEST_SUITE_P(Names, PresetNameRules,
                         testing::Values(NameRule{"Lead", true}, NameRule{"Crunch 2 (live)", true},
                                         NameRule{"\xc3\x9c"
                                                  "ber-Fuzz",
                                                  true},
                                         NameRule{"Wait...", true}, NameRule{"..x", true},
                                         NameRule{"~Pad", true}, NameRule{" x ", true}, NameRule{"", false},
                                         NameRule{" \t ", false}, NameRule{".", false}, NameRule{"..", false},
                                         NameRule{"a/b", false}, NameRule{"/abs", false},
                                         NameRule{"a\\b", false}, NameRule{"bell\x07", false},
                                         NameRule{"del\x7f", false}));

TEST(PresetNameRules, LongNamesAreRefusedByTheirEncodedSize)
{
    // The limit counts encoded bytes, not characters: 200 single-byte characters pass and 201 are
    // refused.
    EXPECT_TRUE(presetNameProblem(juce::String::repeatedString("a", 200)).isEmpty());
    EXPECT_FALSE(presetNameProblem(juce::String::repeatedString("a", 201)).isEmpty());
    // 100 two-byte characters fill 200 bytes; one more is too many.
    EXPECT_TRUE(
        presetNameProblem(juce::String::repeatedString(juce::CharPointer_UTF8("\xc3\xa9"), 100)).isEmpty());
    EXPECT_FALSE(
        presetNameProblem(juce::String::repeatedString(juce::CharPointer_UTF8("\xc3\xa9"), 101)).isEmpty());
}
} // namespace
