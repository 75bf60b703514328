// The preset box, its menus and the styled dialog from the keyboard and for screen readers: which
// keys open, move, choose and close, where the focus goes back to, and what a reader sees of the
// rows. Windows go on the test display, keys through the peer of the window that has the focus.
#include "browser/ModernPresetMenu.h"
#include "browser/ModernPresetSelector.h"
#include "browser/PresetCommands.h"

#include "PresetBoxTestSupport.h"

using namespace presetboxtest;

namespace
{
using Role = juce::AccessibilityRole;

// The component holding keyboard focus anywhere in the app, or null.
juce::Component* focused()
{
    return juce::Component::getCurrentlyFocusedComponent();
}

// A key as the focused window receives it; true when it was used.
bool typeKey(int code, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0)
{
    auto* target = focused();
    // Throws, so the test stops at once when no window has the focus and the key has nowhere to
    // go.
    if (target == nullptr || target->getPeer() == nullptr)
        throw std::runtime_error("no window has the keyboard focus");
    // The key goes through the focused component's window peer, so it is routed exactly as a real
    // key press would be.
    const auto used = target->getPeer()->handleKeyPress(juce::KeyPress(code, mods, character));
    // Lets the focus changes and posted calls caused by the key run before the caller checks them.
    pumpMessages(30);
    return used;
}

bool pumpUntil(const std::function<bool()>& condition)
{
    // Polls every 20 ms for about three seconds at most. The final value is returned, so callers
    // can assert on it.
    for (int waited = 0; waited < 3000 && !condition(); waited += 20)
        pumpMessages(20);
    return condition();
}

// A window standing in for the editor: the box in it, on the display, with the focus on the box.
class PresetBoxKeyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        VOR38_REQUIRE_DISPLAY();
        // Parks the pointer outside the window's area (100,100 to 700,400), so it does not rest on
        // the box or the menu.
        juce::Desktop::setMousePosition({1900, 1060});
        window.setBounds(100, 100, 600, 300);
        window.addAndMakeVisible(box);
        box.setBounds(10, 10, 400, 40);
        box.overlayParent = &window;
        // Three rows of three presets, numbered 0 to 8: Bass 0 to 2, Lead 3 to 5 and User 6 to 8.
        box.categories = categoryRows({"Bass", "Lead", "User"}, 3);
        box.currentIndex = 4; // Lead 2
        // Records each chosen number, so a test can check exactly which preset a key chose.
        box.onPresetSelected = [this](int n) { chosen.push_back(n); };
        window.addToDesktop(0);
        window.setVisible(true);
        box.grabKeyboardFocus();
        // Focus arrives only after the window is on the desktop, so the setup waits for it.
        ASSERT_TRUE(pumpUntil([this] { return box.hasKeyboardFocus(false); }));
    }

    void TearDown() override
    {
        // Closes any menu left open, so it does not outlive the window it was shown over.
        box.hideMenu();
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    // True only once the menu is open and holds the focus itself.
    bool menuHasFocus() { return box.isMenuOpen() && box.menu->hasKeyboardFocus(false); }

    juce::Component window;
    ModernPresetSelector box;
    std::vector<int> chosen;
};

TEST_F(PresetBoxKeyboard, ReturnAndAltDownOpenTheMenuOtherKeysPassOn)
{
    // Both keys must be used, open the menu with the focus on it, and let Escape close it again.
    for (const auto opening : {juce::KeyPress(juce::KeyPress::returnKey),
                               juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::altModifier, 0)})
    {
        EXPECT_TRUE(typeKey(opening.getKeyCode(), opening.getModifiers()));
        ASSERT_TRUE(pumpUntil([this] { return menuHasFocus(); }));
        typeKey(juce::KeyPress::escapeKey);
        ASSERT_TRUE(pumpUntil([this] { return !box.isMenuOpen(); }));
        EXPECT_EQ(focused(), &box) << "Escape gives the focus back to the box";
    }

    // Plain Down, Space and a letter report false, leaving them to other handlers, and none of
    // them opens the menu.
    for (const auto code : {int(juce::KeyPress::downKey), int(juce::KeyPress::spaceKey), int('P')})
        EXPECT_FALSE(typeKey(code));
    EXPECT_FALSE(box.isMenuOpen());
}

TEST_F(PresetBoxKeyboard, ArrowsAndReturnChooseAPresetAndTheFocusComesBack)
{
    typeKey(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([this] { return menuHasFocus(); }));
    auto& menu = *box.menu;
    EXPECT_EQ(menu.selectedIndex, 1) << "the current preset's category";

    // Down to "User", Return opens its list like Right and moves into it.
    typeKey(juce::KeyPress::downKey);
    EXPECT_EQ(menu.selectedIndex, 2);
    typeKey(juce::KeyPress::returnKey);
    auto& list = *menu.subMenu;
    ASSERT_TRUE(pumpUntil([&list] { return list.hasKeyboardFocus(false); }));
    EXPECT_EQ(menu.expandedIndex, 2);
    // A list opened by keyboard starts at its first row.
    EXPECT_EQ(list.selectedIndex, 0);

    // Left goes back, Right comes in again, Down and Return choose the second preset.
    typeKey(juce::KeyPress::leftKey);
    ASSERT_TRUE(pumpUntil([&menu] { return menu.hasKeyboardFocus(false); }));
    typeKey(juce::KeyPress::rightKey);
    ASSERT_TRUE(pumpUntil([&list] { return list.hasKeyboardFocus(false); }));
    typeKey(juce::KeyPress::downKey);
    typeKey(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([this] { return !box.isMenuOpen(); }));
    // User's presets are 6, 7 and 8; one Down from row 0 selects the second, number 7.
    EXPECT_EQ(chosen, std::vector<int>{7});
    // Choosing closes the menu and hands the focus back to the box.
    EXPECT_EQ(focused(), &box);
}

TEST_F(PresetBoxKeyboard, BoxIsAComboBoxThatReadsThePresetName)
{
    box.displayText = "Lead 2";
    auto* handler = box.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    // The box reads as a read-only combo box titled Preset. Its value is the shown text, and it is
    // collapsed while the menu is closed.
    EXPECT_EQ(handler->getRole(), Role::comboBox);
    EXPECT_EQ(handler->getTitle(), "Preset");
    EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "Lead 2");
    EXPECT_TRUE(handler->getValueInterface()->isReadOnly());
    EXPECT_TRUE(handler->getCurrentState().isCollapsed());

    // The reader's press action opens the menu as Return does, after which the box reports itself
    // expanded.
    handler->getActions().invoke(juce::AccessibilityActionType::press);
    ASSERT_TRUE(pumpUntil([this] { return menuHasFocus(); }));
    EXPECT_TRUE(handler->getCurrentState().isExpanded());
}

// The menu's rows as a screen reader reads them.
TEST_F(PresetBoxKeyboard, CategoryRowsAreListItemsTheSelectionIsTheReadersRow)
{
    typeKey(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([this] { return menuHasFocus(); }));
    auto& menu = *box.menu;
    auto* list = menu.getAccessibilityHandler();
    EXPECT_EQ(list->getRole(), Role::list);
    EXPECT_EQ(list->getTitle(), "Categories");

    juce::StringArray titles;
    // Each category row is a list item whose description counts its presets, three here.
    for (int row = 0; row < 3; ++row)
    {
        auto* item = menu.rowElement(row)->getAccessibilityHandler();
        EXPECT_EQ(item->getRole(), Role::listItem);
        EXPECT_EQ(item->getDescription(), "3 presets");
        titles.add(item->getTitle());
    }
    EXPECT_EQ(titles.joinIntoString(","), "Bass,Lead,User");
    // Row 1, Lead, holds the current preset, so it starts both selected and expanded.
    EXPECT_TRUE(menu.rowElement(1)->getAccessibilityHandler()->getCurrentState().isSelected());
    EXPECT_TRUE(menu.rowElement(1)->getAccessibilityHandler()->getCurrentState().isExpanded());

    // Up moves the selection to Bass, and the reader's focus follows it.
    typeKey(juce::KeyPress::upKey);
    auto* bass = menu.rowElement(0)->getAccessibilityHandler();
    EXPECT_TRUE(bass->getCurrentState().isSelected());
    EXPECT_TRUE(bass->hasFocus(false)) << "the reader moves with the selection";

    // Pressing the Bass row opens its list and moves the focus into it; the list's title names the
    // category.
    bass->getActions().invoke(juce::AccessibilityActionType::press);
    ASSERT_TRUE(pumpUntil([&menu] { return menu.subMenu->hasKeyboardFocus(false); }));
    EXPECT_EQ(menu.expandedIndex, 0);
    EXPECT_EQ(menu.subMenu->getAccessibilityHandler()->getTitle(), "Presets in Bass");
}

class PresetListKeyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        VOR38_REQUIRE_DISPLAY();
        juce::Desktop::setMousePosition({1900, 1060});
        // Each row gets a file on disk, so the heart callback has a file to report.
        folder.createDirectory();
        for (int i = 0; i < 4; ++i)
        {
            files.push_back(folder.getChildFile("P" + juce::String(i) + ".mvpreset"));
            files.back().replaceWithText("x");
            PresetSubMenu::MenuItem item;
            item.name = "P" + juce::String(i);
            // Numbers 20 to 23 differ from the row positions, so a chosen number shows that the
            // row's number was used, not its position.
            item.presetIndex = 20 + i;
            // Row 2 is the current preset and row 1 a favourite, which gives the read test its
            // marks.
            item.isCurrent = i == 2;
            item.file = files.back();
            item.favourite = i == 1;
            rows.push_back(item);
        }
        list.onHeartClicked = [this](juce::File f) { hearts.push_back(f); };
        list.onPresetSelected = [this](int n) { chosen.push_back(n); };
        // Shown on its own as a temporary window, so it can take keyboard focus without a menu.
        list.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        list.setVisible(true);
        list.setItems(rows);
        list.setTopLeftPosition(100, 100);
        pumpMessages(); // the list selects the current preset once it shows
        list.grabKeyboardFocus();
        // Waits for both the focus and the selection of the current row, 2, before any key is
        // typed.
        ASSERT_TRUE(pumpUntil([this] { return list.hasKeyboardFocus(false) && list.selectedIndex == 2; }));
    }

    void TearDown() override
    {
        list.removeFromDesktop();
        folder.deleteRecursively();
    }

    juce::File folder{juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("vor38-list-keys", "", false)};
    std::vector<juce::File> files;
    std::vector<PresetSubMenu::MenuItem> rows;
    PresetSubMenu list;
    std::vector<juce::File> hearts;
    std::vector<int> chosen;
};

TEST_F(PresetListKeyboard, SpaceTogglesTheSelectedFavouriteAndKeepsTheSelection)
{
    // From row 2, Up selects row 1, P1, the favourite.
    typeKey(juce::KeyPress::upKey);
    // Space is used, and it reports the selected row's file to the heart callback.
    EXPECT_TRUE(typeKey(juce::KeyPress::spaceKey));
    EXPECT_EQ(hearts, std::vector<juce::File>{files[1]});
    EXPECT_EQ(list.selectedIndex, 1);
    EXPECT_TRUE(chosen.empty()) << "Space never loads";
}

TEST_F(PresetListKeyboard, RowsReadNameCurrentAndFavouriteAndActLikeClicks)
{
    std::vector<juce::String> read;
    for (int row = 0; row < 4; ++row)
    {
        auto* item = list.rowElement(row)->getAccessibilityHandler();
        ASSERT_NE(item, nullptr);
        const auto state = item->getCurrentState();
        // One line per row: the title, the description in brackets if there is one, then the
        // favourite and selected marks.
        read.push_back(item->getTitle() +
                       (item->getDescription().isNotEmpty() ? " (" + item->getDescription() + ")" : "") +
                       (state.isChecked() ? " favourite" : "") + (state.isSelected() ? " selected" : ""));
        // Every row is checkable whether or not it is a favourite, because checked stands for
        // favourite.
        EXPECT_TRUE(state.isCheckable());
    }
    EXPECT_EQ(read, (std::vector<juce::String>{"P0", "P1 favourite", "P2 (current preset) selected", "P3"}));

    // The toggle action hearts row 3; the press that follows chooses it, and the choice is checked
    // after a pump.
    list.rowElement(3)->getAccessibilityHandler()->getActions().invoke(juce::AccessibilityActionType::toggle);
    EXPECT_EQ(hearts, std::vector<juce::File>{files[3]});
    list.rowElement(3)->getAccessibilityHandler()->getActions().invoke(juce::AccessibilityActionType::press);
    pumpMessages();
    // Row 3's number is 20 + 3.
    EXPECT_EQ(chosen, std::vector<int>{23});
}

// The styled dialog: it keeps the focus while open, Tab cycles through field and buttons, Return in
// the field confirms, Escape cancels, and the focus goes back to where it was.
class StyledDialogKeyboard : public testing::Test, private juce::Timer
{
protected:
    void SetUp() override
    {
        VOR38_REQUIRE_DISPLAY();
        juce::Desktop::setMousePosition({1900, 1060});
        // A plain component plays the editor. It holds a button that has the focus before the
        // dialog opens, so the tests can check where the focus returns.
        editor.setBounds(300, 200, 575, 681);
        opener.setBounds(10, 10, 100, 40);
        editor.addAndMakeVisible(opener);
        editor.addToDesktop(0);
        editor.setVisible(true);
        opener.grabKeyboardFocus();
        ASSERT_TRUE(pumpUntil([this] { return opener.hasKeyboardFocus(false); }));
    }

    void TearDown() override
    {
        stopTimer();
        editor.removeFromDesktop();
    }

    // Runs the dialog; `keys` types into it from inside its modal loop once it has the focus (its
    // field, when it has one).
    DialogResult run(DialogConfig config, std::function<void(ModernStyledDialog&)> keys)
    {
        // Kept for the timer, because showModernStyledDialog returns only after the dialog closes.
        // The keys must therefore be typed from a callback that runs inside its loop.
        typing = std::move(keys);
        // A dialog with a text field is typed into only once the field has the focus; any other
        // dialog, once any part of it has the focus.
        waitsForField = config.showTextInput;
        // Polls every 20 ms until the dialog has the focus.
        startTimer(20);
        return showModernStyledDialog(&editor, std::move(config));
    }

    juce::Component editor;
    juce::TextButton opener{"open"};

private:
    void timerCallback() override
    {
        // The focus may be on the dialog itself or on one of its children, such as the field or a
        // button.
        auto* dialog = dynamic_cast<ModernStyledDialog*>(focused());
        if (dialog == nullptr && focused() != nullptr)
            dialog = focused()->findParentComponentOfClass<ModernStyledDialog>();
        if (dialog == nullptr || (waitsForField && !dialog->textEditor.hasKeyboardFocus(false)))
            return;
        // Stopped before typing so the keys run only once, because typeKey pumps messages and the
        // timer could fire again meanwhile.
        stopTimer();
        typing(*dialog);
    }

    std::function<void(ModernStyledDialog&)> typing;
    bool waitsForField = false;
};

TEST_F(StyledDialogKeyboard, TabCyclesInsideAndReturnInTheFieldConfirms)
{
    bool cycled = false;
    bool isDialog = false;
    juce::String title;
    const auto result =
        run(savePresetDialogConfig(),
            [&](ModernStyledDialog& dialog)
            {
                isDialog = dialog.getAccessibilityHandler()->getRole() == Role::dialogWindow;
                title = dialog.getAccessibilityHandler()->getTitle();
                // From the field: Cancel, Save, the close cross, and back to the field.
                const std::vector<juce::Component*> expected{&dialog.cancelButton, &dialog.confirmButton,
                                                             &dialog.closeButton, &dialog.textEditor};
                std::vector<juce::Component*> visited;
                for (size_t i = 0; i < expected.size(); ++i)
                {
                    typeKey(juce::KeyPress::tabKey);
                    visited.push_back(focused());
                }
                // Four Tabs from the field must visit Cancel, Save, the close cross and the field
                // again, in that order.
                cycled = visited == expected;
                // Each character goes as its own key press, with the character set, as real typing
                // would send it.
                for (auto c : juce::String("Crunch"))
                    typeKey(c, {}, c);
                // Return in the field confirms with the text typed so far.
                typeKey(juce::KeyPress::returnKey);
            });
    EXPECT_TRUE(cycled);
    EXPECT_TRUE(isDialog);
    EXPECT_EQ(title, "Save Preset");
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.text, "Crunch");
    EXPECT_EQ(focused(), &opener) << "the focus goes back to the control that opened the dialog";
}

TEST_F(StyledDialogKeyboard, EscapeInTheFieldCancelsAndSpacePressesAButton)
{
    // Escape with the field focused closes the dialog unconfirmed.
    const auto cancelled =
        run(savePresetDialogConfig(), [](ModernStyledDialog&) { typeKey(juce::KeyPress::escapeKey); });
    EXPECT_FALSE(cancelled.confirmed);
    EXPECT_EQ(focused(), &opener);

    // In the confirmation, Tab from the dialog reaches Cancel first; Space there cancels.
    bool onCancel = false;
    // The delete confirmation has no field, so typing starts as soon as any part of the dialog has
    // the focus.
    const auto spaced = run(deletePresetDialogConfig("Lead"),
                            [&onCancel](ModernStyledDialog& dialog)
                            {
                                typeKey(juce::KeyPress::tabKey);
                                onCancel = focused() == &dialog.cancelButton;
                                typeKey(juce::KeyPress::spaceKey);
                            });
    EXPECT_TRUE(onCancel);
    EXPECT_FALSE(spaced.confirmed);
}
} // namespace
