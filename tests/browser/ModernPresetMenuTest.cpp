/*
 * Unit tests of ModernPresetMenu, whose category rows open a list of presets beside them. Most
 * tests call the menu's handlers and read its state with no window. The last three put the menu on
 * the desktop and pump messages, so focus and the sub-list window are real. The geometry follows
 * from a 36-pixel header, 38-pixel rows and at most 314 visible pixels of rows.
 */
#include "browser/ModernPresetMenu.h"

#include "PresetBoxTestSupport.h"

using namespace presetboxtest;

namespace
{
class ModernPresetMenuTest : public testing::Test
{
protected:
    // Fills the menu with `rows` categories of `presetsPerRow` presets each; `current` is the
    // current preset's number, or -1 for none.
    void load(int rows, int presetsPerRow = 2, int current = -1)
    {
        menu.setCategories(categoryRows(numberedNames("Category ", rows), presetsPerRow), current);
    }

    // Shows the menu as the preset box does, at a fixed place on the test display.
    void showOnDesktop()
    {
        // Far from the menus, so the real pointer never hovers a row.
        juce::Desktop::setMousePosition({1900, 1060});
        menu.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        menu.setVisible(true);
        // The screen-bounds check in the Right test adds its offsets to this top-left corner at
        // (100, 100).
        menu.setTopLeftPosition(100, 100);
        menu.toFront(true);
    }

    void TearDown() override
    {
        for (juce::Component* window :
             {static_cast<juce::Component*>(menu.subMenu.get()), static_cast<juce::Component*>(&menu)})
            if (window->isOnDesktop())
                window->removeFromDesktop();
    }

    // Centre of a row in menu coordinates, shifted up by the scroll; row 1 unscrolled is at 36 +
    // 38 + 19 = 93.
    int rowCentre(int row) const { return 36 + 38 * row - menu.scrollOffset + 19; }

    ModernPresetMenu menu;
    int closes = 0;
};

struct MenuHeight
{
    int rows;
    int height;
    bool scrolls;
};

void PrintTo(const MenuHeight& c, std::ostream* os)
{
    *os << c.rows << " rows";
}

class ModernPresetMenuHeightTest : public ModernPresetMenuTest, public testing::WithParamInterface<MenuHeight>
{
};

// Heights are 50 plus 38 per row, capped at 350, so seven rows give 316 and eight give 354, capped
// to 350. Eight rows need 304 of the 314 visible pixels and nine need 342, so the 12-pixel bar at
// x 258 appears from nine.
TEST_P(ModernPresetMenuHeightTest, HeightIsCappedAt350AndTheScrollBarAppearsFromNineRows)
{
    const auto expected = GetParam();
    load(expected.rows);
    EXPECT_EQ(menu.getWidth(), 270);
    EXPECT_EQ(menu.getHeight(), expected.height);
    EXPECT_EQ(menu.contentHeight, 38 * expected.rows);
    EXPECT_EQ(menu.scrollBar.isVisible(), expected.scrolls);
    if (expected.scrolls)
        EXPECT_EQ(menu.scrollBar.getBounds(), juce::Rectangle<int>(258, 41, 12, 304));
}

INSTANTIATE_TEST_SUITE_P(RowCounts, ModernPresetMenuHeightTest,
                         testing::Values(MenuHeight{0, 50, false}, MenuHeight{1, 88, false},
                                         MenuHeight{7, 316, false}, MenuHeight{8, 350, false},
                                         MenuHeight{9, 350, true}, MenuHeight{20, 350, true}));

// Eight rows fit, so the wheel does nothing. With twenty rows, each unit moves 50 pixels and half
// a unit 25, and the offset is clamped to 0..446.
TEST_F(ModernPresetMenuTest, WheelScrollsFiftyPixelsPerUnitOnlyWhenTheRowsOverflow)
{
    load(8);
    menu.mouseWheelMove(mouseAt(menu, {100, 100}), wheel(-1.0f));
    EXPECT_EQ(menu.scrollOffset, 0);

    load(20); // 760 pixels of rows in 314 visible
    menu.mouseWheelMove(mouseAt(menu, {100, 100}), wheel(-1.0f));
    EXPECT_EQ(menu.scrollOffset, 50);
    EXPECT_EQ(menu.scrollBar.getCurrentRangeStart(), 50.0);
    menu.mouseWheelMove(mouseAt(menu, {100, 100}), wheel(-0.5f));
    EXPECT_EQ(menu.scrollOffset, 75);
    menu.mouseWheelMove(mouseAt(menu, {100, 100}), wheel(-100.0f));
    EXPECT_EQ(menu.scrollOffset, 760 - 314);
    menu.mouseWheelMove(mouseAt(menu, {100, 100}), wheel(100.0f));
    EXPECT_EQ(menu.scrollOffset, 0);
}

// Three rows occupy y 36..149, so 35 and 150 miss. After a 50-pixel scroll, y 36 maps to content y
// 50, inside row 1 (38..75).
TEST_F(ModernPresetMenuTest, RowHitTestingSkipsTheHeaderAndFollowsTheScroll)
{
    load(3);
    for (const auto& [y, row] : std::vector<std::pair<int, int>>{
             {0, -1}, {35, -1}, {36, 0}, {73, 0}, {74, 1}, {149, 2}, {150, -1}, {160, -1}})
        EXPECT_EQ(menu.rowAt(y), row) << "y " << y;

    load(20);
    menu.mouseWheelMove(mouseAt(menu, {100, 100}), wheel(-1.0f));
    EXPECT_EQ(menu.rowAt(36), 1) << "50 pixels scrolled: the top shows row 1";
    EXPECT_EQ(menu.rowAt(35), -1);
}

// With nothing chosen, Up selects row 0 and Down does nothing. Otherwise a key steps from the
// selection, or from the hovered row when nothing is selected, and stops at either end.
TEST_F(ModernPresetMenuTest, UpAndDownMoveTheSelectionWithinTheRows)
{
    load(12);
    struct Step
    {
        int key;
        int hovered;
        int selectedBefore;
        int selectedAfter;
    };
    for (const auto step :
         {Step{juce::KeyPress::upKey, -1, -1, 0}, Step{juce::KeyPress::upKey, 3, -1, 2},
          Step{juce::KeyPress::downKey, 3, -1, 4}, Step{juce::KeyPress::downKey, -1, -1, -1},
          Step{juce::KeyPress::downKey, -1, 11, 11}, Step{juce::KeyPress::upKey, -1, 0, 0},
          Step{juce::KeyPress::downKey, 5, 7, 8}})
    {
        menu.hoveredIndex = step.hovered;
        menu.selectedIndex = step.selectedBefore;
        EXPECT_TRUE(menu.keyPressed(key(step.key)));
        EXPECT_EQ(menu.selectedIndex, step.selectedAfter)
            << "key " << step.key << " hovered " << step.hovered << " selected " << step.selectedBefore;
    }
}

// Row 8 ends at 38 * 9 = 342, so the view scrolls by 342 - 314 = 28 to bring that edge to the
// view's bottom.
TEST_F(ModernPresetMenuTest, DownScrollsTheSelectedRowIntoView)
{
    load(12); // 8 rows fit in 314 pixels
    menu.selectedIndex = 7;
    menu.keyPressed(key(juce::KeyPress::downKey));
    EXPECT_EQ(menu.selectedIndex, 8);
    EXPECT_EQ(menu.scrollOffset, 38 * 8 + 38 - 314);
    EXPECT_EQ(menu.scrollBar.getCurrentRangeStart(), static_cast<double>(38 * 8 + 38 - 314));
}

// Left with a row open is used but changes nothing; Shift+Escape and a letter pass on; plain
// Escape closes once and collapses the open row.
TEST_F(ModernPresetMenuTest, EscapeClosesLeftIsConsumedModifiedKeysPassOn)
{
    load(3);
    menu.onClose = [this] { ++closes; };
    menu.expandedIndex = 1;

    EXPECT_TRUE(menu.keyPressed(key(juce::KeyPress::leftKey)));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(menu.expandedIndex, 1);

    EXPECT_FALSE(menu.keyPressed(key(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier)));
    EXPECT_FALSE(menu.keyPressed(key('a')));
    EXPECT_EQ(closes, 0);

    EXPECT_TRUE(menu.keyPressed(key(juce::KeyPress::escapeKey)));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(menu.expandedIndex, -1);
}

// With four presets a row, row 1's list has four items starting at preset 4. A press at y 10 lands
// in the header and one at 36 + 38 * 3 + 2 = 152 lands below the last row; each closes the menu.
TEST_F(ModernPresetMenuTest, PressOnTheHeaderOrBelowTheRowsClosesPressOnARowOpensIt)
{
    load(3, 4);
    menu.onClose = [this] { ++closes; };

    menu.mouseDown(mouseAt(menu, {100, rowCentre(1)}));
    EXPECT_EQ(menu.expandedIndex, 1);
    EXPECT_EQ(menu.subMenu->items.size(), 4u);
    EXPECT_EQ(menu.subMenu->items[0].presetIndex, 4);
    EXPECT_EQ(closes, 0);

    menu.mouseDown(mouseAt(menu, {100, 10}));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(menu.expandedIndex, -1);

    menu.mouseDown(mouseAt(menu, {100, 36 + 38 * 3 + 2}));
    EXPECT_EQ(closes, 2);
}

// With three presets a row, current preset 4 is the second item of row 1. Row 1 has two files for
// three presets, so its third item gets an empty file.
TEST_F(ModernPresetMenuTest, OpenListMarksTheCurrentPresetAndAsksFavourites)
{
    const auto favourite =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("fav.mvpreset");
    auto rows = categoryRows({"Bass", "Lead"}, 3);
    rows[1].presetFiles = {juce::File(), favourite};
    menu.setCategories(rows, 4);

    menu.showSubMenu(1);
    const auto& items = menu.subMenu->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].name, "Lead 2");
    EXPECT_TRUE(items[1].isCurrent);
    EXPECT_FALSE(items[0].isCurrent);
    EXPECT_EQ(items[1].file, favourite);
    EXPECT_EQ(items[2].file, juce::File()) << "a short file list leaves the rest empty";
    EXPECT_FALSE(items[1].favourite) << "no favourites manager yet";
}

// Without rows, focus selects nothing. With rows, it selects row 0 and drops the hover, and it
// keeps a selection already made.
TEST_F(ModernPresetMenuTest, FocusGainedSelectsTheFirstRowOnlyWhenNothingIsSelected)
{
    menu.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(menu.selectedIndex, -1) << "no rows";

    load(3);
    menu.hoveredIndex = 2;
    menu.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(menu.selectedIndex, 0);
    EXPECT_EQ(menu.hoveredIndex, -1);

    menu.selectedIndex = 2;
    menu.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(menu.selectedIndex, 2);
}

// The first move after keyboard use only clears keyboardNavigation; the next move turns the
// pointer's row into the hover and drops the selection.
TEST_F(ModernPresetMenuTest, MouseMoveAfterKeyboardUseKeepsTheSelection)
{
    load(5);
    menu.selectedIndex = 3;
    menu.keyboardNavigation = true;
    menu.mouseMove(mouseAt(menu, {100, rowCentre(1)}));
    EXPECT_EQ(menu.selectedIndex, 3);
    EXPECT_FALSE(menu.keyboardNavigation);

    menu.mouseMove(mouseAt(menu, {100, rowCentre(1)}));
    EXPECT_EQ(menu.hoveredIndex, 1);
    EXPECT_EQ(menu.selectedIndex, -1);

    menu.mouseExit(mouseAt(menu, {-5, -5}));
    EXPECT_EQ(menu.hoveredIndex, -1);
    menu.keyPressed(key(juce::KeyPress::downKey));
    EXPECT_EQ(menu.selectedIndex, -1) << "Down after the mouse left, with nothing selected, does nothing";
}

// With one preset a row, Favorites at row 0 holding preset 10 comes before row 10. Once it holds
// preset 3, row 10 is chosen, and the view scrolls so that its bottom, 38 * 11 = 418, meets the
// view's bottom: offset 104.
TEST_F(ModernPresetMenuTest, AutoExpandSelectsTheFirstRowHoldingTheCurrentPreset)
{
    auto rows = categoryRows(numberedNames("Row ", 12), 1);
    rows[0].name = "Favorites";
    rows[0].presetIndices = {10};
    rows[0].presetNames = {"Row 10 1"};
    menu.setCategories(rows, 10);
    menu.autoExpandCurrentCategory();
    EXPECT_EQ(menu.selectedIndex, 0) << "Favorites comes first";

    rows[0].presetIndices = {3};
    menu.setCategories(rows, 10);
    menu.autoExpandCurrentCategory();
    EXPECT_EQ(menu.selectedIndex, 10);
    EXPECT_EQ(menu.scrollOffset, 38 * 10 + 38 - 314);

    menu.setCategories(rows, -1);
    menu.autoExpandCurrentCategory();
    EXPECT_EQ(menu.selectedIndex, -1);
}

// Pixel checks on the icons: reddish where the heart is drawn in row 0, and a grey with similar
// red and green where the folder is drawn in row 1.
TEST_F(ModernPresetMenuTest, FavoritesRowIsDrawnWithAHeartOthersWithAFolder)
{
    menu.setCategories(categoryRows({"Favorites", "Bass"}), -1);
    const auto image = render(menu);
    const auto heart = image.getPixelAt(22, rowCentre(0) + 1);
    const auto folder = image.getPixelAt(25, rowCentre(1));
    EXPECT_GT(heart.getRed(), 160);
    EXPECT_LT(heart.getGreen(), 120);
    EXPECT_GT(folder.getBrightness(), 0.4f);
    EXPECT_LT(std::abs(folder.getRed() - folder.getGreen()), 10);
}

TEST_F(ModernPresetMenuTest, OpenRowCarriesTheAccentBarAndCount)
{
    load(3, 7);
    menu.expandedIndex = 2;
    const auto image = render(menu);
    EXPECT_EQ(image.getPixelAt(1, rowCentre(2)), juce::Colour(0xffff9944));
    EXPECT_NE(image.getPixelAt(1, rowCentre(1)), juce::Colour(0xffff9944));
}

// With windows: the list opens beside its row and takes the keyboard focus from the menu.
TEST_F(ModernPresetMenuTest, RightOpensTheListBesideItsRowAndHandsItTheFocus)
{
    VOR38_REQUIRE_DISPLAY();
    load(4, 3);
    showOnDesktop();
    menu.grabKeyboardFocus();
    pumpMessages();
    ASSERT_TRUE(menu.hasKeyboardFocus(false));

    menu.selectedIndex = 2;
    EXPECT_TRUE(menu.keyPressed(key(juce::KeyPress::rightKey)));
    pumpMessages();
    auto& list = *menu.subMenu;
    EXPECT_EQ(menu.expandedIndex, 2);
    ASSERT_TRUE(list.isVisible());
    // The list sits 5 pixels right of the 270-wide menu, with its top 7 pixels above the opened
    // row's top. Its height is 32 pixels per preset plus 14, here 110 pixels for three presets.
    EXPECT_EQ(list.getScreenBounds(),
              juce::Rectangle<int>(100 + 270 + 5, 100 + 36 + 38 * 2 - 7, 270, 3 * 32 + 14));
    EXPECT_TRUE(list.hasKeyboardFocus(false));

    // Right again on the open row only moves the focus back into the list, keeping its rows.
    menu.grabKeyboardFocus();
    pumpMessages();
    list.selectedIndex = 1;
    menu.keyPressed(key(juce::KeyPress::rightKey));
    pumpMessages();
    EXPECT_TRUE(list.hasKeyboardFocus(false));
    EXPECT_EQ(list.selectedIndex, 1);
}

TEST_F(ModernPresetMenuTest, LeftInTheListReturnsToTheMenuWithItsRowSelected)
{
    VOR38_REQUIRE_DISPLAY();
    load(4, 3);
    showOnDesktop();
    menu.showSubMenu(3);
    auto& list = *menu.subMenu;
    list.grabKeyboardFocus();
    pumpMessages();
    ASSERT_TRUE(list.hasKeyboardFocus(false));

    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::leftKey)));
    pumpMessages();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(menu.expandedIndex, -1);
    EXPECT_TRUE(menu.hasKeyboardFocus(false));
    EXPECT_EQ(menu.selectedIndex, 3);

    // Left leaves the menu in keyboard mode, so this first move does not move the selection to row
    // 0.
    menu.mouseMove(mouseAt(menu, {100, rowCentre(0)}));
    EXPECT_EQ(menu.selectedIndex, 3) << "the first mouse movement after the key keeps the selection";
}

TEST_F(ModernPresetMenuTest, ChoosingInTheListRelaysTheNumberAndClosesEverything)
{
    VOR38_REQUIRE_DISPLAY();
    load(2, 3);
    std::vector<int> chosen;
    menu.onClose = [this] { ++closes; };
    menu.setOnPresetSelected([&](int n) { chosen.push_back(n); });
    showOnDesktop();
    menu.showSubMenu(1);
    auto& list = *menu.subMenu;
    ASSERT_TRUE(list.isVisible());

    // y 7 + 32 * 2 + 16 = 87 is the centre of the third item below a 7-pixel top padding; in row 1
    // of three-preset rows, that item is preset 5.
    list.mouseDown(mouseAt(list, {60, 7 + 32 * 2 + 16}));
    EXPECT_EQ(chosen, std::vector<int>{5});
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(list.isOnDesktop());
    EXPECT_EQ(menu.expandedIndex, -1);
}
} // namespace
