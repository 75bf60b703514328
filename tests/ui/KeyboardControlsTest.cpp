// The keyboard side of the controls: how far a knob's keys move it, what they leave to the host, the
// drag notifications around each change, and the focus ring that shows where the keys go.
#include "ui/AccessibleButton.h"
#include "ui/AccessibleKnob.h"
#include "ui/FocusRing.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// One knob range with the deltas expected from its keys, already worked out by the rule above: for
// 20..500 by 1, 1 % of 480 is 4.8, rounded to 5 intervals, and 0.1 % is 0.48, raised to the
// one-interval minimum.
struct KnobRange
{
    double minimum, maximum, interval;
    double step, fineStep, largeStep;
};

// GoogleTest uses this to print a parameter in failure output, showing only the range and not the
// expected steps.
void PrintTo(const KnobRange& r, std::ostream* os)
{
    *os << r.minimum << ".." << r.maximum << " by " << r.interval;
}

class AccessibleKnobKeyboardSteps : public testing::TestWithParam<KnobRange>
{
};

// A step is 1 % of the range, a fine step 0.1 %, a large step 10 %, in whole intervals, at least one.
TEST_P(AccessibleKnobKeyboardSteps, ArrowShiftArrowAndPageKeysMoveByTheirShareOfTheRange)
{
    const auto r = GetParam();
    AccessibleKnob knob;
    knob.setRange(r.minimum, r.maximum, r.interval);
    // The interval multiple nearest the midpoint, so no press in the loop reaches either end:
    // -10..10 by 0.1 gives -10 + 0.1 * round(100) = 0, and 20..500 by 1 gives 260.
    const auto middle = r.minimum + r.interval * std::round((r.maximum - r.minimum) / 2.0 / r.interval);

    struct Press
    {
        int code;
        juce::ModifierKeys mods;
        double change;
    };
    // Up and Shift+Up raise the value, Left and Page Down lower it, and each press carries its
    // signed expected change.
    for (const auto press :
         {Press{juce::KeyPress::upKey, {}, r.step}, Press{juce::KeyPress::leftKey, {}, -r.step},
          Press{juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, r.fineStep},
          Press{juce::KeyPress::pageDownKey, {}, -r.largeStep}})
    {
        // The value is reset without notifications before every press, so each change is measured
        // from the middle rather than added to the one before.
        knob.setValue(middle, juce::dontSendNotification);
        EXPECT_TRUE(knob.keyPressed(juce::KeyPress(press.code, press.mods, 0)));
        // A millionth of an interval absorbs floating-point rounding but not a missed or extra
        // interval; the key code labels any failure.
        EXPECT_NEAR(knob.getValue() - middle, press.change, r.interval * 1e-6) << press.code;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, AccessibleKnobKeyboardSteps,
                         testing::Values(KnobRange{0.0, 1.0, 0.001, 0.01, 0.001, 0.1},
                                         KnobRange{-10.0, 10.0, 0.1, 0.2, 0.1, 2.0},
                                         KnobRange{20.0, 500.0, 1.0, 5.0, 1.0, 48.0},
                                         KnobRange{8000.0, 20000.0, 1.0, 120.0, 12.0, 1200.0}));

// End and Home jump to the ends with a drag start and end around each change; Delete and Backspace
// go to the double-click value only once one is set; other keys and modifier combinations are
// returned to the host.
TEST(AccessibleKnobKeyboard, EndsDefaultAndGesturesAndOtherKeysPassOn)
{
    AccessibleKnob knob;
    knob.setRange(0.0, 100.0, 0.1);
    knob.setValue(40.0, juce::dontSendNotification);
    juce::StringArray events;
    knob.onDragStart = [&] { events.add("start"); };
    knob.onValueChange = [&] { events.add(juce::String(knob.getValue(), 1)); };
    knob.onDragEnd = [&] { events.add("end"); };

    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::endKey)));
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::endKey))) << "at the end: used, unchanged";
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::homeKey)));
    // There is only one start, 100.0, end group, so the second End press, already at the maximum,
    // sent no notifications.
    EXPECT_EQ(events.joinIntoString(" "), "start 100.0 end start 0.0 end");

    events.clear();
    EXPECT_FALSE(knob.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey))) << "no default to go back to";
    knob.setDoubleClickReturnValue(true, 75.0);
    // Backspace resets like Delete once a return value exists, moving the knob from 0.0 to 75.
    EXPECT_TRUE(knob.keyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_EQ(knob.getValue(), 75.0);

    // Space, a letter, Ctrl or Alt with an arrow, and Shift with Home are all returned unhandled,
    // and the check after the loop shows that none of them moved the knob.
    for (const auto& passed : {juce::KeyPress(juce::KeyPress::spaceKey), juce::KeyPress('A'),
                               juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0),
                               juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0),
                               juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0)})
        EXPECT_FALSE(knob.keyPressed(passed)) << passed.getTextDescription();
    EXPECT_EQ(knob.getValue(), 75.0);
}

TEST(AccessibleButtonKeyboard, SpaceAndReturnPressModifiedKeysPassOn)
{
    AccessibleButton<juce::TextButton> button;
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    EXPECT_TRUE(button.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_TRUE(button.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_FALSE(
        button.keyPressed(juce::KeyPress(juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE(button.keyPressed(juce::KeyPress('x')));
    // Clicks are counted only after the message loop has run for 50 ms, so clicks that pass
    // through the message queue are included.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(clicks, 2);
}

// A window with a plain button, a button drawn at twice its size, a text field, and a panel with a
// ring of its own; keys go through the window's peer as the system delivers them.
class FocusRingKeyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!uitest::hasDisplay())
            GTEST_SKIP() << "needs an X display";
        juce::Desktop::setMousePosition({1900, 1060});
        window.setBounds(100, 100, 400, 300);
        plain.setBounds(10, 10, 50, 20);
        scaled.setBounds(100, 10, 50, 20);
        // Scaling about the parent's origin doubles both position and size, so bounds of
        // 100,10,50,20 appear in the window as 200,20,100,40.
        scaled.setTransform(juce::AffineTransform::scale(2.0f));
        field.setBounds(10, 100, 100, 24);
        panel.setBounds(200, 150, 150, 100);
        inner.setBounds(10, 10, 60, 20);
        for (auto* c : std::initializer_list<juce::Component*>{&plain, &scaled, &field, &panel})
            window.addAndMakeVisible(c);
        panel.addAndMakeVisible(inner);
        window.addToDesktop(0);
        window.setVisible(true);
    }

    void focus(juce::Component& c)
    {
        c.grabKeyboardFocus();
        // The message loop runs after the focus change so that anything the change posted is
        // handled before the test checks the rings.
        pump();
    }

    void typeKey(int code)
    {
        // The key is sent through the window's peer and not to the control, so it arrives the way
        // system input would.
        window.getPeer()->handleKeyPress(juce::KeyPress(code));
        pump();
    }

    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil(40); }

    juce::Component window, panel;
    AccessibleButton<juce::TextButton> plain{"plain"}, scaled{"scaled"}, inner{"inner"};
    juce::TextEditor field;
    // Going by the expected outlines, the second number is the margin around the control: 3 at
    // unit scale and 6 around the twice-sized button.
    FocusRing ring{window, {2.0f, 3.0f, 4.0f}};
    FocusRing panelRing{panel, {1.0f, 2.0f, 2.0f}};
};

TEST_F(FocusRingKeyboard, ShowsOnlyAfterAKeyAroundTheFocusedControlAtItsScale)
{
    focus(plain);
    EXPECT_FALSE(ring.isVisible()) << "focus alone, without a key, shows nothing";

    typeKey('x');
    EXPECT_TRUE(ring.isVisible());
    EXPECT_EQ(ring.outlinedControl(), &plain);
    // 10,10,50,20 grown by 3 is 7,7,56,26, so the pixel checked next, at 35,7, lies on its top
    // edge above the button's centre.
    EXPECT_EQ(ring.outline(), juce::Rectangle<float>(10.0f, 10.0f, 50.0f, 20.0f).expanded(3.0f));
    const auto image = window.createComponentSnapshot(window.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(35, 7), juce::Colour(0xffff9944)) << "the accent line on the top edge";

    focus(scaled);
    EXPECT_EQ(ring.outline(), juce::Rectangle<float>(200.0f, 20.0f, 100.0f, 40.0f).expanded(6.0f));
    // The ring is constructed before SetUp adds the controls, yet it must end up last among the
    // window's children.
    EXPECT_TRUE(window.getChildren().getLast() == &ring) << "drawn over every other child";
}

TEST_F(FocusRingKeyboard, AMousePressHidesItTheNextKeyBringsItBack)
{
    focus(plain);
    typeKey('x');
    ASSERT_TRUE(ring.isVisible());

    const auto now = juce::Time::currentTimeMillis();
    // A press and a release 10 ms apart at 380,280, inside the window but clear of every control.
    window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {380.0f, 280.0f},
                                       juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, now);
    window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {380.0f, 280.0f}, {},
                                       1.0f, 0.0f, now + 10);
    pump();
    EXPECT_FALSE(ring.isVisible());
    EXPECT_FALSE(ring.keyboardInUse());

    typeKey(juce::KeyPress::tabKey);
    EXPECT_TRUE(ring.isVisible());
}

TEST_F(FocusRingKeyboard, TextFieldsShowTheirOwnFocusAndAPanelWithARingOutlinesItsControls)
{
    focus(plain);
    typeKey('x');
    focus(field);
    // Once the text field has focus, the window's ring outlines nothing, even though a key was
    // typed earlier.
    EXPECT_EQ(ring.outlinedControl(), nullptr);
    EXPECT_FALSE(ring.isVisible());

    focus(inner);
    typeKey('x');
    EXPECT_EQ(ring.outlinedControl(), nullptr) << "the panel's own ring draws it";
    EXPECT_EQ(panelRing.outlinedControl(), &inner);
    // The panel's ring works in panel coordinates: inner's 10,10,60,20 grown by its margin of 2.
    EXPECT_EQ(panelRing.outline(), juce::Rectangle<float>(10.0f, 10.0f, 60.0f, 20.0f).expanded(2.0f));
}
} // namespace
