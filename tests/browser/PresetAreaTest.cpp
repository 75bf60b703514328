/*
 * Tests the preset area (ModernPresetSelectorWrapper) on the example library from PresetAreaTest,
 * without an editor. The tests cover how a refresh turns the stored name and modified flag into
 * the box text and the highlighted row. They also cover choosing a preset by library number,
 * stepping with wrap-around, equal names in two folders, an empty library and a missing store.
 * Further tests cover the half-second poll that follows a host restore, and how heart clicks in
 * the menu change favourites and rows. Parameterised suites print their inputs with PrintTo, so a
 * failure names its case.
 */
#include "browser/PresetBox.h"

#include "PresetBoxTestSupport.h"

using namespace presetboxtest;

namespace
{
class PresetArea : public PresetAreaTest
{
protected:
    // What the box shows at the moment; tests read this to tell whether a refresh has run.
    juce::String shown() const { return area->selector.displayText; }

    // Category row names in menu order, as the area handed them to the box.
    std::vector<juce::String> rowNames() const
    {
        std::vector<juce::String> names;
        for (const auto& row : area->selector.categories)
            names.push_back(row.name);
        return names;
    }

    // Sets the normalised value the way the host would, so the processor state captured in a
    // preset carries it.
    void setDrive(float value) { processor.apvts.getParameter("drive")->setValueNotifyingHost(value); }
    // Normalised 0 to 1 value, compared with a tolerance after a preset load.
    float drive() { return processor.apvts.getParameter("drive")->getValue(); }
};

// One refresh case: the stored name and modified flag go in, and the expected box text and
// highlighted row come out.
struct ShownName
{
    const char* current;
    bool modified;
    const char* shown;
    // Library number of the highlighted row, or -1 when no preset has that name (an empty name or
    // one that is gone).
    int currentIndex;
};

// Prints only the inputs, which is enough to tell the cases apart in a failure message.
void PrintTo(const ShownName& c, std::ostream* os)
{
    *os << "'" << c.current << "'" << (c.modified ? " modified" : "");
}

class PresetAreaShownName : public PresetArea, public testing::WithParamInterface<ShownName>
{
};

TEST_P(PresetAreaShownName, RefreshShowsTheNameWithItsMarkOrInit)
{
    const auto c = GetParam();
    // Set before openArea, so the area reads it while it is built, with no explicit refresh.
    setCurrentPreset(c.current, c.modified);
    openArea();
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(area->selector.currentIndex, c.currentIndex);
    // The rows do not depend on the current preset: root presets form Default, followed by the
    // folders Bass and User.
    EXPECT_EQ(rowNames(), (std::vector<juce::String>{"Default", "Bass", "User"}));
}

// Worked cases: a modified x shows "x*" at number 3, and an empty name shows "Init" with no row.
// "Gone" is not in the library, so it is shown as stored but highlights nothing.
INSTANTIATE_TEST_SUITE_P(Names, PresetAreaShownName,
                         testing::Values(ShownName{"Default", false, "Default", 0},
                                         ShownName{"x", true, "x*", 3}, ShownName{"b", false, "b", 2},
                                         ShownName{"", false, "Init", -1},
                                         ShownName{"Gone", false, "Gone", -1}));

TEST_F(PresetArea, ChoosingANumberLoadsThatFileAndRefreshes)
{
    // drive is 0.9 in the saved file and 0.1 in the live state, so the later check near 0.9 proves
    // the file was loaded.
    setDrive(0.9f);
    savePreset("Bass/A");
    setDrive(0.1f);
    int changes = 0;
    // This wrapper takes a change callback; the counter shows that it runs once per selection.
    area = std::make_unique<ModernPresetSelectorWrapper>(store.get(), [&] { ++changes; });

    // Number 1 is A in library order Default, A, b, x.
    area->selector.onPresetSelected(1);
    EXPECT_EQ(currentName(), "A");
    EXPECT_NEAR(drive(), 0.9f, 1e-6f);
    EXPECT_EQ(shown(), "A");
    EXPECT_EQ(area->selector.currentIndex, 1);
    EXPECT_EQ(changes, 1);

    // A number the library no longer has loads nothing, but still refreshes.
    area->selector.displayText = "stale";
    area->selector.onPresetSelected(4);
    EXPECT_EQ(currentName(), "A");
    EXPECT_EQ(shown(), "A");
    EXPECT_EQ(changes, 2);
}

// One stepping case: the preset to start from, and the names that next and previous should reach.
struct Step
{
    const char* from;
    const char* next;
    const char* previous;
};

void PrintTo(const Step& c, std::ostream* os)
{
    *os << "from '" << c.from << "'";
}

class PresetAreaStepping : public PresetArea, public testing::WithParamInterface<Step>
{
};

// Library order: Default, A, b, x.
TEST_P(PresetAreaStepping, NextAndPreviousWrapAround)
{
    const auto step = GetParam();
    openArea();

    // Set after opening, so the step reads the stored name at the time of the call, not what the
    // area showed.
    setCurrentPreset(step.from, false);
    area->selectNextPreset();
    EXPECT_EQ(currentName(), step.next);
    EXPECT_EQ(shown(), step.next);

    // Reset to the same start, because the next step above changed the current preset.
    setCurrentPreset(step.from, false);
    area->selectPreviousPreset();
    EXPECT_EQ(currentName(), step.previous);
    EXPECT_EQ(shown(), step.previous);
}

// The ends wrap (x to Default and Default to x). An empty or unknown name steps as if from before
// the first preset, so next gives Default and previous gives x.
INSTANTIATE_TEST_SUITE_P(Library, PresetAreaStepping,
                         testing::Values(Step{"Default", "A", "x"}, Step{"A", "b", "Default"},
                                         Step{"b", "x", "A"}, Step{"x", "Default", "b"},
                                         Step{"", "Default", "x"}, Step{"Unknown", "Default", "x"}));

TEST_F(PresetArea, SameNameInTwoFoldersStepsFromTheFirstButMarksTheLast)
{
    savePreset("User/A"); // library order: Default, A, b, A, x
    openArea();
    setCurrentPreset("A", false);
    area->refresh();
    // The name "A" resolves to its first match, number 1 (Bass/A), and stepping starts there, so
    // next gives b. The box instead highlights number 3, the later User/A.
    EXPECT_EQ(area->getCurrentPresetIndex(), 1);
    EXPECT_EQ(area->selector.currentIndex, 3);

    area->selectNextPreset();
    EXPECT_EQ(currentName(), "b");
}

TEST_F(PresetArea, EmptyLibraryStepsNowhereAndDoesNotRefresh)
{
    openArea();
    // The files are deleted after openArea, so the box keeps the rows from the full library while
    // the folder is empty.
    for (const auto& file : library.findChildFiles(juce::File::findFilesAndDirectories, false))
        file.deleteRecursively();
    area->selector.displayText = "kept";

    // With nothing to step to, neither step loads a preset or refreshes, as the untouched "kept"
    // text shows.
    area->selectNextPreset();
    area->selectPreviousPreset();
    EXPECT_EQ(currentName(), "Default");
    EXPECT_EQ(shown(), "kept");

    // An explicit refresh does run: it clears the rows and shows the stored name Default, though
    // no file has that name.
    area->refresh();
    EXPECT_TRUE(area->selector.categories.empty());
    EXPECT_EQ(shown(), "Default");
}

TEST_F(PresetArea, WithoutAStoreTheBoxShowsInitOverNoRows)
{
    // A null store: the box starts at Init with no rows, the steps do nothing, and the current
    // index stays -1.
    ModernPresetSelectorWrapper empty(nullptr);
    EXPECT_EQ(empty.selector.displayText, "Init");
    EXPECT_TRUE(empty.selector.categories.empty());
    empty.selectNextPreset();
    empty.selectPreviousPreset();
    EXPECT_EQ(empty.getCurrentPresetIndex(), -1);
}

TEST_F(PresetArea, SelectorFillsTheArea)
{
    openArea();
    // The selector takes exactly the 815 by 160 bounds that openArea gave the wrapper.
    EXPECT_EQ(area->selector.getBounds(), juce::Rectangle<int>(0, 0, 815, 160));
    EXPECT_TRUE(area->selector.isVisible());
}

TEST_F(PresetArea, PollFollowsAHostRestoreWithinHalfASecond)
{
    setCurrentPreset("x", false);
    // Captures a state whose current preset is x, as a saved project would, then moves back to
    // Default before opening.
    const auto restoredProject = stateBlob();
    setCurrentPreset("Default", false);
    openArea();
    // 600 ms is longer than the half-second poll, so at least one poll has run.
    pumpMessages(600);
    EXPECT_EQ(shown(), "Default");

    // Restores the state as a host would; the box changes only at the next poll, as the following
    // checks show.
    processor.setStateInformation(restoredProject.getData(), static_cast<int>(restoredProject.getSize()));
    EXPECT_EQ(shown(), "Default") << "nothing is pushed to the box";
    pumpMessages(600);
    EXPECT_EQ(shown(), "x");
    EXPECT_EQ(area->selector.currentIndex, 3);

    // A change to the modified flag alone is also picked up by the poll, which adds the mark.
    processor.apvts.state.setProperty("Preset_Has_Been_Modified", true, nullptr);
    pumpMessages(600);
    EXPECT_EQ(shown(), "x*");
}

// The menu as the box builds it on its first open, without showing it.
class PresetAreaHearts : public PresetArea
{
protected:
    // Two favourites are saved before openArea, so its refresh adds a Favorites row. The menu is
    // then created by hand and given the wrapper's hook and rows, as on a first open, without
    // being shown.
    void SetUp() override
    {
        PresetArea::SetUp();
        store->favoritesManager->favorites = {"User/x.mvpreset", "Bass/A.mvpreset"};
        store->favoritesManager->saveFavorites();
        openArea();
        area->selector.menu = std::make_unique<ModernPresetMenu>();
        area->selector.onMenuCreated();
        menu().setCategories(area->selector.categories, area->selector.currentIndex);
    }

    ModernPresetMenu& menu() { return *area->selector.menu; }
    PresetSubMenu& list() { return *menu().subMenu; }

    std::vector<juce::String> openNames()
    {
        std::vector<juce::String> names;
        for (const auto& item : list().items)
            names.push_back(item.name + (item.favourite ? "+" : ""));
        return names;
    }

    // x is 222, and rows are 32 pixels high starting 7 pixels down, so row 0 is hit at y 23 and
    // row 1 at y 55.
    void clickHeart(int row) { list().mouseDown(mouseAt(list(), {222, 7 + 32 * row + 16})); }

    std::vector<juce::String> menuRows()
    {
        std::vector<juce::String> names;
        for (const auto& row : menu().categories)
            names.push_back(row.name);
        return names;
    }
};

TEST_F(PresetAreaHearts, FirstOpenInstallsTheFavouritesAndTheHeartHandler)
{
    EXPECT_EQ(menu().favoritesManager, store->favoritesManager.get());
    EXPECT_EQ(list().favoritesManager, store->favoritesManager.get());
    EXPECT_TRUE(static_cast<bool>(list().onHeartClicked));
}

TEST_F(PresetAreaHearts, UnfavouritingTheLastFavouriteRemovesTheRow)
{
    // Row 0 is the Favorites row, listing x then A in favourite order.
    menu().showSubMenu(0);
    EXPECT_EQ(menu().categories[0].name, "Favorites");
    EXPECT_EQ(openNames(), (std::vector<juce::String>{"x+", "A+"}));

    clickHeart(0);
    EXPECT_EQ(store->favoritesManager->favorites, juce::StringArray("Bass/A.mvpreset"));
    EXPECT_EQ(openNames(), (std::vector<juce::String>{"A+"}));

    clickHeart(0);
    EXPECT_TRUE(store->favoritesManager->favorites.isEmpty());
    // The favourites file is written back empty, not left holding the old entries.
    EXPECT_EQ(store->favoritesManager->favoritesFile.getSize(), 0);
    EXPECT_EQ(menuRows(), (std::vector<juce::String>{"Default", "Bass", "User"}));
    // The list reopens at the same row position, which now belongs to the next category.
    EXPECT_EQ(menu().expandedIndex, 0);
    EXPECT_EQ(openNames(), (std::vector<juce::String>{"Default"}));
}

TEST_F(PresetAreaHearts, HeartInACategoryTogglesThatPresetAndNeverChoosesIt)
{
    int chosen = 0;
    menu().setOnPresetSelected([&](int) { ++chosen; });
    menu().showSubMenu(2); // Bass: A (a favourite), b
    EXPECT_EQ(openNames(), (std::vector<juce::String>{"A+", "b"}));

    // Row 1 is b; its heart adds Bass/b at the end of the favourites and marks it, without calling
    // the selection callback.
    clickHeart(1);
    EXPECT_EQ(store->favoritesManager->favorites,
              juce::StringArray("User/x.mvpreset", "Bass/A.mvpreset", "Bass/b.mvpreset"));
    EXPECT_EQ(openNames(), (std::vector<juce::String>{"A+", "b+"}));
    EXPECT_EQ(chosen, 0);
}

TEST_F(PresetAreaHearts, UnfavouritingTheLastFavouriteOfTheLastRowClosesItsList)
{
    // Only x is a favourite here, so the rows are Favorites, Default, Bass and User, with User at
    // index 3. The -1 gives the menu no current preset.
    store->favoritesManager->favorites = {"User/x.mvpreset"};
    store->favoritesManager->saveFavorites();
    area->refresh();
    menu().setCategories(area->selector.categories, -1);
    menu().showSubMenu(3); // User: x
    // Unfavouriting x drops the Favorites row, so no row is left at index 3 and the list closes
    // instead of reopening.
    clickHeart(0);
    EXPECT_EQ(menuRows(), (std::vector<juce::String>{"Default", "Bass", "User"}));
    EXPECT_EQ(menu().expandedIndex, -1);
    EXPECT_FALSE(list().isVisible());
}
} // namespace
