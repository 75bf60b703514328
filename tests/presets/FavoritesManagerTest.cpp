/*
 * Checks how the favourites list is read from and written to a text file in the preset root. The
 * fixture writes raw bytes into Favorites.txt, builds a FavoritesManager on the root, and then
 * compares either its favorites array or the file's bytes. Reading is driven by a table of named
 * byte inputs, while toggling and saving are each checked with one scenario. Every test gets its
 * own temporary root, so no file carries over from one test to the next.
 */
#include "presets/FavoritesManager.h"

#include "PresetTestSupport.h"

#include <cstring>

namespace
{
using presetstest::TemporaryFolder;

class FavoritesTest : public testing::Test
{
protected:
    juce::File preset(const juce::String& relativePath) const { return root.getChildFile(relativePath); }

    juce::File favoritesFile() const { return root.getChildFile("Favorites.txt"); }

    // Writes the bytes up to the first NUL, so a test input cannot contain a zero byte. Any
    // earlier file at that path is replaced.
    void writeFavoritesFile(const char* bytes) const
    {
        favoritesFile().replaceWithData(bytes, std::strlen(bytes));
    }

    juce::MemoryBlock favoritesFileBytes() const
    {
        juce::MemoryBlock bytes;
        favoritesFile().loadFileAsData(bytes);
        return bytes;
    }

    // Builds expected file content for byte-for-byte comparisons. Like writeFavoritesFile, it
    // stops at the first NUL.
    static juce::MemoryBlock bytesOf(const char* text) { return {text, std::strlen(text)}; }

    TemporaryFolder scratch;
    // Declared after scratch and so constructed after it, which means root names a folder that
    // already exists.
    const juce::File root = scratch.folder;
};

struct ReadCase
{
    const char* name;
    const char* fileContent;
    juce::StringArray expected;
};

// Lets googletest show a case by its name in test names and failure messages instead of dumping
// the struct.
void PrintTo(const ReadCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class FavoritesReadTest : public FavoritesTest, public testing::WithParamInterface<ReadCase>
{
};

TEST_P(FavoritesReadTest, TrimsEachLineAndSkipsEmptyOnes)
{
    writeFavoritesFile(GetParam().fileContent);
    // A fresh manager is built after the file is written, so the constructor is what reads it.
    EXPECT_EQ(FavoritesManager(root).favorites, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FavoritesReadTest,
    testing::Values(
        ReadCase{"PaddedEntryThenBlankLine", "   User/x.mvpreset  \r\n\r\n", {"User/x.mvpreset"}},
        ReadCase{"EveryLineEnding",
                 "a.mvpreset\r\nB/b.mvpreset\nC/c.mvpreset\rd.mvpreset",
                 {"a.mvpreset", "B/b.mvpreset", "C/c.mvpreset", "d.mvpreset"}},
        ReadCase{"DuplicatesKeptInFileOrder",
                 "b.mvpreset\r\na.mvpreset\r\nb.mvpreset\r\n",
                 {"b.mvpreset", "a.mvpreset", "b.mvpreset"}},
        ReadCase{"ByteOrderMarkFromAnEditor",
                 "\xef\xbb\xbf"
                 "Default.mvpreset\r\n",
                 {"Default.mvpreset"}},
        ReadCase{"LinesThatAreNotUtf8Skipped", "ok.mvpreset\r\nbad\xca\r\ncut\xe2\x82", {"ok.mvpreset"}},
        ReadCase{"OnlyWhiteSpace", " \t\r\n\n", {}}, ReadCase{"EmptyFile", "", {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FavoritesTest, AMissingFileOrAFolderInItsPlaceGivesAnEmptyList)
{
    EXPECT_TRUE(FavoritesManager(root).favorites.isEmpty());

    // A directory sitting at the file's path must be treated like a missing file and give an empty
    // list.
    favoritesFile().createDirectory();
    EXPECT_TRUE(FavoritesManager(root).favorites.isEmpty());
}

TEST_F(FavoritesTest, EntriesArePathsRelativeToTheRootComparedExactly)
{
    FavoritesManager favorites(root);
    favorites.toggleFavorite(preset("User/Lead.mvpreset"));

    EXPECT_EQ(favorites.favorites, juce::StringArray{"User/Lead.mvpreset"});
    EXPECT_TRUE(favorites.isFavorite(preset("User/Lead.mvpreset")));
    // Matching is exact and case-sensitive. A path that differs only in case is not a favourite,
    // and neither is the same file name at another depth.
    EXPECT_FALSE(favorites.isFavorite(preset("user/Lead.mvpreset")));
    EXPECT_FALSE(favorites.isFavorite(preset("Lead.mvpreset")));
}

TEST_F(FavoritesTest, SavingWritesEveryLineWithCarriageReturnLineFeedAndNoByteOrderMark)
{
    FavoritesManager favorites(root);
    favorites.toggleFavorite(preset("Default.mvpreset"));
    favorites.toggleFavorite(preset(juce::CharPointer_UTF8("User/S\xc3\xbc\xc3\x9f.mvpreset")));

    // Each toggle saves at once, so after two toggles the file already holds both lines, each
    // ending in CR LF, in toggle order.
    EXPECT_EQ(favoritesFileBytes(), bytesOf("Default.mvpreset\r\nUser/S\xc3\xbc\xc3\x9f.mvpreset\r\n"));
    // Reading the file back through a new manager gives the same list, so saving and loading
    // agree.
    EXPECT_EQ(FavoritesManager(root).favorites, favorites.favorites);
}

TEST_F(FavoritesTest, TogglingTheLastFavouriteOffLeavesAnEmptyFile)
{
    FavoritesManager favorites(root);
    favorites.toggleFavorite(preset("Default.mvpreset"));
    favorites.toggleFavorite(preset("Default.mvpreset"));

    // Removing the last entry still saves, leaving an empty file rather than no file.
    EXPECT_TRUE(favoritesFile().existsAsFile());
    EXPECT_EQ(favoritesFile().getSize(), 0);
}

TEST_F(FavoritesTest, OneToggleRemovesEveryCopyOfADuplicatedEntry)
{
    writeFavoritesFile("x.mvpreset\r\nA/a.mvpreset\r\nx.mvpreset\r\n");
    FavoritesManager favorites(root);

    // One toggle on an entry that appears twice removes both copies and rewrites the file with
    // only the survivors.
    favorites.toggleFavorite(preset("x.mvpreset"));

    EXPECT_EQ(favorites.favorites, juce::StringArray{"A/a.mvpreset"});
    EXPECT_EQ(favoritesFileBytes(), bytesOf("A/a.mvpreset\r\n"));
}
} // namespace
