/*
 * Checks scanPresetDirectory, which turns a preset library into the category rows of a menu, and
 * collectAllPresets, which lists every preset in library order. Each row holds a name, its
 * presets' display names and their numbers. A number is the preset's position in the whole library
 * order, so presets in deeper folders shift later numbers without getting rows. A Favorites row
 * built from the favourites list comes first when it has entries. The scan also reports how many
 * presets got category rows and the number of the preset matching a display name, which is
 * compared with getCurrentPresetIndex.
 */
#include "presets/PresetLibraryScan.h"

#include "PresetTestSupport.h"

namespace
{
// A row of the category menu as text: "Bass: A=1 b=2".
std::string describe(const PresetCategoryItem& row)
{
    // presetNames and presetIndices are read in step, so they must have equal length. Example: A=1
    // and b=2 give "Bass: A=1 b=2".
    juce::String text = row.name + ":";
    for (int k = 0; k < row.presetNames.size(); ++k)
        text << " " << row.presetNames[k] << "=" << row.presetIndices[k];
    return text.toStdString();
}

// The example library: Default in the root, Bass with b and A, User with x.
class PresetLibraryScanTest : public presetstest::PresetLibraryTest
{
protected:
    void SetUp() override
    {
        // The store is opened first because its constructor creates Default.mvpreset, which is how
        // the root gets its Default preset.
        openStore();
        writeFile("Bass/b.mvpreset");
        writeFile("Bass/A.mvpreset");
        writeFile("User/x.mvpreset");
    }

    std::vector<std::string> libraryOrder() const
    {
        juce::Array<juce::File> presets;
        // Paths are made relative to the library so they compare as plain strings in library
        // order.
        collectAllPresets(library, ".mvpreset", presets);
        std::vector<std::string> paths;
        for (const auto& preset : presets)
            paths.push_back(preset.getRelativePathFrom(library).toStdString());
        return paths;
    }

    struct Scan
    {
        std::vector<std::string> rows;
        int presetCount = 0;
        int currentPresetIndex = -1;
        std::vector<PresetCategoryItem> categories;
    };

    Scan scan(const juce::String& displayName = {}) const
    {
        Scan result;
        // The count and the current number come back through reference arguments.
        // currentPresetIndex starts at -1, the value the tests expect when no name matches.
        scanPresetDirectory(*store, library, ".mvpreset", result.categories, result.presetCount,
                            result.currentPresetIndex, displayName);
        for (const auto& row : result.categories)
            result.rows.push_back(describe(row));
        return result;
    }

    void setFavorites(const juce::StringArray& entries)
    {
        // Sets the list in memory and also saves it to the file, so the scan sees the entries
        // whichever of the two it reads.
        store->favoritesManager->favorites = entries;
        store->favoritesManager->saveFavorites();
    }

    using Rows = std::vector<std::string>;
};

TEST_F(PresetLibraryScanTest, LibraryOrderSortsPathsIgnoringCase)
{
    EXPECT_EQ(libraryOrder(),
              Rows({"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "User/x.mvpreset"}));
}

TEST_F(PresetLibraryScanTest, RowsCarryPresetNumbersInLibraryOrder)
{
    const auto result = scan();
    // Root presets come first, then folders in library order, and each number is the preset's
    // position in that order.
    EXPECT_EQ(result.rows, Rows({"Default: Default=0", "Bass: A=1 b=2", "User: x=3"}));
    EXPECT_EQ(result.presetCount, 4);

    const auto& bass = result.categories[1];
    EXPECT_EQ(bass.presetFiles, juce::Array<juce::File>({library.getChildFile("Bass/A.mvpreset"),
                                                         library.getChildFile("Bass/b.mvpreset")}));
}

TEST_F(PresetLibraryScanTest, FavoritesRowComesFirstInListOrder)
{
    setFavorites({"User/x.mvpreset", "Bass/A.mvpreset"});
    // Favorites keeps the list's order, x before A, and reuses each preset's library number.
    EXPECT_EQ(scan().rows, Rows({"Favorites: x=3 A=1", "Default: Default=0", "Bass: A=1 b=2", "User: x=3"}));
}

TEST_F(PresetLibraryScanTest, FavoritesRowKeepsDuplicatesAndSkipsWhatIsNotAListedPreset)
{
    writeFile("Bass/Deep/d.mvpreset");
    scratch.folder.getChildFile("outside.mvpreset").replaceWithText("not a state");
    // Each entry shows one kind of skip: a preset too deep for a row, a missing file, a path
    // leaving the library and a folder. The duplicate Default is kept twice.
    setFavorites({"Default.mvpreset", "Bass/Deep/d.mvpreset", "Gone.mvpreset", "../outside.mvpreset",
                  "Default.mvpreset", "Bass"});
    EXPECT_EQ(scan().rows.front(), "Favorites: Default=0 Default=0");
}

TEST_F(PresetLibraryScanTest, NoFavoritesRowWhenNoFavouriteIsAListedPreset)
{
    writeFile("Bass/Deep/d.mvpreset");
    setFavorites({"Bass/Deep/d.mvpreset", "Gone.mvpreset"});
    // When no entry survives, the Favorites row is left out entirely instead of appearing empty.
    EXPECT_EQ(scan().rows.front(), "Default: Default=0");
}

TEST_F(PresetLibraryScanTest, DeeperPresetsKeepTheirPlaceInTheNumbersButGetNoRow)
{
    writeFile("Bass/Deep/d.mvpreset");
    writeFile("Bass/Deep/Deeper/e.mvpreset");

    EXPECT_EQ(libraryOrder(),
              Rows({"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "Bass/Deep/d.mvpreset",
                    "Bass/Deep/Deeper/e.mvpreset", "User/x.mvpreset"}));
    const auto result = scan();
    // d and e take numbers 3 and 4 although they get no row, so x becomes 5, while presetCount
    // counts only the four presets shown.
    EXPECT_EQ(result.rows, Rows({"Default: Default=0", "Bass: A=1 b=2", "User: x=5"}));
    EXPECT_EQ(result.presetCount, 4);
}

TEST_F(PresetLibraryScanTest, OnlyPresetFilesCountAndFoldersWithoutPresetsGetNoRow)
{
    writeFile("notes.txt");
    writeFile("Default.mvpreset.bak");
    writeFile("Empty/readme.txt");
    library.getChildFile("Lonely").createDirectory();
    writeFile(".hidden.mvpreset");
    writeFile("Lead.v2/solo.mvpreset");

    // Each root preset gets a row of its own named after it, so .hidden and Default are separate
    // rows. Lead.v2 is shown as Lead, folders without presets get no row, and the .txt and .bak
    // files take no number.
    EXPECT_EQ(scan().rows, Rows({".hidden: .hidden=0", "Default: Default=1", "Bass: A=2 b=3", "Lead: solo=4",
                                 "User: x=5"}));
}

TEST_F(PresetLibraryScanTest, NamesThatDifferOnlyInDigitsSortAsCharacters)
{
    writeFile("User/Take 10.mvpreset");
    writeFile("User/take 2.mvpreset");
    // Names are compared character by character with case ignored, so "Take 10" precedes "take 2"
    // because 1 sorts before 2.
    EXPECT_EQ(scan().rows.back(), "User: Take 10=3 take 2=4 x=5");
}

struct CurrentCase
{
    const char* name;
    const char* displayName;
    int scanNumber;
    int libraryNumber;
};

void PrintTo(const CurrentCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class CurrentPresetTest : public PresetLibraryScanTest, public testing::WithParamInterface<CurrentCase>
{
};

TEST_P(CurrentPresetTest, MatchesTheNameExactly)
{
    // Same base name in two folders; and a file whose name without extension is itself ".mvpreset",
    // so an empty name has something it must not match.
    writeFile("Bass/x.mvpreset");
    writeFile("User/.mvpreset");
    setFavorites({"User/x.mvpreset"});

    // The display name is passed as shown, trailing marks included. For "x" the scan keeps the
    // last matching row, User's x numbered 5, rather than Favorites' or Bass's.
    EXPECT_EQ(scan(GetParam().displayName).currentPresetIndex, GetParam().scanNumber);

    // The stored name has its trailing asterisks removed. getCurrentPresetIndex then takes the
    // first match in library order: for "x" that is Bass/x, numbered 3. A name that becomes empty
    // matches nothing, although User/.mvpreset exists.
    setCurrentPreset(juce::String(GetParam().displayName).trimCharactersAtEnd("*"), false);
    EXPECT_EQ(getCurrentPresetIndex(*store), GetParam().libraryNumber);
}

// Library order: Default 0, Bass/A 1, Bass/b 2, Bass/x 3, User/.mvpreset 4, User/x 5.
INSTANTIATE_TEST_SUITE_P(Names, CurrentPresetTest,
                         testing::Values(CurrentCase{"Root", "Default", 0, 0},
                                         CurrentCase{"Category", "b", 2, 2},
                                         CurrentCase{"ModifiedMarkIgnored", "A*", 1, 1},
                                         CurrentCase{"LastRowMatchWinsFirstFileInLibraryOrder", "x", 5, 3},
                                         CurrentCase{"CaseSensitive", "a", -1, -1},
                                         CurrentCase{"EmptyMatchesNothing", "", -1, -1},
                                         CurrentCase{"OnlyModifiedMarks", "**", -1, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PresetLibraryScanTest, AMissingLibraryIsEmpty)
{
    // Removing the library after SetUp filled it leaves no folder at all. That must give no rows
    // and -1 from both lookups.
    library.deleteRecursively();
    EXPECT_TRUE(libraryOrder().empty());
    const auto result = scan("Default");
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(result.currentPresetIndex, -1);
    EXPECT_EQ(getCurrentPresetIndex(*store), -1);
}

// Folder links are never followed; links to preset files only while they stay inside the library.
class FolderLinkTest : public PresetLibraryScanTest
{
protected:
    void link(const juce::File& target, const juce::String& relativeLinkPath) const
    {
        // Creates the link inside the library with an absolute target. The true argument replaces
        // any existing entry at that path.
        ASSERT_TRUE(target.createSymbolicLink(library.getChildFile(relativeLinkPath), true));
    }
};

TEST_F(FolderLinkTest, LinksBackToAnAncestorEndTheWalk)
{
    link(library, "User/Loop");
    link(library.getChildFile("Bass"), "Bass/Self");
    link(library.getChildFile("User"), "Bass/Again");

    EXPECT_EQ(libraryOrder(),
              Rows({"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "User/x.mvpreset"}));
    // Links to ancestors add neither rows nor numbers, so the numbering stays 0 to 3.
    EXPECT_EQ(scan().rows, Rows({"Default: Default=0", "Bass: A=1 b=2", "User: x=3"}));
}

TEST_F(FolderLinkTest, LinksLeavingTheLibraryAreNotFollowed)
{
    outside.getChildFile("Far").createDirectory();
    outside.getChildFile("Far/far.mvpreset").replaceWithText("not a state");
    link(outside.getChildFile("Far"), "Borrowed");
    link(outside.getChildFile("Far/far.mvpreset"), "User/linked.mvpreset");
    link(outside, "User/Out");

    EXPECT_EQ(libraryOrder(),
              Rows({"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "User/x.mvpreset"}));
    // The linked preset and both linked folders point outside the library, so they add neither
    // paths nor rows.
    EXPECT_EQ(scan().rows, Rows({"Default: Default=0", "Bass: A=1 b=2", "User: x=3"}));
}

TEST_F(FolderLinkTest, LinkedFoldersInsideTheLibraryAppearAtTheirRealPlaceOnly)
{
    writeFile("Store/Kept/k.mvpreset");
    link(library.getChildFile("Store/Kept"), "Alias");
    link(library.getChildFile("Bass/A.mvpreset"), "User/a-link.mvpreset");

    // The Alias folder link adds nothing, while the file link to Bass/A is listed under its own
    // name in User.
    EXPECT_EQ(libraryOrder(), Rows({"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset",
                                    "Store/Kept/k.mvpreset", "User/a-link.mvpreset", "User/x.mvpreset"}));
}
} // namespace
