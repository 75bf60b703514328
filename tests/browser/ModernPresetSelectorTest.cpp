/*
 * Tests how ModernPresetSelector paints and how its popup menu behaves. The paint tests render a
 * free-standing 815 x 160 box and compare pixels, either with a render of the same box showing no
 * text or with the ground colour. The fixture puts the box inside a desktop parent, scaled to a
 * quarter, and gives it three categories. Its callbacks record each chosen index and each menu
 * creation. The tests open and close the menu through showMenu, hideMenu, mouse and key events,
 * pumping messages in between, then check the menu, submenu, overlay and timer state.
 */
#include "browser/ModernPresetSelector.h"

#include "PresetBoxTestSupport.h"

using namespace presetboxtest;

namespace
{
// The pixels where the box with `text` differs from the empty box: the text's own pixels.
struct TextInk
{
    juce::Rectangle<int> lastGlyph; // the ink of the rightmost 12 columns that hold any
    // Stays -1 when no pixel differs; the second loop in inkOf then scans no column, so lastGlyph
    // stays an empty rectangle.
    int rightmostColumn = -1;
};

// Renders one box twice, changing only displayText, so every pixel that differs belongs to the
// text.
TextInk inkOf(const juce::String& text)
{
    ModernPresetSelector box;
    box.setSize(815, 160);
    box.displayText = {};
    const auto empty = render(box);
    box.displayText = text;
    const auto written = render(box);

    TextInk ink;
    // Columns are scanned left to right, so the last assignment leaves the largest x that has any
    // differing pixel.
    for (int x = 0; x < written.getWidth(); ++x)
        for (int y = 0; y < written.getHeight(); ++y)
            if (written.getPixelAt(x, y) != empty.getPixelAt(x, y))
                ink.rightmostColumn = x;

    // Takes the 12 columns that end at the rightmost ink, e.g. 689..700 when rightmostColumn is
    // 700; jmax stops the start going below 0 for text near the left edge.
    for (int x = juce::jmax(0, ink.rightmostColumn - 11); x <= ink.rightmostColumn; ++x)
        for (int y = 0; y < written.getHeight(); ++y)
            if (written.getPixelAt(x, y) != empty.getPixelAt(x, y))
                ink.lastGlyph = ink.lastGlyph.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                                        : ink.lastGlyph.getUnion({x, y, 1, 1});
    return ink;
}

TEST(ModernPresetSelectorPaint, LongNameEndsInAnEllipsisInsideTheTextArea)
{
    const auto ink = inkOf("A preset name far too long for the box to show whole");
    // 815 - 30 = 785 and 815 - 100 = 715, so the ink must end somewhere in columns 716..784.
    EXPECT_LT(ink.rightmostColumn, 815 - 30) << "the text area ends 30 units before the right edge";
    EXPECT_GT(ink.rightmostColumn, 815 - 100) << "the text fills the area up to the end";
    // The last glyph is a row of dots on the baseline, not a letter.
    EXPECT_LE(ink.lastGlyph.getHeight(), 12);
    // The box is 160 tall, so a top below 80 puts these glyph pixels in the lower half, where
    // baseline dots sit; letters would reach higher and be taller than 12.
    EXPECT_GT(ink.lastGlyph.getY(), 80);

    // A short name is the contrast case: it ends well left of the area's end, and its last letter
    // is taller than 20, unlike the dots.
    const auto shortInk = inkOf("Lead");
    EXPECT_LT(shortInk.rightmostColumn, 300);
    EXPECT_GT(shortInk.lastGlyph.getHeight(), 20);
}

TEST(ModernPresetSelectorPaint, ChevronSits55To95UnitsFromTheRightEdge)
{
    ModernPresetSelector box;
    box.setSize(815, 160);
    box.displayText = {};
    const auto image = render(box);
    const juce::Colour ground(0xff1e1e1e);
    // The top-left corner shows the plain ground colour, which later checks use for pixels outside
    // the chevron.
    EXPECT_EQ(image.getPixelAt(10, 10), ground);
    // Its tip at (w - 75, h/2 + 6), its ends at (w - 95, h/2 - 6) and (w - 55, h/2 - 6).
    EXPECT_GT(image.getPixelAt(740, 85).getBrightness(), 0.5f);
    // The ends are at (720, 74) and (760, 74); these two points sit just inside each end.
    EXPECT_GT(image.getPixelAt(721, 75).getBrightness(), 0.5f);
    EXPECT_GT(image.getPixelAt(759, 75).getBrightness(), 0.5f);
    // Four rows above the ends' height of 74, so outside the chevron.
    EXPECT_EQ(image.getPixelAt(740, 70), ground);
    // Five units right of the right end at x 760.
    EXPECT_EQ(image.getPixelAt(765, 75), ground);
}

// The box inside a scaled parent on the test display, as the editor holds it.
class ModernPresetSelectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "needs an X display";
        // Puts the pointer outside the parent, whose screen area spans x 50..625 and y 60..741.
        juce::Desktop::setMousePosition({1900, 1060});
        parent.setBounds(50, 60, 575, 681);
        parent.addAndMakeVisible(box);
        box.setBounds(280, 70, 815, 160);
        // The scale also applies to the box's position: 280 x 0.25 = 70 and 70 x 0.25 = 17.5, so
        // on screen the box starts at (120, 77.5) and is about 204 x 40.
        box.setTransform(juce::AffineTransform::scale(0.25f));
        // Gives the parent a peer, so screen bounds and the menu's placement are real.
        parent.addToDesktop(0);
        parent.setVisible(true);

        box.categories = categoryRows({"Default", "Bass", "Lead"}, 3);
        box.onPresetSelected = [this](int n) { chosen.push_back(n); };
        box.onMenuCreated = [this] { ++menusCreated; };
    }

    // Closes any menu left open, so no desktop window outlives the test.
    void TearDown() override { box.hideMenu(); }

    // Counts DimmedOverlay children of the parent; the tests expect 0 or 1.
    int overlaysOnParent() const
    {
        int count = 0;
        for (auto* child : parent.getChildren())
            count += dynamic_cast<DimmedOverlay*>(child) != nullptr ? 1 : 0;
        return count;
    }

    juce::Component parent;
    ModernPresetSelector box;
    std::vector<int> chosen;
    int menusCreated = 0;
};

TEST_F(ModernPresetSelectorTest, OpensBelowTheScaledBoxOverADimmedParent)
{
    box.overlayParent = &parent;
    // A press inside the box opens the menu; pumpMessages lets it reach the desktop.
    box.mouseDown(mouseAt(box, {100, 80}));
    pumpMessages();

    auto& menu = *box.menu;
    EXPECT_TRUE(menu.isOnDesktop());
    EXPECT_TRUE(menu.isVisible());
    // The box's 815 x 160 units show at a quarter size.
    const auto boxOnScreen = box.getScreenBounds();
    EXPECT_NEAR(boxOnScreen.getX(), 50 + 70, 1);
    // 60 + 17.5 + 40 = 117.5, the scaled bottom, within 1 of the rounded value.
    EXPECT_NEAR(boxOnScreen.getBottom(), 60 + 17.5 + 40, 1);
    EXPECT_EQ(menu.getScreenBounds(),
              juce::Rectangle<int>(boxOnScreen.getX(), boxOnScreen.getBottom() + 5, 270, 50 + 38 * 3));
    ASSERT_NE(box.overlay, nullptr);
    EXPECT_EQ(box.overlay->getBounds(), parent.getLocalBounds());
    // 153 of 255 is 60 %.
    EXPECT_EQ(box.overlay->colour.getAlpha(), 153) << "60 % black";
    EXPECT_EQ(overlaysOnParent(), 1);
    // The timer runs only while the menu is open; each closing path checks that it stopped.
    EXPECT_TRUE(box.isTimerRunning());

    // Opening again replaces the layer and reloads the menu in place.
    box.showMenu();
    EXPECT_EQ(overlaysOnParent(), 1);
    // menusCreated stays 1, so the second open reuses the existing menu.
    EXPECT_EQ(menusCreated, 1);

    // A click on the dimming layer closes everything and removes the layer.
    box.overlay->mouseDown(mouseAt(*box.overlay, {10, 10}));
    EXPECT_EQ(box.overlay, nullptr);
    EXPECT_EQ(overlaysOnParent(), 0);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.isOnDesktop());
    EXPECT_FALSE(box.isTimerRunning());
}

TEST_F(ModernPresetSelectorTest, OpensWithoutADimmingLayerWhenThereIsNoOverlayParent)
{
    box.showMenu();
    pumpMessages();
    EXPECT_TRUE(box.menu->isVisible());
    EXPECT_EQ(box.overlay, nullptr);
    EXPECT_EQ(overlaysOnParent(), 0);
}

// -1 matches no category, so nothing expands and the first row is selected.
TEST_F(ModernPresetSelectorTest, CurrentPresetInNoCategoryLeavesTheMenuFocusedOnItsFirstRow)
{
    box.currentIndex = -1;
    box.showMenu();
    pumpMessages(100);
    auto& menu = *box.menu;
    EXPECT_EQ(menu.expandedIndex, -1);
    EXPECT_FALSE(menu.subMenu->isVisible());
    EXPECT_EQ(menu.selectedIndex, 0);
    EXPECT_TRUE(menu.hasKeyboardFocus(false));
}

TEST_F(ModernPresetSelectorTest, CurrentCategoryOpensButTheFocusEndsOnTheMenu)
{
    // With 3 presets per category, index 7 is in category 2 (7 / 3) at row 1 (7 % 3).
    box.currentIndex = 7;
    box.showMenu();
    pumpMessages(100);
    auto& menu = *box.menu;
    EXPECT_EQ(menu.selectedIndex, 2);
    EXPECT_EQ(menu.expandedIndex, 2);
    ASSERT_TRUE(menu.subMenu->isVisible());
    EXPECT_EQ(menu.subMenu->selectedIndex, 1) << "the current preset's row";
    // The submenu opens, but keyboard focus stays on the category menu.
    EXPECT_TRUE(menu.hasKeyboardFocus(false));
}

TEST_F(ModernPresetSelectorTest, ChoosingAPresetReportsItOnceAndClosesEverything)
{
    box.overlayParent = &parent;
    // Index 4 is in category 1, so that category's list opens.
    box.currentIndex = 4;
    box.showMenu();
    pumpMessages(100);
    auto& list = *box.menu->subMenu;
    ASSERT_TRUE(list.isVisible());

    // y = 7 + 32 x 2 + 16 = 87 is the middle of row 2, given a 7 offset and 32-tall rows; category
    // 1 starts at index 3, so 3 + 2 = 5 is reported.
    list.mouseDown(mouseAt(list, {60, 7 + 32 * 2 + 16}));
    EXPECT_EQ(chosen, std::vector<int>{5});
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(box.menu->isVisible());
    EXPECT_EQ(box.overlay, nullptr);
    EXPECT_FALSE(box.isTimerRunning());

    box.hideMenu(); // safe when closed
    // Still 1: closing and the extra hideMenu create no menu.
    EXPECT_EQ(menusCreated, 1);
}

TEST_F(ModernPresetSelectorTest, EscapeInTheListClosesEverything)
{
    box.currentIndex = 1;
    box.showMenu();
    pumpMessages(100);
    auto& list = *box.menu->subMenu;
    ASSERT_TRUE(list.isVisible());
    // keyPressed returns true, so Escape is consumed by the list.
    EXPECT_TRUE(list.keyPressed(key(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(box.menu->isVisible());
    // Escape reports no preset.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ModernPresetSelectorTest, DestroyingTheBoxWhileOpenTakesItsWindowsAway)
{
    auto owned = std::make_unique<ModernPresetSelector>();
    owned->categories = categoryRows({"Bass"}, 2);
    owned->currentIndex = 0;
    owned->overlayParent = &parent;
    parent.addAndMakeVisible(*owned);
    owned->setBounds(10, 10, 200, 40);
    owned->showMenu();
    pumpMessages(100);
    ASSERT_TRUE(owned->menu->subMenu->isOnDesktop());

    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    // Destroying the box removes two desktop windows, the menu and its submenu, and removes its
    // dimming layer from the parent.
    owned.reset();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windowsBefore - 2);
    EXPECT_EQ(overlaysOnParent(), 0);
    // Flushes messages posted during destruction before the fixture is torn down.
    pumpMessages();
}
} // namespace
