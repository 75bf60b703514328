// What screen readers see of the editor: the accessibility tree, with a role and a title on every
// control, each parameter's value as its text and settable through the reader. (JUCE 7 bridges these
// handlers to VoiceOver, NVDA and JAWS on macOS and Windows; on Linux the tests read them directly.)
#include "EditorFixture.h"

#include "editor/AboutDialog.h"

#include <map>
#include <set>

namespace
{
using Role = juce::AccessibilityRole;

// Adds helpers that walk the editor's accessibility handlers and look them up by component ID.
class EditorAccessibility : public EditorFixture
{
protected:
    Editor& openOnScreen()
    {
        auto& e = open();
        // Runs the queued messages after opening, before any handler is read.
        pumpMessages();
        return e;
    }

    // Every handler a screen reader reaches from the editor, depth first.
    std::vector<juce::AccessibilityHandler*> tree()
    {
        std::vector<juce::AccessibilityHandler*> handlers;
        // The editor's own handler is not in the list, only what lies below it.
        collect(*editor->getAccessibilityHandler(), handlers);
        return handlers;
    }

    // Pre-order: each child comes before its descendants.
    static void collect(juce::AccessibilityHandler& handler, std::vector<juce::AccessibilityHandler*>& out)
    {
        for (auto* child : handler.getChildren())
        {
            out.push_back(child);
            collect(*child, out);
        }
    }

    juce::AccessibilityHandler& handlerOf(const juce::String& id)
    {
        auto* handler = child(id).getAccessibilityHandler();
        // Throws when the component has no handler, so a test never dereferences null.
        if (handler == nullptr)
            throw std::runtime_error(("no handler for " + id).toStdString());
        return *handler;
    }

    juce::AccessibilityHandler& presetBoxHandler()
    {
        // The combo-box handler belongs to the selector inside the wrapper, not to the wrapper
        // itself.
        return *child<ModernPresetSelectorWrapper>("presetSelector").selector.getAccessibilityHandler();
    }
};

juce::String describe(const juce::AccessibilityHandler& handler)
{
    const auto& c = handler.getComponent();
    // Used in failure messages. Falls back to the implementation-defined type name when the
    // component has no ID.
    return c.getComponentID().isNotEmpty() ? c.getComponentID() : juce::String(typeid(c).name());
}

TEST_F(EditorAccessibility, EveryControlInTheTreeHasAKnownRoleAndATitle)
{
    openOnScreen();
    const auto handlers = tree();
    ASSERT_FALSE(handlers.empty());

    std::set<const juce::Component*> reached;
    for (auto* handler : handlers)
    {
        reached.insert(&handler->getComponent());
        EXPECT_NE(handler->getRole(), Role::unspecified) << describe(*handler);
        EXPECT_TRUE(handler->getTitle().isNotEmpty()) << describe(*handler);
    }

    // Whatever the keyboard reaches, a reader reaches, as something it can operate.
    const std::set<Role> operable{Role::button, Role::toggleButton, Role::slider, Role::comboBox};
    // The focus traverser lists what Tab reaches. The count of 21 pins that set down.
    const auto focusable = editor->createKeyboardFocusTraverser()->getAllComponents(editor.get());
    EXPECT_EQ(focusable.size(), 21u);
    for (auto* control : focusable)
    {
        EXPECT_TRUE(reached.count(control) == 1) << control->getComponentID();
        // A focusable control without a handler is only required to be in the tree; its role goes
        // unchecked.
        if (auto* handler = control->getAccessibilityHandler())
            EXPECT_TRUE(operable.count(handler->getRole()) == 1) << control->getComponentID();
    }
}

// One row per control: the value the host sets, the text a reader then hears, what the reader
// types, and the value that results.
struct ParameterControl
{
    const char* componentId;
    const char* parameterId;
    float hostValue;      // set by the host
    const char* heard;    // what a reader then says
    const char* typed;    // what a reader then types
    float resultingValue; // the parameter's value after that
};

// Makes gtest print each case by its component ID.
void PrintTo(const ParameterControl& c, std::ostream* os)
{
    *os << c.componentId;
}

class EditorAccessibilityParameters : public EditorAccessibility,
                                      public testing::WithParamInterface<ParameterControl>
{
};

TEST_P(EditorAccessibilityParameters, ValueIsTheParametersTextFollowsItAndSetsIt)
{
    const auto c = GetParam();
    openOnScreen();
    auto& handler = handlerOf(c.componentId);
    auto* parameter = processor->apvts.getParameter(c.parameterId);

    // The title is the parameter's name cut to 64 characters.
    EXPECT_EQ(handler.getTitle(), parameter->getName(64));
    auto* value = handler.getValueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->isReadOnly());

    setFromHost(c.parameterId, c.hostValue);
    tick();
    EXPECT_EQ(value->getCurrentValueAsString(), c.heard);
    // The reader's text begins with the parameter's own text, so anything extra may only follow
    // it.
    EXPECT_TRUE(value->getCurrentValueAsString().startsWith(parameter->getCurrentValueAsText()));

    // Records the gestures that begin and end on the processor while the typed value is set.
    Gestures gestures(*processor);
    value->setValueAsString(c.typed);
    pumpMessages();
    tick();
    // convertFrom0to1 turns the normalised value back into the parameter's range, so typing "+4"
    // on tone yields 4.0.
    EXPECT_FLOAT_EQ(parameter->convertFrom0to1(parameter->getValue()), c.resultingValue);
    // Exactly one begin and one end gesture, for example "+drive -drive".
    EXPECT_EQ(gestures.take(), juce::String("+") + c.parameterId + " -" + c.parameterId);
}

// Typed entries vary: with and without units, an explicit sign, and lower-case "off" and "on". The
// power switch and the bypass button both drive the bypass parameter.
INSTANTIATE_TEST_SUITE_P(
    Controls, EditorAccessibilityParameters,
    testing::Values(ParameterControl{"driveSlider", "drive", 0.62f, "0.620", "0.25", 0.25f},
                    ParameterControl{"toneSlider", "tone", -3.5f, "-3.50", "+4", 4.0f},
                    ParameterControl{"inputKnob", "inputTrim", -3.0f, "-3.0 dB", "2.5 dB", 2.5f},
                    ParameterControl{"outputKnob", "outputTrim", 4.5f, "4.5 dB", "-6", -6.0f},
                    ParameterControl{"mixKnob", "mix", 50.0f, "50.0 %", "25 %", 25.0f},
                    ParameterControl{"highpassKnob", "highpassFreq", 120.0f, "120 Hz", "80 Hz", 80.0f},
                    ParameterControl{"lowpassKnob", "lowpassFreq", 12000.0f, "12000 Hz", "9000", 9000.0f},
                    ParameterControl{"modelTypeSwitch", "overdriveSwitch", 1.0f, "On", "Off", 0.0f},
                    ParameterControl{"zModeSwitch", "zenerSwitch", 1.0f, "On", "Off", 0.0f},
                    ParameterControl{"powerSwitch", "bypass", 1.0f, "On", "off", 0.0f},
                    ParameterControl{"bypassButton", "bypass", 0.0f, "Off", "On", 1.0f},
                    ParameterControl{"autoGainButton", "autoGain", 0.0f, "Off", "on", 1.0f}));

TEST_F(EditorAccessibility, SwitchesAreCheckedWhileWhatTheySwitchIsOn)
{
    openOnScreen();
    // The lever shows the clean family while on; the lamp is lit while bypass is off.
    setFromHost("overdriveSwitch", 1.0f);
    setFromHost("bypass", 0.0f);
    tick();
    ASSERT_FALSE(child<juce::Button>("modelTypeSwitch").getToggleState());
    ASSERT_TRUE(child<juce::Button>("powerSwitch").getToggleState());

    EXPECT_EQ(handlerOf("modelTypeSwitch").getRole(), Role::toggleButton);
    // Checked follows what is switched on, not the button's toggle state: the lever's button is
    // off yet reads as checked, and the lamp's button is on yet reads as unchecked.
    EXPECT_TRUE(handlerOf("modelTypeSwitch").getCurrentState().isChecked());
    EXPECT_FALSE(handlerOf("powerSwitch").getCurrentState().isChecked());
    EXPECT_FALSE(handlerOf("bypassButton").getCurrentState().isChecked());

    // Toggling the lamp through the reader turns bypass on, which leaves both bypass controls
    // reading as checked.
    handlerOf("powerSwitch").getActions().invoke(juce::AccessibilityActionType::toggle);
    pumpMessages();
    EXPECT_EQ(parameter("bypass"), 1.0f);
    EXPECT_TRUE(handlerOf("powerSwitch").getCurrentState().isChecked());
    EXPECT_TRUE(handlerOf("bypassButton").getCurrentState().isChecked());
}

// A reader's increase and decrease add or take the range's interval: the arrow keys' step.
TEST_F(EditorAccessibility, IncreaseAndDecreaseMoveByTheArrowStep)
{
    openOnScreen();
    // Maps each component to its parameter and the interval its range should report.
    const std::map<juce::String, std::pair<const char*, double>> steps{
        {"driveSlider", {"drive", 0.01}},        {"toneSlider", {"tone", 0.2}},
        {"inputKnob", {"inputTrim", 0.2}},       {"mixKnob", {"mix", 1.0}},
        {"highpassKnob", {"highpassFreq", 5.0}}, {"lowpassKnob", {"lowpassFreq", 120.0}}};
    for (const auto& [id, step] : steps)
    {
        auto* value = handlerOf(id).getValueInterface();
        const auto range = value->getRange();
        ASSERT_TRUE(range.isValid()) << id;
        EXPECT_NEAR(range.getInterval(), step.second, 1e-9) << id;

        const auto before = value->getCurrentValue();
        // Clamped to the range, so a value already at the maximum stays put. The step back down
        // then lands one interval lower.
        const auto up =
            juce::jlimit(range.getMinimumValue(), range.getMaximumValue(), before + range.getInterval());
        value->setValue(up);
        // The tolerance is 1 % of the step.
        EXPECT_NEAR(parameter(step.first), up, step.second * 0.01) << id;
        value->setValue(up - range.getInterval());
        EXPECT_NEAR(parameter(step.first), up - range.getInterval(), step.second * 0.01) << id;
    }
}

TEST_F(EditorAccessibility, ButtonsArePressableAndABReadsTheActiveSlot)
{
    openOnScreen();
    for (const auto* id : {"prevButton", "nextButton", "saveButton", "deleteButton", "aButton", "bButton",
                           "aboutButton", "infoButton"})
    {
        auto& handler = handlerOf(id);
        // Every listed button offers a press action and carries help text.
        EXPECT_TRUE(handler.getActions().contains(juce::AccessibilityActionType::press)) << id;
        EXPECT_TRUE(handler.getHelp().isNotEmpty()) << id;
    }
    EXPECT_EQ(handlerOf("saveButton").getHelp(), "SAVE: Save current settings as preset");

    EXPECT_TRUE(handlerOf("aButton").getCurrentState().isChecked());
    EXPECT_FALSE(handlerOf("bButton").getCurrentState().isChecked());
    // Pressing B through the reader switches the processor's comparison to slot B.
    handlerOf("bButton").getActions().invoke(juce::AccessibilityActionType::press);
    pumpMessages();
    EXPECT_FALSE(processor->abCompare.activeIsA);
    EXPECT_TRUE(handlerOf("bButton").getCurrentState().isChecked());
    EXPECT_FALSE(handlerOf("aButton").getCurrentState().isChecked());
}

TEST_F(EditorAccessibility, PresetBoxIsAComboBoxThatReadsThePresetAndOpensItsMenu)
{
    openOnScreen();
    auto& area = child<ModernPresetSelectorWrapper>("presetSelector");
    auto& box = presetBoxHandler();
    EXPECT_EQ(box.getRole(), Role::comboBox);
    // The reader's value is the same text the selector shows.
    EXPECT_EQ(box.getValueInterface()->getCurrentValueAsString(), area.selector.displayText);
    EXPECT_FALSE(box.getCurrentState().isExpanded());

    box.getActions().invoke(juce::AccessibilityActionType::showMenu);
    pumpMessages();
    EXPECT_TRUE(area.selector.isMenuOpen());
    EXPECT_TRUE(box.getCurrentState().isExpanded());
    // Closes the menu so that it does not outlive the test.
    area.selector.hideMenu();
}

TEST_F(EditorAccessibility, MetersReadTheLevelOnceAndTheFooterIsStaticText)
{
    openOnScreen();
    processor->meterLevel = 0.1f; // the bar shows three times the level: 0.3, -10.5 dB
    tick();

    auto& left = handlerOf("leftMeter");
    EXPECT_EQ(left.getRole(), Role::progressBar);
    EXPECT_TRUE(left.getValueInterface()->isReadOnly());
    // Level and peak read the same, since only one level has been set.
    EXPECT_EQ(left.getValueInterface()->getCurrentValueAsString(), "-10.5 dB, peak -10.5 dB");
    EXPECT_EQ(child("rightMeter").getAccessibilityHandler(), nullptr) << "the same level once is enough";

    auto& footer = handlerOf("statusLabel");
    EXPECT_EQ(footer.getRole(), Role::staticText);
    // The footer's title follows the label's text, including after updateTooltip changes it.
    EXPECT_EQ(footer.getTitle(), child<juce::Label>("statusLabel").getText());
    editor->updateTooltip("DRIVE: Controls saturation intensity");
    EXPECT_EQ(footer.getTitle(), "DRIVE: Controls saturation intensity");
}

TEST_F(EditorAccessibility, AboutPanelIsADialogWithItsLinkAndItsCross)
{
    openOnScreen();
    // Opened through the reader's press action rather than a mouse click.
    handlerOf("aboutButton").getActions().invoke(juce::AccessibilityActionType::press);
    pumpMessages();
    auto* panel = findOnTopLevel<AboutDialog>();
    ASSERT_NE(panel, nullptr);
    auto* handler = panel->getAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), Role::dialogWindow);
    EXPECT_EQ(handler->getTitle(), "About VOR38");

    std::map<Role, juce::String> children;
    // Keyed by role, so a later child with the same role replaces an earlier one.
    for (auto* c : handler->getChildren())
        children[c->getRole()] = c->getTitle();
    EXPECT_EQ(children[Role::hyperlink], "Website " + panel->websiteLabel.getText());
    EXPECT_EQ(children[Role::button], "Close");

    panel->closeCross.getAccessibilityHandler()->getActions().invoke(juce::AccessibilityActionType::press);
    // The press hides the panel at once, without running the message loop.
    EXPECT_FALSE(panel->isVisible());
}
} // namespace
