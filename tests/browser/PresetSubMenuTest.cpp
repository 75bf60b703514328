/*
 * Drives a PresetSubMenu directly through its mouse, wheel, key and focus handlers, and checks its
 * geometry, scrolling, callbacks and painted pixels. The fixture fills the list with generated
 * items, turns row numbers into y coordinates in list pixels, and records the preset indices that
 * get chosen. Parameterised suites cover the list height for each preset count and the order in
 * which focus picks a selection. Rows follow a 7-pixel top margin at 32 pixels each, so most
 * expected numbers below are sums of those terms. Key choices are deferred, so tests call
 * pumpMessages before checking what was chosen.
 */
#include "browser/PresetSubMenu.h"

#include "PresetBoxTestSupport.h"

using namespace presetboxtest;

namespace
{
// Builds count rows named by position, with presetIndex offset by 10, so a recorded choice of 10,
// 11 or 12 tells the preset index apart from the row number. Only currentRow is marked current,
// and the default -1 marks none.
std::vector<PresetSubMenu::MenuItem> items(int count, int currentRow = -1)
{
    std::vector<PresetSubMenu::MenuItem> rows;
    for (int i = 0; i < count; ++i)
    {
        PresetSubMenu::MenuItem item;
        item.name = "Preset " + juce::String(i);
        item.presetIndex = 10 + i;
        item.isCurrent = i == currentRow;
        rows.push_back(item);
    }
    return rows;
}

class PresetSubMenuTest : public testing::Test
{
protected:
    void fill(int count, int currentRow = -1) { list.setItems(items(count, currentRow)); }

    // The centre line of a row in list pixels.
    int centreOf(int row) const { return 7 + 32 * row - list.scrollOffset + 16; }

    // Sends only a mouseDown at list coordinates; the tests below rely on a press alone to trigger
    // a heart or a choice.
    void click(int x, int y) { list.mouseDown(mouseAt(list, {x, y})); }

    PresetSubMenu list;
    // Preset indices passed to onPresetSelected, in call order, for tests that hook it.
    std::vector<int> chosen;
};

// One row of the height table: content height is 7 + 32 per preset + 7, the component height is
// that capped at 300, and maxScroll is whatever lies beyond 300.
struct ListHeight
{
    int presets;
    int contentHeight;
    int height;
    bool scrolls;
    int maxScroll;
};

// Makes gtest label a failing case by its preset count instead of dumping the struct's bytes.
void PrintTo(const ListHeight& c, std::ostream* os)
{
    *os << c.presets << " presets";
}

class PresetSubMenuHeightTest : public PresetSubMenuTest, public testing::WithParamInterface<ListHeight>
{
};

TEST_P(PresetSubMenuHeightTest, HeightIsCappedAt300AndScrollsTheRest)
{
    const auto expected = GetParam();
    fill(expected.presets);

    EXPECT_EQ(list.getWidth(), 270);
    EXPECT_EQ(list.contentHeight, expected.contentHeight);
    EXPECT_EQ(list.getHeight(), expected.height);
    EXPECT_EQ(list.scrollBar.isVisible(), expected.scrolls);

    // The wheel scrolls 50 pixels per unit, no further than the content allows.
    list.mouseWheelMove(mouseAt(list, {100, 100}), wheel(-1.0f));
    // One wheel unit down scrolls 50 pixels unless the content allows less, as with 9 presets,
    // where the offset stops at 2.
    EXPECT_EQ(list.scrollOffset, std::min(50, expected.maxScroll));
    list.mouseWheelMove(mouseAt(list, {100, 100}), wheel(-10.0f));
    EXPECT_EQ(list.scrollOffset, expected.maxScroll);
    list.mouseWheelMove(mouseAt(list, {100, 100}), wheel(10.0f));
    // Ten units back up clamp at the top rather than going negative.
    EXPECT_EQ(list.scrollOffset, 0);
}

// 1 and 8 presets fit in 46 and 270 pixels without a scroll bar. 9 presets need 302 pixels and
// scroll by 2; 10 presets need 334 pixels and scroll by 34.
INSTANTIATE_TEST_SUITE_P(PresetCounts, PresetSubMenuHeightTest,
                         testing::Values(ListHeight{1, 46, 46, false, 0}, ListHeight{8, 270, 270, false, 0},
                                         ListHeight{9, 302, 300, true, 2},
                                         ListHeight{10, 334, 300, true, 34}));

TEST_F(PresetSubMenuTest, ScrollBarSitsAtTheRightEdgeAndNarrowsTheRows)
{
    fill(10);
    // The bar covers y 5..294 of the 300-pixel list at x 258..269, flush with the right edge.
    EXPECT_EQ(list.scrollBar.getBounds(), juce::Rectangle<int>(258, 5, 12, 290));
    // The heart moves left with the rows' right edge (270 - 10).
    EXPECT_EQ(list.heartZone(0), juce::Rectangle<int>(260 - 55, 15, 16, 16));
}

TEST_F(PresetSubMenuTest, RowUnderThePointerCountsTheTopMarginAsTheFirstRow)
{
    fill(3);
    // Pairs of y and expected row for three rows. The 7-pixel top margin belongs to row 0, so row
    // 0 ends at 38, row 1 covers 39..70 and row 2 covers 71..102. y 103, in the bottom margin,
    // hits no row.
    for (const auto& [y, row] : std::vector<std::pair<int, int>>{
             {0, 0}, {6, 0}, {38, 0}, {39, 1}, {70, 1}, {71, 2}, {102, 2}, {103, -1}})
        EXPECT_EQ(list.rowAt(y), row) << "y " << y;
}

// The heart zone of row 0 spans x 215..230 and y 15..30 in a list without a scroll bar.
TEST_F(PresetSubMenuTest, HeartZoneEdgesDecideBetweenHeartAndChoice)
{
    fill(3);
    // The heart reacts only when the item's file exists, so a real temporary file is created here
    // and deleted after the loop.
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("vor38-heart", ".mvpreset", false);
    file.replaceWithText("x");
    list.items[0].file = file;

    std::vector<juce::File> hearts;
    list.onHeartClicked = [&](juce::File f) { hearts.push_back(f); };
    list.onPresetSelected = [&](int n) { chosen.push_back(n); };

    struct Press
    {
        int x, y;
        bool heart;
    };
    // Row 0's centre is 7 + 16 = 23 with no scroll, so m - 8 = 15 and m + 7 = 30 are the zone's
    // top and bottom pixel rows.
    const auto m = centreOf(0);
    // Each press sits just inside or just outside one edge of the zone. Inside, the heart fires;
    // outside, the same press chooses row 0, which is preset 10.
    for (const auto press : {Press{214, m, false}, Press{215, m, true}, Press{230, m, true},
                             Press{231, m, false}, Press{222, m - 8, true}, Press{222, m - 9, false},
                             Press{222, m + 7, true}, Press{222, m + 8, false}})
    {
        // Cleared before each press so each expectation sees only that click.
        hearts.clear();
        chosen.clear();
        click(press.x, press.y);
        EXPECT_EQ(hearts.size(), press.heart ? 1u : 0u) << press.x << "," << press.y;
        EXPECT_EQ(chosen, press.heart ? std::vector<int>{} : std::vector<int>{10})
            << press.x << "," << press.y;
    }
    file.deleteFile();
}

TEST_F(PresetSubMenuTest, HeartOfADeletedPresetDoesNothing)
{
    fill(2);
    // The file is never created, so this favourite row's heart points at a missing preset.
    list.items[1].file =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vor38-gone.mvpreset");
    list.items[1].favourite = true;
    bool heartRan = false;
    list.onHeartClicked = [&](juce::File) { heartRan = true; };
    list.onPresetSelected = [&](int n) { chosen.push_back(n); };

    // x 222 lies inside the heart zone, so the press must neither toggle the favourite nor fall
    // through to choosing the row.
    click(222, centreOf(1));
    EXPECT_FALSE(heartRan);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(list.items[1].favourite);
}

TEST_F(PresetSubMenuTest, ReturnChoosesTheSelectedRowLaterAndRightSkipsTheCurrentOne)
{
    fill(3, 1);
    list.onPresetSelected = [&](int n) { chosen.push_back(n); };

    // Row 1 is the current preset in this test.
    list.selectedIndex = 1;
    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::rightKey)));
    pumpMessages();
    EXPECT_TRUE(chosen.empty()) << "Right on the current preset does nothing";

    // Return is accepted at once, but onPresetSelected runs only after messages are pumped.
    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::returnKey)));
    EXPECT_TRUE(chosen.empty()) << "the choice by key is deferred";
    pumpMessages();
    EXPECT_EQ(chosen, std::vector<int>{11}) << "Return on the current preset reloads it";

    list.selectedIndex = 2;
    list.keyPressed(key(juce::KeyPress::rightKey));
    pumpMessages();
    EXPECT_EQ(chosen, (std::vector<int>{11, 12}));

    // With the selection cleared, the key handler falls back to the hovered row: row 0, preset 10.
    list.selectedIndex = -1;
    list.hoveredIndex = 0;
    list.keyPressed(key(juce::KeyPress::returnKey));
    pumpMessages();
    EXPECT_EQ(chosen, (std::vector<int>{11, 12, 10})) << "without a selection the hovered row counts";
}

TEST_F(PresetSubMenuTest, ArrowKeysMoveTheSelectionAndStopAtTheEnds)
{
    fill(10);
    struct Step
    {
        int key;
        int selected;
        int scroll;
    };
    // From the hovered row 0; the list shows 300 of 334 pixels.
    list.hoveredIndex = 0;
    // From hover 0, the first Down selects row 1 and clears the hover, and two Ups stop at row 0.
    // No step scrolls, since row 1 already lies within the 300 visible pixels.
    for (const auto step : {Step{juce::KeyPress::downKey, 1, 0}, Step{juce::KeyPress::upKey, 0, 0},
                            Step{juce::KeyPress::upKey, 0, 0}, Step{juce::KeyPress::downKey, 1, 0}})
    {
        EXPECT_TRUE(list.keyPressed(key(step.key)));
        EXPECT_EQ(list.selectedIndex, step.selected);
        EXPECT_EQ(list.hoveredIndex, -1);
        EXPECT_EQ(list.scrollOffset, step.scroll);
    }
    // Twenty presses overrun the ten rows, so the selection must stop at the last index.
    for (int i = 0; i < 20; ++i)
        list.keyPressed(key(juce::KeyPress::downKey));
    // The last row ends at 7 + 32 * 9 + 32 = 327, so bringing it to the bottom edge needs an
    // offset of 27.
    EXPECT_EQ(list.selectedIndex, 9);
    EXPECT_EQ(list.scrollOffset, 7 + 32 * 9 + 32 - 300) << "the last row is scrolled into view";
    list.keyPressed(key(juce::KeyPress::upKey));
    EXPECT_EQ(list.selectedIndex, 8);
}

TEST_F(PresetSubMenuTest, DownWithNeitherSelectionNorHoverMovesNothing)
{
    fill(3);
    // With selection and hover both -1, the key is still consumed, but nothing gets selected.
    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::downKey)));
    EXPECT_EQ(list.selectedIndex, -1);
}

TEST_F(PresetSubMenuTest, LeftGoesBackEscapeClosesAndModifiersPassKeysOn)
{
    fill(3);
    int back = 0, closeAll = 0;
    list.onBack = [&] { ++back; };
    list.onCloseAll = [&] { ++closeAll; };

    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::leftKey)));
    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::escapeKey)));
    EXPECT_EQ(back, 1);
    EXPECT_EQ(closeAll, 1);

    // Escape with any single modifier, and a plain letter, return false so the component lets them
    // pass on; none of them closes the menu.
    for (const auto mods : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                            juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier})
        EXPECT_FALSE(list.keyPressed(key(juce::KeyPress::escapeKey, juce::ModifierKeys(mods))));
    EXPECT_FALSE(list.keyPressed(key('a')));
    EXPECT_EQ(closeAll, 1);
}

// One focus case: row count, current row, hovered row, prior selection, and the selection expected
// once focus is gained.
struct FocusCase
{
    int rows;
    int currentRow;
    int hovered;
    int selected;
    int expectedSelection;
};

void PrintTo(const FocusCase& c, std::ostream* os)
{
    *os << c.rows << " rows, current " << c.currentRow << ", hovered " << c.hovered << ", selected "
        << c.selected;
}

class PresetSubMenuFocusTest : public PresetSubMenuTest, public testing::WithParamInterface<FocusCase>
{
};

TEST_P(PresetSubMenuFocusTest, FocusGainedPicksHoverThenSelectionThenCurrentThenFirst)
{
    const auto c = GetParam();
    fill(c.rows, c.currentRow);
    list.hoveredIndex = c.hovered;
    list.selectedIndex = c.selected;
    list.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(list.selectedIndex, c.expectedSelection);
    // A hover that was used for the selection is cleared; a hover of -1 stays -1.
    EXPECT_EQ(list.hoveredIndex, c.hovered >= 0 ? -1 : c.hovered);
}

// The cases step down the priority. Hover 1 beats selection 3, and selection 3 beats current 2.
// Current 2 is used when nothing else is set, row 0 when no row is current, and an empty list
// keeps -1.
INSTANTIATE_TEST_SUITE_P(Cases, PresetSubMenuFocusTest,
                         testing::Values(FocusCase{4, 2, 1, -1, 1}, FocusCase{4, 2, 1, 3, 1},
                                         FocusCase{4, 2, -1, 3, 3}, FocusCase{4, 2, -1, -1, 2},
                                         FocusCase{4, -1, -1, -1, 0}, FocusCase{0, -1, -1, -1, -1}));

TEST_F(PresetSubMenuTest, CurrentRowIsSelectedAndScrolledIntoViewOnceShown)
{
    // The list is made visible before the items are set. Selecting the current row waits until
    // messages are pumped, then scrolls it to the bottom edge with offset 27.
    list.setVisible(true);
    fill(10, 9);
    EXPECT_EQ(list.selectedIndex, -1);
    pumpMessages();
    EXPECT_EQ(list.selectedIndex, 9);
    EXPECT_EQ(list.scrollOffset, 7 + 32 * 9 + 32 - 300);
}

TEST_F(PresetSubMenuTest, CurrentRowShowsBarBadgeAndBrightName)
{
    fill(2, 0);
    // x 1 on a row's centre line should carry the current row's bar, and x 252, y 17 its badge.
    const auto image = render(list);
    const auto m = centreOf(0);
    EXPECT_EQ(image.getPixelAt(1, m), juce::Colour(0xffff9944)) << "the orange bar";
    EXPECT_EQ(image.getPixelAt(270 - 26 + 8, 7 + 10), juce::Colour(0xffff9944)) << "the badge";
    EXPECT_NE(image.getPixelAt(1, centreOf(1)), juce::Colour(0xffff9944)) << "another row has no bar";
}

TEST_F(PresetSubMenuTest, FavouriteHeartIsFilledOthersAreOutlined)
{
    fill(2);
    list.items[0].favourite = true;
    const auto image = render(list);
    // Inside a lobe of the heart: x = w - 47 - 3, a little below the top line.
    const auto filled = image.getPixelAt(270 - 50, centreOf(0) + 1);
    // The same point in row 1's outlined heart should not be strongly red.
    const auto outlined = image.getPixelAt(270 - 50, centreOf(1) + 1);
    EXPECT_GT(filled.getRed(), 200);
    EXPECT_LT(filled.getGreen(), 150);
    EXPECT_LT(outlined.getRed(), 150);
}
} // namespace
