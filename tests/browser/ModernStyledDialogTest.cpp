/*
 * Tests ModernStyledDialog's layout, texts, key handling and results, and the modal
 * showModernStyledDialog. A parameter table pairs each config factory with the expected dialog
 * height and child bounds, and uses an empty rectangle for a child that is missing or hidden. A
 * second table pairs key presses with whether they are handled and which button they click. The
 * modal tests schedule a callback 200 ms ahead and then enter the modal call; the callback finds
 * the CustomDialogWindow on the desktop, inspects it, and answers so the call returns. The last
 * test skips the modal loop and feeds drag events to the window's peer.
 */
#include "ui/ModernStyledDialog.h"

#include "browser/PresetCommands.h"

#include "PresetBoxTestSupport.h"

using namespace presetboxtest;

namespace
{
using Rect = juce::Rectangle<int>;

// An empty cancelText removes the cancel button, so confirm takes the full 300-wide button row.
DialogConfig confirmOnly()
{
    DialogConfig config;
    config.message = "Done.";
    config.cancelText = {};
    config.iconType = DialogIconType::info;
    return config;
}

// Sets only iconType, leaving every other field at its default; the table expects a dialog 30
// shorter with no icon or message.
DialogConfig iconRoomWithoutIcon()
{
    DialogConfig config;
    config.iconType = DialogIconType::none;
    return config;
}

// One expected layout. Empty rectangles mark children that must be absent or hidden.
struct Layout
{
    const char* name;
    // A factory, so each test run builds its config freshly from the real helpers.
    DialogConfig (*config)();
    int height;
    Rect icon, message, caption, field, cancel, confirm;
};

// Lets gtest print a parameter by its name instead of as raw bytes.
void PrintTo(const Layout& c, std::ostream* os)
{
    *os << c.name;
}

DialogConfig saveConfig()
{
    return savePresetDialogConfig();
}

DialogConfig deleteConfig()
{
    return deletePresetDialogConfig("Lead");
}

class ModernStyledDialogLayout : public testing::TestWithParam<Layout>
{
};

Rect shownBounds(juce::Component& c)
{
    // Maps hidden children to an empty rectangle, so the table can write {} for them.
    return c.isVisible() ? c.getBounds() : Rect();
}

TEST_P(ModernStyledDialogLayout, SizeAndChildrenFollowTheConfiguration)
{
    const auto expected = GetParam();
    const auto config = expected.config();
    ModernStyledDialog dialog(config);

    EXPECT_EQ(dialog.getWidth(), 380);
    EXPECT_EQ(dialog.getHeight(), expected.height);
    EXPECT_EQ(dialog.titleLabel.getBounds(), Rect(15, 10, 350, 30));
    EXPECT_EQ(dialog.closeButton.getBounds(), Rect(340, 10, 30, 30));
    // A null iconComponent is compared as an empty rectangle.
    EXPECT_EQ(dialog.iconComponent != nullptr ? dialog.iconComponent->getBounds() : Rect(), expected.icon);
    EXPECT_EQ(shownBounds(dialog.messageLabel), expected.message);
    EXPECT_EQ(shownBounds(dialog.inputLabel), expected.caption);
    EXPECT_EQ(shownBounds(dialog.textEditor), expected.field);
    EXPECT_EQ(shownBounds(dialog.cancelButton), expected.cancel);
    EXPECT_EQ(shownBounds(dialog.confirmButton), expected.confirm);
}

// In every row, the button bottoms sit 48 above the dialog's bottom (172 + 40 = 260 - 48, 142 + 40
// = 230 - 48). A pair splits 40..340 into 142 and 143 with a 15 gap, and a lone confirm spans all
// 300. The last argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Configurations, ModernStyledDialogLayout,
                         testing::Values(Layout{"save",
                                                saveConfig,
                                                260,
                                                {},
                                                {},
                                                {40, 70, 300, 38},
                                                {40, 113, 300, 35},
                                                {40, 172, 142, 40},
                                                {197, 172, 143, 40}},
                                         Layout{"delete",
                                                deleteConfig,
                                                260,
                                                {160, 45, 60, 60},
                                                {40, 90, 300, 74},
                                                {},
                                                {},
                                                {40, 172, 142, 40},
                                                {197, 172, 143, 40}},
                                         Layout{"confirmOnly",
                                                confirmOnly,
                                                260,
                                                {160, 45, 60, 60},
                                                {40, 90, 300, 74},
                                                {},
                                                {},
                                                {},
                                                {40, 172, 300, 40}},
                                         Layout{"iconRoomWithoutIcon",
                                                iconRoomWithoutIcon,
                                                230,
                                                {},
                                                {},
                                                {},
                                                {},
                                                {40, 142, 142, 40},
                                                {197, 142, 143, 40}}),
                         [](const testing::TestParamInfo<Layout>& info)
                         { return std::string(info.param.name); });

TEST(ModernStyledDialog, TextsAndColoursOfTheSaveDialog)
{
    const auto config = savePresetDialogConfig();
    ModernStyledDialog dialog(config);
    EXPECT_EQ(dialog.titleLabel.getText(), "Save Preset");
    EXPECT_EQ(dialog.inputLabel.getText(), "NAME: (Location : User Folder / Category)");
    EXPECT_EQ(dialog.textEditor.getTextToShowWhenEmpty(), "Enter preset name...");
    EXPECT_EQ(dialog.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ(dialog.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ(dialog.iconComponent, nullptr);
    EXPECT_EQ(dialog.textEditor.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xff0a0a0a));

    const auto image = render(dialog);
    // y 5 lies in the title bar and y 150 in the body, which are painted in different colours.
    EXPECT_EQ(image.getPixelAt(200, 5), juce::Colour(0xff383838)) << "title bar";
    EXPECT_EQ(image.getPixelAt(10, 150), juce::Colour(0xff1c1c1c)) << "body";
}

TEST(ModernStyledDialog, DeleteMessageNamesThePresetOrSaysThisPreset)
{
    EXPECT_EQ(deletePresetDialogConfig("Crunch 2").message, "Are you sure you want to delete \"Crunch 2\"?");
    // An empty name falls back to the words "this preset" inside the quotes.
    EXPECT_EQ(deletePresetDialogConfig({}).message, "Are you sure you want to delete \"this preset\"?");
    const auto config = deletePresetDialogConfig("x");
    EXPECT_EQ(config.title, "Delete Preset");
    EXPECT_EQ(config.confirmText, "DELETE");
    EXPECT_EQ(config.iconType, DialogIconType::cross);
    EXPECT_FALSE(config.showTextInput);
}

// One key press, the expected handled flag and the button it should click.
struct KeyCase
{
    const char* name;
    int key;
    juce::ModifierKeys::Flags mods;
    bool withCancel;
    bool handled;
    // An empty string means no button's onClick may run.
    const char* clicked; // "confirm", "cancel", "close" or ""
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModernStyledDialogKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(ModernStyledDialogKeys, ReturnConfirmsEscapeCancelsModifiersPassOn)
{
    const auto c = GetParam();
    auto config = deletePresetDialogConfig("x");
    // Without cancelText the dialog has no cancel button, which changes what Escape does.
    if (!c.withCancel)
        config.cancelText = {};
    ModernStyledDialog dialog(config);

    juce::String clicked;
    // Replacing onClick records which button fired without running any other action.
    dialog.confirmButton.onClick = [&] { clicked = "confirm"; };
    dialog.cancelButton.onClick = [&] { clicked = "cancel"; };
    dialog.closeButton.onClick = [&] { clicked = "close"; };

    EXPECT_EQ(dialog.keyPressed(juce::KeyPress(c.key, juce::ModifierKeys(c.mods), 0)), c.handled);
    // Delivers any click that was posted as a message before it is checked.
    pumpMessages();
    EXPECT_EQ(clicked, c.clicked);
    // confirmed must be true exactly when the confirm button fired, even though its onClick was
    // replaced.
    EXPECT_EQ(dialog.confirmed, clicked == "confirm");
}

// Return confirms and Escape cancels, or closes when there is no cancel button; the same keys with
// a modifier, and keys with no binding, are left unhandled.
INSTANTIATE_TEST_SUITE_P(
    Keys, ModernStyledDialogKeys,
    testing::Values(
        KeyCase{"Return", juce::KeyPress::returnKey, juce::ModifierKeys::noModifiers, true, true, "confirm"},
        KeyCase{"Escape", juce::KeyPress::escapeKey, juce::ModifierKeys::noModifiers, true, true, "cancel"},
        KeyCase{"EscapeWithoutCancel", juce::KeyPress::escapeKey, juce::ModifierKeys::noModifiers, false,
                true, "close"},
        KeyCase{"CommandReturn", juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier, true, false,
                ""},
        KeyCase{"ShiftEscape", juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, true, false, ""},
        KeyCase{"Space", juce::KeyPress::spaceKey, juce::ModifierKeys::noModifiers, true, false, ""}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ModernStyledDialog, ConfirmReturnsTheTextExactlyAsTypedCancelReturnsNone)
{
    const auto config = savePresetDialogConfig();
    // Leading and trailing spaces, an empty string and non-ASCII text must all come back
    // unchanged.
    for (const juce::String typed : {"  Padded name  ", "", "Café ~ 5!"})
    {
        ModernStyledDialog dialog(config);
        dialog.textEditor.setText(typed);
        dialog.buttonClicked(&dialog.confirmButton);
        EXPECT_TRUE(dialog.confirmed);
        EXPECT_EQ(dialog.resultText, typed);
    }

    ModernStyledDialog dialog(config);
    dialog.textEditor.setText("ignored");
    // Cancel leaves resultText empty even though the field holds text.
    dialog.buttonClicked(&dialog.cancelButton);
    EXPECT_FALSE(dialog.confirmed);
    EXPECT_EQ(dialog.resultText, "");
}

TEST(ModernStyledDialog, NullParentShowsNothing)
{
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    // A null parent returns a result that is not confirmed and has empty text, and adds no desktop
    // window.
    const auto result = showModernStyledDialog(nullptr, savePresetDialogConfig());
    EXPECT_FALSE(result.confirmed);
    EXPECT_TRUE(result.text.isEmpty());
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windows);
}

CustomDialogWindow* openDialogWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<CustomDialogWindow*>(desktop.getComponent(i)))
            return window;
    return nullptr;
}

ModernStyledDialog& dialogIn(CustomDialogWindow& window)
{
    // A reference dynamic_cast throws std::bad_cast if the window's content is not a
    // ModernStyledDialog.
    return dynamic_cast<ModernStyledDialog&>(*window.content);
}

// Runs the real modal dialog; `answer` acts on the open dialog from inside its loop.
class ModernStyledDialogWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "needs an X display";
        juce::Desktop::setMousePosition({1900, 1060});
    }

    // The delayed call is queued before showModernStyledDialog blocks, so it fires inside the
    // modal loop. If no dialog window is open by then it does nothing.
    DialogResult run(juce::Component* parent, DialogConfig config,
                     std::function<void(CustomDialogWindow&, ModernStyledDialog&)> answer)
    {
        juce::Timer::callAfterDelay(200,
                                    [answer]
                                    {
                                        auto* window = openDialogWindow();
                                        if (window == nullptr)
                                            return;
                                        answer(*window, dialogIn(*window));
                                    });
        return showModernStyledDialog(parent, std::move(config));
    }
};

TEST_F(ModernStyledDialogWindow, OpensCentredOverTheParentWithTheFieldFocusedAndDims)
{
    juce::Component editor;
    editor.setBounds(300, 200, 575, 681);
    editor.addToDesktop(0);
    editor.setVisible(true);

    auto config = savePresetDialogConfig();
    // The field must open focused with this text selected.
    config.initialText = "Old name";
    Rect windowBounds;
    bool fieldFocused = false;
    juce::String selected;
    int overlays = 0;
    const auto result = run(&editor, config,
                            [&](CustomDialogWindow& window, ModernStyledDialog& dialog)
                            {
                                windowBounds = window.getScreenBounds();
                                fieldFocused = dialog.textEditor.hasKeyboardFocus(false);
                                selected = dialog.textEditor.getHighlightedText();
                                // Counts overlays that cover the whole editor, read while the
                                // dialog is still open.
                                for (auto* child : editor.getChildren())
                                    if (auto* overlay = dynamic_cast<DimmedOverlay*>(child))
                                        overlays += overlay->getBounds() == editor.getLocalBounds() ? 1 : 0;
                                dialog.textEditor.setText("New name");
                                dialog.confirmButton.triggerClick();
                            });

    // Centred over the editor's screen bounds, and 380 wide like the dialog.
    EXPECT_EQ(windowBounds.getCentre(), editor.getScreenBounds().getCentre());
    EXPECT_EQ(windowBounds.getWidth(), 380);
    EXPECT_TRUE(fieldFocused);
    EXPECT_EQ(selected, "Old name");
    EXPECT_EQ(overlays, 1);
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.text, "New name");
    // After the modal call returns, the editor has no children left, so the dimming layer was
    // removed.
    EXPECT_EQ(editor.getNumChildComponents(), 0) << "the dimming layer is gone";
    EXPECT_EQ(openDialogWindow(), nullptr);
}

TEST_F(ModernStyledDialogWindow, ParentOffTheDesktopCentresOnTheScreenAndEscapeCancels)
{
    juce::Component editor;
    // Never added to the desktop, so the dialog falls back to the centre of the primary display's
    // user area.
    editor.setSize(575, 681);

    Rect windowBounds;
    const auto result = run(&editor, deletePresetDialogConfig("Lead"),
                            [&](CustomDialogWindow& window, ModernStyledDialog& dialog)
                            {
                                windowBounds = window.getScreenBounds();
                                dialog.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
                            });

    // The user area is the display minus system bars; the centre is compared within 1 for
    // rounding.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_NEAR(windowBounds.getCentreX(), screen.getCentreX(), 1);
    EXPECT_NEAR(windowBounds.getCentreY(), screen.getCentreY(), 1);
    EXPECT_FALSE(result.confirmed);
}

TEST_F(ModernStyledDialogWindow, DeleteConfirmationTakesTheKeyboardFocusAndReturnConfirms)
{
    juce::Component editor;
    editor.setBounds(100, 100, 400, 400);
    editor.addToDesktop(0);
    editor.setVisible(true);

    bool dialogFocused = false;
    // The delete config has no text field, so focus must land on the dialog itself.
    const auto result = run(&editor, deletePresetDialogConfig("Lead"),
                            [&](CustomDialogWindow& window, ModernStyledDialog& dialog)
                            {
                                dialogFocused = dialog.hasKeyboardFocus(false);
                                // Sends Return through the peer, so it reaches the focused dialog
                                // by normal key dispatch rather than a direct keyPressed call.
                                window.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
                            });
    EXPECT_TRUE(dialogFocused);
    EXPECT_TRUE(result.confirmed);
    // With no text field, a confirmed result still carries empty text.
    EXPECT_TRUE(result.text.isEmpty());
}

// Without a modal loop: the window on the desktop and mouse events through its peer.
TEST_F(ModernStyledDialogWindow, TitleBarDragMovesTheWindowButTheTitleTextDoesNot)
{
    // Builds the window directly and never runs it modally, so nothing blocks while events are fed
    // to its peer.
    const auto config = deletePresetDialogConfig("x");
    CustomDialogWindow window(std::make_unique<ModernStyledDialog>(config));
    window.setTopLeftPosition(200, 150);
    // Needs a peer, since every event goes through window.getPeer().
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    pumpMessages();

    auto* peer = window.getPeer();
    // Each event is stamped 20 ms after the previous one, so timestamps rise.
    auto time = juce::Time::currentTimeMillis();
    // The dragger follows the live pointer, so the pointer moves with the events.
    const auto send = [&](juce::Point<int> onScreen, bool down)
    {
        time += 20;
        juce::Desktop::setMousePosition(onScreen);
        peer->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, (onScreen - window.getScreenPosition()).toFloat(),
            down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    // From and to in window pixels at the start of the drag.
    const auto drag = [&](juce::Point<int> from, juce::Point<int> to)
    {
        const auto origin = window.getScreenPosition();
        // Hover, press, move with the button held, release: one complete drag in four events.
        send(origin + from, false);
        send(origin + from, true);
        send(origin + to, true);
        send(origin + to, false);
        pumpMessages();
    };

    // The title label spans y 10..40, so y 45 is bar without text; a move of (30, 30) takes the
    // window from (200, 150) to (230, 180).
    drag({100, 45}, {130, 75}); // the bar below the title text
    EXPECT_EQ(window.getScreenPosition(), juce::Point<int>(230, 180));

    // Dragging from y 25 starts on the title label, which does not move the window.
    drag({100, 25}, {160, 85}); // on the title label
    EXPECT_EQ(window.getScreenPosition(), juce::Point<int>(230, 180));

    // y 120 lies in the body, below the title bar, so the window stays at (230, 180).
    drag({20, 120}, {80, 185}); // below the title bar
    EXPECT_EQ(window.getScreenPosition(), juce::Point<int>(230, 180));
}
} // namespace
