/*
 * Checks that PresetFolderTree::read walks a preset library into a tree of folders and preset
 * files in the same way under every folder listing the platform offers. Each case builds files and
 * symbolic links below a scratch folder that holds Library and its sibling Outside. It then reads
 * the tree and flattens it with appendInLibraryOrder into paths relative to the root. walkCases is
 * crossed with availableListings(), so each case runs once per listing. The listing tests
 * separately check names, subfolders, case ordering, special files, a root reached through a link
 * and a missing root.
 */
#include "presets/PresetFolderTree.h"

#include "PresetTestSupport.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The listing's name in test names and failure messages.
static void PrintTo(PresetFolderTree::FolderListing listing, std::ostream* out)
{
    *out << (listing == PresetFolderTree::FolderListing::posix ? "Posix" : "StandardLibrary");
}

// Every folder listing the platform builds walks the same libraries to the same trees: the kinds of
// entries it lists and the links it refuses decide what the delete command may reach.
namespace
{
using FolderListing = PresetFolderTree::FolderListing;
using Paths = std::vector<std::string>;

// Reuses the PrintTo above, so generated test names start with Posix or StandardLibrary.
std::string nameOf(FolderListing listing)
{
    return testing::PrintToString(listing);
}

// A library below a scratch folder, besides its sibling "Outside". Every case starts from Default,
// Bass/b, Bass/A and User/x; paths of files, links and link targets are relative to the scratch
// folder, so a target can lie inside the library or outside it.
struct WalkCase
{
    const char* name;
    Paths files;
    std::vector<std::pair<std::string, std::string>> links; // link, target
    Paths libraryOrder;                                     // relative to the library
};

// Already in library order: root presets come before subfolders, and within Bass, A precedes b, so
// case is ignored when sorting.
const Paths plainLibrary{"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "User/x.mvpreset"};

// The plain library with one more preset at a place in library order.
Paths plainLibraryWith(size_t position, const char* path)
{
    // Example: plainLibraryWith(3, "Store/Kept/k.mvpreset") inserts the path after Bass/b.mvpreset
    // and before User/x.mvpreset, giving five paths.
    Paths order = plainLibrary;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(position), path);
    return order;
}

// Each expected order shows one rule. Hidden files and folders with dots in their names are
// listed, while names that only contain or extend the extension are not. A folder ending in the
// extension is walked as a folder. Links to an ancestor or out of the library are dropped, and a
// linked folder inside shows only at its real place. A link to a preset inside is listed under the
// link's own name. A chain is judged by its final target, so back.mvpreset is kept while
// away.mvpreset is dropped.
const WalkCase walkCases[] = {
    {"OrdinaryTreeInLibraryOrder",
     {"Library/Bass/Deep/d.mvpreset", "Library/Bass/Deep/Deeper/e.mvpreset", "Library/a.mvpreset"},
     {},
     {"a.mvpreset", "Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "Bass/Deep/d.mvpreset",
      "Bass/Deep/Deeper/e.mvpreset", "User/x.mvpreset"}},
    {"HiddenFilesListedOtherExtensionsNot",
     {"Library/.hidden.mvpreset", "Library/notes.txt", "Library/Default.mvpreset.bak", "Library/mvpreset",
      "Library/Lead.v2/solo.mvpreset"},
     {},
     {".hidden.mvpreset", "Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "Lead.v2/solo.mvpreset",
      "User/x.mvpreset"}},
    {"FolderNamedLikeAPresetIsWalkedNotListed",
     {"Library/Kit.mvpreset/inner.mvpreset"},
     {},
     plainLibraryWith(3, "Kit.mvpreset/inner.mvpreset")},
    {"LinksBackToAnAncestorAreNotWalked",
     {},
     {{"Library/User/Loop", "Library"},
      {"Library/Bass/Self", "Library/Bass"},
      {"Library/Bass/Again", "Library/User"}},
     plainLibrary},
    {"LinksLeavingTheLibraryAreNotFollowed",
     {"Outside/Far/far.mvpreset", "Outside/top.mvpreset"},
     {{"Library/Borrowed", "Outside/Far"},
      {"Library/User/linked.mvpreset", "Outside/Far/far.mvpreset"},
      {"Library/User/Out", "Outside"},
      {"Library/Up.mvpreset", "Outside/top.mvpreset"}},
     plainLibrary},
    {"LinkedFolderInsideAppearsAtItsRealPlaceOnly",
     {"Library/Store/Kept/k.mvpreset"},
     {{"Library/Alias", "Library/Store/Kept"}},
     plainLibraryWith(3, "Store/Kept/k.mvpreset")},
    {"LinkToAPresetInsideIsListedUnderItsOwnName",
     {},
     {{"Library/User/a-link.mvpreset", "Library/Bass/A.mvpreset"}},
     plainLibraryWith(3, "User/a-link.mvpreset")},
    {"LinkChainsAreJudgedByWhereTheyEnd",
     {"Outside/far.mvpreset"},
     {{"Outside/hop.mvpreset", "Library/Bass/A.mvpreset"},
      {"Library/User/back.mvpreset", "Outside/hop.mvpreset"},
      {"Library/Bass/inner.mvpreset", "Library/User/x.mvpreset"},
      {"Library/User/away.mvpreset", "Library/Bass/out.mvpreset"},
      {"Library/Bass/out.mvpreset", "Outside/far.mvpreset"}},
     {"Default.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset", "Bass/inner.mvpreset", "User/back.mvpreset",
      "User/x.mvpreset"}},
    {"LinksNotEndingAtAPresetFileAreSkipped",
     {},
     {{"Library/User/gone.mvpreset", "Library/User/missing.mvpreset"},
      {"Library/User/folder.mvpreset", "Library/Bass"},
      {"Library/User/plain", "Library/Bass/A.mvpreset"},
      {"Library/User/root.mvpreset", "Library"}},
     plainLibrary},
};

void PrintTo(const WalkCase& walkCase, std::ostream* out)
{
    *out << walkCase.name;
}

class PresetFolderTreeWalk
{
protected:
    PresetFolderTree read(FolderListing listing) const
    {
        // Always reads the fixed Library folder with the test extension. The test whose root is a
        // link calls PresetFolderTree::read directly instead.
        return PresetFolderTree::read(library, ".mvpreset", listing);
    }

    static Paths libraryOrderOf(const PresetFolderTree& tree, const juce::File& root)
    {
        juce::Array<juce::File> presets;
        // Flattens the whole tree into one list. Paths are taken relative to the given root, so a
        // root reached through a link still yields library-relative names.
        tree.appendInLibraryOrder(presets);
        Paths paths;
        for (const auto& preset : presets)
            paths.push_back(preset.getRelativePathFrom(root).toStdString());
        return paths;
    }

    void writeFile(const std::string& relativePath) const
    {
        const auto file = scratch.folder.getChildFile(relativePath);
        // An ASSERT in a void helper returns only from the helper, so the calling test keeps
        // running after a failure here.
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        // The content is irrelevant: only the entry's name and kind matter to the walk.
        ASSERT_TRUE(file.replaceWithText("not a state"));
    }

    void link(const std::string& relativeLink, const std::string& relativeTarget) const
    {
        const auto linkFile = scratch.folder.getChildFile(relativeLink);
        ASSERT_TRUE(linkFile.getParentDirectory().createDirectory());
        // The target is resolved against the scratch folder, so every link gets an absolute target
        // inside or outside the library. The true argument replaces any entry already at the link
        // path.
        ASSERT_TRUE(scratch.folder.getChildFile(relativeTarget).createSymbolicLink(linkFile, true));
    }

    void writePlainLibrary() const
    {
        for (const auto& path : plainLibrary)
            writeFile("Library/" + path);
        // Outside must exist even when a case adds nothing there, so a link straight to Outside
        // has a real folder as its target.
        ASSERT_TRUE(scratch.folder.getChildFile("Outside").createDirectory());
    }

    presetstest::TemporaryFolder scratch;
    const juce::File library = scratch.folder.getChildFile("Library");
};

class PresetFolderTreeCaseTest : public PresetFolderTreeWalk,
                                 public testing::TestWithParam<std::tuple<FolderListing, WalkCase>>
{
};

TEST_P(PresetFolderTreeCaseTest, ListsExactlyTheLibrarysPresets)
{
    const auto& [listing, walkCase] = GetParam();
    writePlainLibrary();
    for (const auto& path : walkCase.files)
        writeFile(path);
    for (const auto& [linkPath, target] : walkCase.links)
        link(linkPath, target);

    // All files and links are created before the read, so the tree reflects every one of them.
    EXPECT_EQ(libraryOrderOf(read(listing), library), walkCase.libraryOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, PresetFolderTreeCaseTest,
    testing::Combine(testing::ValuesIn(PresetFolderTree::availableListings()), testing::ValuesIn(walkCases)),
    [](const auto& testInfo)
    { return nameOf(std::get<0>(testInfo.param)) + "_" + std::get<1>(testInfo.param).name; });

class PresetFolderTreeListingTest : public PresetFolderTreeWalk, public testing::TestWithParam<FolderListing>
{
};

TEST_P(PresetFolderTreeListingTest, NamesAndFoldersFollowTheFiles)
{
    writePlainLibrary();
    writeFile("Library/.mvpreset");
    writeFile("Library/Bass/Warm.Tube.mvpreset");

    const auto tree = read(GetParam());

    EXPECT_EQ(tree.folder, library);
    // Root names drop the extension and come in library order. A file named only by the extension
    // keeps that whole name and sorts first, and Warm.Tube loses only its last extension.
    EXPECT_EQ(tree.presetNames, juce::StringArray({".mvpreset", "Default"}));
    // Only Bass and User are subfolders here, since Outside lies beside the library rather than in
    // it.
    ASSERT_EQ(tree.subfolders.size(), 2u);
    EXPECT_EQ(tree.subfolders[0].folder, library.getChildFile("Bass"));
    EXPECT_EQ(tree.subfolders[0].presetNames, juce::StringArray({"A", "b", "Warm.Tube"}));
    // presets holds full File objects for the same entries whose display names presetNames holds.
    EXPECT_EQ(tree.subfolders[1].presets, juce::Array<juce::File>({library.getChildFile("User/x.mvpreset")}));
}

TEST_P(PresetFolderTreeListingTest, NamesDifferingOnlyInCaseKeepOneOrder)
{
    writeFile("Library/b.mvpreset");
    writeFile("Library/B.mvpreset");
    writeFile("Library/a.mvpreset");

    // When two names differ only in case, the upper-case one comes first, so the order does not
    // depend on the listing.
    EXPECT_EQ(libraryOrderOf(read(GetParam()), library), Paths({"a.mvpreset", "B.mvpreset", "b.mvpreset"}));
}

TEST_P(PresetFolderTreeListingTest, SpecialFilesAreNotPresets)
{
    writePlainLibrary();
    // A named pipe is not a regular file, so neither it nor a link to it is listed, even though
    // both carry the extension.
    ASSERT_EQ(mkfifo(library.getChildFile("User/pipe.mvpreset").getFullPathName().toRawUTF8(), 0600), 0);
    link("Library/User/to-pipe.mvpreset", "Library/User/pipe.mvpreset");

    EXPECT_EQ(libraryOrderOf(read(GetParam()), library), plainLibrary);
}

TEST_P(PresetFolderTreeListingTest, ARootReachedThroughALinkKeepsItsLinksInside)
{
    writePlainLibrary();
    link("Library/User/a-link.mvpreset", "Library/Bass/A.mvpreset");
    link("Outside/Entry", "Library");
    const auto entry = scratch.folder.getChildFile("Outside/Entry");

    // The root is a link from Outside into the library, and the link to Bass/A is still listed.
    // This shows containment is judged against the folder the root resolves to, not against the
    // root's own path.
    EXPECT_EQ(libraryOrderOf(PresetFolderTree::read(entry, ".mvpreset", GetParam()), entry),
              plainLibraryWith(3, "User/a-link.mvpreset"));
}

TEST_P(PresetFolderTreeListingTest, AMissingRootIsAnEmptyTree)
{
    const auto tree = read(GetParam());
    // A missing root still yields a tree naming that folder, with no presets and no subfolders.
    EXPECT_EQ(tree.folder, library);
    EXPECT_TRUE(tree.presets.isEmpty());
    EXPECT_TRUE(tree.subfolders.empty());
}

INSTANTIATE_TEST_SUITE_P(Listings, PresetFolderTreeListingTest,
                         testing::ValuesIn(PresetFolderTree::availableListings()),
                         [](const auto& testInfo) { return nameOf(testInfo.param); });
} // namespace
