/*
 * Checks how ProcessorPresetManager creates its library folder and default preset, saves the
 * processor's state to preset files and loads it back. Tests use a processor in a temporary HOME
 * and a library in a scratch folder. They compare file bytes, the Current_Selected_Preset and
 * Preset_Has_Been_Modified properties, parameter values and folder entries. Failed saves are
 * provoked by a file-size limit, a folder at the target path or a missing parent folder, and must
 * leave file, name, flag and folder as they were.
 */
#include "PresetTestSupport.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace
{
using presetstest::PresetLibraryTest;

// Makes writes beyond a few bytes fail, as a full disk does: the write returns short and the file
// stops growing. Works for root too, unlike read-only permissions.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        // Saves the old limit first so the destructor can restore it. Only the soft limit is
        // lowered; the hard limit is kept, so restoring it is allowed.
        getrlimit(RLIMIT_FSIZE, &previousLimit);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring
        // the signal makes the write fail with an error instead.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previousLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~ScopedFileSizeLimit()
    {
        // The limit is restored before the handler, so the signal is still ignored while the small
        // limit could be hit.
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previousLimit{};
    void (*previousHandler)(int) = nullptr;
};

std::unique_ptr<juce::XmlElement> xmlOf(const juce::MemoryBlock& blob)
{
    // Parses a blob in the form getStateInformation writes. The tests assert the result is not
    // null before using it.
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
}

juce::StringArray namesIn(const juce::File& folder)
{
    // Hidden files included: a leftover temporary file would be hidden.
    juce::StringArray names;
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        names.add(entry.getFile().getFileName());
    // Sorted case-sensitively so that two listings compare equal whatever order the directory
    // returned them in.
    names.sort(false);
    return names;
}

TEST(PresetFolderLocation, IsTheSharedFolderChainBelowTheUsersApplicationData)
{
    const presetstest::ScopedHome home;
    const auto applicationData = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    // Confirms the application-data folder follows the temporary HOME, so the paths checked below
    // never point into a real user's folder.
    ASSERT_TRUE(applicationData.isAChildOf(home.folder()));
    EXPECT_EQ(
        ProcessorPresetManager::defaultPresetFolder(),
        applicationData.getChildFile("Application Support").getChildFile("ZV Presets").getChildFile("VOR38"));
    EXPECT_STREQ(ProcessorPresetManager::defaultPresetExtension, ".mvpreset");
}

TEST(ProcessorPresetLibrary, AFreshProcessorCreatesItsLibraryAndASecondOneLeavesItAlone)
{
    const presetstest::ScopedHome home;
    // The path is built by hand from HOME, expecting the application-data folder to be .config
    // below it.
    const auto folder = home.folder().getChildFile(".config/Application Support/ZV Presets/VOR38");
    const auto defaultPreset = folder.getChildFile("Default.mvpreset");
    {
        const QuarvelAudioProcessor first;
        ASSERT_NE(first.presetManager, nullptr);
        EXPECT_EQ(first.presetManager->presetFolder, folder);
        juce::MemoryBlock written;
        ASSERT_TRUE(defaultPreset.loadFileAsData(written));
        // The default preset's bytes must equal first.abCompare.stateA.
        EXPECT_EQ(written, first.abCompare.stateA);
    }

    // The first processor is gone before the file is edited, and a second processor must find the
    // file and leave it as it is.
    defaultPreset.replaceWithText("edited by the user");
    const QuarvelAudioProcessor second;
    EXPECT_EQ(defaultPreset.loadFileAsString(), "edited by the user");
}

TEST_F(PresetLibraryTest, FirstRunCreatesTheFolderChainAndTheDefaultPreset)
{
    const auto folder =
        scratch.folder.getChildFile("Application Support").getChildFile("ZV Presets").getChildFile("VOR38");

    // The folder does not exist yet, so the manager must create every missing folder in the chain.
    const ProcessorPresetManager firstStore(processor, processor.apvts, folder,
                                            ProcessorPresetManager::defaultPresetExtension);

    const auto defaultPreset = folder.getChildFile("Default.mvpreset");
    ASSERT_TRUE(defaultPreset.existsAsFile());
    EXPECT_EQ(contentOf(defaultPreset), stateBlob());
    EXPECT_EQ(currentName(), "Default");
    EXPECT_FALSE(modifiedFlag());

    const auto xml = xmlOf(contentOf(defaultPreset));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("Current_Selected_Preset"), "Default");
    // The flag is stored as the text "0", not as false.
    EXPECT_EQ(xml->getStringAttribute("Preset_Has_Been_Modified"), "0");
    EXPECT_EQ(xml->getNumChildElements(), 12);
    // Only the default preset is in the folder, so the first save leaves no temporary file behind.
    EXPECT_EQ(namesIn(folder), juce::StringArray{"Default.mvpreset"});
}

TEST_F(PresetLibraryTest, ASecondInstanceLeavesTheDefaultPresetUntouched)
{
    const auto defaultPreset = writeFile("Default.mvpreset", "edited by the user");
    openStore();
    EXPECT_EQ(defaultPreset.loadFileAsString(), "edited by the user");
}

TEST_F(PresetLibraryTest, AFolderNamedLikeTheDefaultPresetMakesTheFirstUseSaveFailQuietly)
{
    // An empty folder matters most: a careless move over it would remove it and succeed.
    const auto folderInTheWay = library.getChildFile("Default.mvpreset");
    ASSERT_TRUE(folderInTheWay.createDirectory());

    openStore();

    // The folder survives, the name is still set to Default, and no other entry appears beside it.
    EXPECT_TRUE(folderInTheWay.isDirectory());
    EXPECT_EQ(currentName(), "Default");
    EXPECT_EQ(namesIn(library), juce::StringArray{"Default.mvpreset"});
}

TEST_F(PresetLibraryTest, SavingOverAnExistingFileReplacesItCompletely)
{
    auto& presets = openStore();
    const auto target = writeFile("User/Lead.mvpreset", juce::String::repeatedString("old preset ", 500));

    // The old file is 5500 bytes ("old preset " is 11 characters, repeated 500 times). If the new
    // state is shorter, any old bytes left at the end would fail the check below.
    presets.savePresetInternal(target);

    EXPECT_EQ(contentOf(target), stateBlob());
    // Only Lead.mvpreset remains in User, so no temporary file is left beside it.
    EXPECT_EQ(namesIn(target.getParentDirectory()), juce::StringArray{"Lead.mvpreset"});
}

struct FailedSave
{
    const char* cause;
    const char* target;
    std::function<void(const juce::File& target)> arrange;
    // When true, the save runs under a 16-byte file-size limit.
    bool underFileSizeLimit;
};

void PrintTo(const FailedSave& testCase, std::ostream* out)
{
    *out << testCase.cause;
}

class FailedSaveTest : public PresetLibraryTest, public testing::WithParamInterface<FailedSave>
{
};

TEST_P(FailedSaveTest, KeepsTheOldFileTheOldNameAndTheModifiedFlag)
{
    auto& presets = openStore();
    const auto target = library.getChildFile(GetParam().target);
    GetParam().arrange(target);
    const auto before = contentOf(target);
    const auto filesBefore = namesIn(library);
    // Set after arrange and just before the save, so a failed save must leave exactly this name
    // and flag.
    setCurrentPreset("Before", true);

    if (GetParam().underFileSizeLimit)
    {
        // The previous limit comes back when this block ends, before the checks read any files.
        const ScopedFileSizeLimit diskFull(16);
        presets.savePresetInternal(target);
    }
    else
    {
        presets.savePresetInternal(target);
    }

    // For a target that did not exist, before is empty, so nothing may have been written there.
    EXPECT_EQ(contentOf(target), before);
    EXPECT_EQ(currentName(), "Before");
    EXPECT_TRUE(modifiedFlag());
    EXPECT_EQ(namesIn(library), filesBefore) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedSaveTest,
    testing::Values(
        FailedSave{"DiskFullOverExistingPreset", "User/Keep.mvpreset",
                   [](const juce::File& target)
                   {
                       // The parent folder exists, so the save can fail only on the size limit.
                       target.getParentDirectory().createDirectory();
                       target.replaceWithText("the user's preset");
                   },
                   true},
        FailedSave{"DiskFullForNewPreset", "User/New.mvpreset",
                   [](const juce::File& target) { target.getParentDirectory().createDirectory(); }, true},
        FailedSave{"FolderInTheWay", "User/Folder.mvpreset",
                   [](const juce::File& target) { target.getChildFile("inside").createDirectory(); }, false},
        FailedSave{"MissingCategoryFolder", "Missing/New.mvpreset", [](const juce::File&) {}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.cause); });

TEST_F(PresetLibraryTest, MySoundRoundTrip)
{
    auto& presets = openStore();
    const auto target = library.getChildFile("User").getChildFile("My Sound.mvpreset");
    target.getParentDirectory().createDirectory();
    // The value is set through the host path; after the round trip, get() must read 0.75 again.
    processor.driveParam->setValueNotifyingHost(0.75f);

    presets.savePresetInternal(target);

    EXPECT_EQ(currentName(), "My Sound");
    const auto stored = xmlOf(contentOf(target));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getStringAttribute("Current_Selected_Preset"), "My Sound");

    processor.driveParam->setValueNotifyingHost(0.2f);
    setCurrentPreset("Other", true);
    // The parameter and name are changed first, so the load is shown to restore both and to clear
    // the modified flag.
    presets.loadPreset(target);

    EXPECT_FLOAT_EQ(processor.driveParam->get(), 0.75f);
    EXPECT_EQ(currentName(), "My Sound");
    EXPECT_FALSE(modifiedFlag());
}

TEST_F(PresetLibraryTest, LoadingARenamedFileShowsTheFileName)
{
    auto& presets = openStore();
    setCurrentPreset("Original", true);
    const auto blob = stateBlob();
    const auto renamed = library.getChildFile("Renamed.mvpreset");
    // The blob stores the name Original inside it, but the file is named Renamed.
    renamed.replaceWithData(blob.getData(), blob.getSize());
    setCurrentPreset("Something else", false);

    presets.loadPreset(renamed);

    // The shown name comes from the file name, not from the name stored in the blob.
    EXPECT_EQ(currentName(), "Renamed");
    EXPECT_FALSE(modifiedFlag());
}

TEST_F(PresetLibraryTest, LoadingAFileWithoutAValidStateKeepsTheParametersAndTakesTheName)
{
    auto& presets = openStore();
    processor.mixParam->setValueNotifyingHost(0.5f);
    // The content is XML but not a state the processor accepts.
    const auto junk = writeFile("Junk.mvpreset", "<Preset/>");

    presets.loadPreset(junk);

    // 0.5 was set through setValueNotifyingHost and reads back as 50, so the junk load left the
    // mix parameter alone.
    EXPECT_FLOAT_EQ(processor.mixParam->get(), 50.0f);
    EXPECT_EQ(currentName(), "Junk");
}

// Preset names come from the user: the store is the last line against names that lead elsewhere.
class TargetOutsideTheLibraryTest : public PresetLibraryTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        openStore();
        outside.createDirectory();
        // Escape is a link inside the library pointing at Outside, so a path through it leaves the
        // library without any .. component.
        ASSERT_TRUE(outside.createSymbolicLink(library.getChildFile("Escape"), true));
        setCurrentPreset("Before", true);
    }

    // Built below User, "../../Outside" climbs out through .. twice, while "../Escape" returns to
    // the library root and leaves through the link.
    juce::File target() const { return library.getChildFile("User").getChildFile(GetParam()); }
};

TEST_P(TargetOutsideTheLibraryTest, IsNeitherWrittenNorLoaded)
{
    library.getChildFile("User").createDirectory();
    store->savePresetInternal(target());
    EXPECT_FALSE(target().exists());
    // Outside stays empty, so the save did not reach it by another route either.
    EXPECT_EQ(namesIn(outside), juce::StringArray{});
    EXPECT_EQ(currentName(), "Before");

    const auto foreign = stateBlob();
    processor.toneParam->setValueNotifyingHost(1.0f);
    target().getParentDirectory().createDirectory();
    // A valid state is written there directly. A refused load then shows as the tone parameter
    // keeping its new value of 10 and the name staying Before.
    target().replaceWithData(foreign.getData(), foreign.getSize());
    store->loadPreset(target());
    EXPECT_FLOAT_EQ(processor.toneParam->get(), 10.0f);
    EXPECT_EQ(currentName(), "Before");
}

INSTANTIATE_TEST_SUITE_P(Names, TargetOutsideTheLibraryTest,
                         testing::Values("../../Outside/Up.mvpreset", "../Escape/ThroughLink.mvpreset"));
} // namespace
