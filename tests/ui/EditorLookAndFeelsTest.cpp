/*
 * Checks the editor's button look-and-feels by rendering buttons off-screen and reading pixels.
 * The large body takes one of three fixed colours whatever colours the button carries. A drop
 * shadow shows only while not pressed. Hovering lifts the body only under a real pointer, so that
 * test needs a display. Each caption font has a fixed height. The auto-gain toggle is an unfilled
 * white outline whose alpha follows its state.
 */
#include "ui/EditorLookAndFeels.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using uitest::pixel;
using uitest::render;

// The body's three fixed colours.
const juce::Colour resting{0xff2a2a2a}, hovered{0xff454545}, pressed{0xff232323};

// A preset-sized text button (120 x 160 units) without a caption, so the body can be read anywhere.
struct StyledButton
{
    explicit StyledButton(juce::LookAndFeel& lookAndFeel)
    {
        button.setLookAndFeel(&lookAndFeel);
        button.setSize(120, 160);
        // The editor's colours must not reach the body.
        button.setColour(juce::TextButton::buttonColourId, juce::Colours::red);
        button.setColour(juce::TextButton::buttonOnColourId, juce::Colours::green);
    }
    // The look-and-feel in each test is declared before this wrapper and so outlives it. Clearing
    // it here leaves the button with no pointer to it when it goes.
    ~StyledButton() { button.setLookAndFeel(nullptr); }

    juce::TextButton button;
};

juce::Colour bodyColour(juce::Component& c)
{
    // The centre of the 120 x 160 button, away from outline and shadow.
    return pixel(render(c), 60, 80);
}

// Alpha summed over the bottom-left 4 x 4 pixels: the rounded body's corner plus, when drawn, the drop
// shadow that shows below it (the shadow is the body shifted 2 units down).
int cornerAlpha(juce::Component& c)
{
    const auto image = render(c);
    int sum = 0;
    // Rows 156 to 159 for the 160-unit button; the most the sum can reach is 16 x 255 = 4080.
    for (int y = c.getHeight() - 4; y < c.getHeight(); ++y)
        for (int x = 0; x < 4; ++x)
            sum += pixel(image, x, y).getAlpha();
    return sum;
}

struct BodyCase
{
    const char* name;
    bool toggledOn;
    juce::Button::ButtonState state;
    juce::Colour expected;
};

class LargeButtonBody : public ::testing::TestWithParam<BodyCase>
{
};

TEST_P(LargeButtonBody, IgnoresTheButtonColoursAndTheHighlightFlag)
{
    const auto& c = GetParam();
    LargeButtonLookAndFeel lookAndFeel;
    StyledButton styled(lookAndFeel);
    styled.button.setToggleState(c.toggledOn, juce::dontSendNotification);
    // buttonOver only raises the highlight flag; the body follows the real pointer (none here).
    styled.button.setState(c.state);
    EXPECT_EQ(bodyColour(styled.button), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, LargeButtonBody,
    ::testing::Values(BodyCase{"Resting", false, juce::Button::buttonNormal, resting},
                      BodyCase{"ToggledOnKeepsTheSameBody", true, juce::Button::buttonNormal, resting},
                      BodyCase{"HighlightFlagWithoutThePointer", false, juce::Button::buttonOver, resting},
                      BodyCase{"Pressed", false, juce::Button::buttonDown, pressed},
                      BodyCase{"PressedWhileToggledOn", true, juce::Button::buttonDown, pressed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LargeButtonShadow, DropsAShadowOnlyWhileNotPressed)
{
    LargeButtonLookAndFeel lookAndFeel;
    StyledButton styled(lookAndFeel);
    const auto resting = cornerAlpha(styled.button);
    // Only the state changes between the two readings.
    styled.button.setState(juce::Button::buttonDown);
    const auto pressedDown = cornerAlpha(styled.button);
    // The body and outline cover the same pixels in both states; only the shadow adds alpha.
    EXPECT_GT(resting, pressedDown + 20);
}

TEST(LargeButtonHover, LiftsTheBodyWhileThePointerIsOverTheButton)
{
    if (!uitest::hasDisplay())
        GTEST_SKIP() << "needs an X display for a real pointer";

    LargeButtonLookAndFeel lookAndFeel;
    StyledButton styled(lookAndFeel);
    juce::Component window;
    window.setBounds(100, 100, 300, 300);
    // The button covers window points 50..170 across and 50..210 down, so (110, 130) is inside it
    // and (5, 5) is outside.
    styled.button.setTopLeftPosition(50, 50);
    window.addAndMakeVisible(styled.button);
    window.addToDesktop(0);
    window.setVisible(true);

    auto* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    auto moveTo = [&](juce::Point<int> local)
    {
        // The real pointer is moved as well as the event sent, since the body follows where the
        // pointer really is.
        juce::Desktop::setMousePosition(window.localPointToGlobal(local));
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), {},
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };

    moveTo({110, 130});
    // Lets the framework deliver the hover change before the body is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(styled.button.isMouseOver(false));
    EXPECT_EQ(bodyColour(styled.button), hovered);

    moveTo({5, 5});
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(bodyColour(styled.button), resting);
    window.removeFromDesktop();
}

struct FontCase
{
    const char* name;
    // A factory, since each case needs its own look-and-feel object.
    std::function<std::unique_ptr<LargeButtonLookAndFeel>()> make;
    float height;
};

class ButtonCaption : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(ButtonCaption, HasAFixedPlainHeightWhateverTheButtonSize)
{
    const auto lookAndFeel = GetParam().make();
    juce::TextButton button;
    // Heights from tiny to very large, to show the caption does not scale with the button.
    for (const auto buttonHeight : {10, 160, 1000})
    {
        const auto font = lookAndFeel->getTextButtonFont(button, buttonHeight);
        EXPECT_FLOAT_EQ(font.getHeight(), GetParam().height);
        EXPECT_FALSE(font.isBold());
    }
}

INSTANTIATE_TEST_SUITE_P(
    LookAndFeels, ButtonCaption,
    ::testing::Values(FontCase{"Large", [] { return std::make_unique<LargeButtonLookAndFeel>(); }, 50.0f},
                      FontCase{"PresetNavigation",
                               [] { return std::make_unique<PresetNavButtonLookAndFeel>(); }, 65.0f},
                      FontCase{"ABCompare", [] { return std::make_unique<ABButtonLookAndFeel>(); }, 84.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresetNavigationBody, IsTheLargeButtonBody)
{
    PresetNavButtonLookAndFeel lookAndFeel;
    StyledButton styled(lookAndFeel);
    EXPECT_EQ(bodyColour(styled.button), resting);
    styled.button.setState(juce::Button::buttonDown);
    EXPECT_EQ(bodyColour(styled.button), pressed);
}

struct AutoGainCase
{
    const char* name;
    bool on;
    juce::Button::ButtonState state;
    juce::uint8 alpha;
};

class AutoGainToggle : public ::testing::TestWithParam<AutoGainCase>
{
};

TEST_P(AutoGainToggle, OutlinesInWhiteWhenOnAndDimmedWhenOff)
{
    const auto& c = GetParam();
    AutoGainButtonLookAndFeel lookAndFeel;
    juce::ToggleButton button("AG");
    button.setLookAndFeel(&lookAndFeel);
    button.setSize(137, 115);
    button.setToggleState(c.on, juce::dontSendNotification);
    button.setState(c.state);
    const auto image = render(button);
    button.setLookAndFeel(nullptr);

    // The 4-unit outline runs along the inside of the bounds.
    for (const auto& p : {juce::Point<int>{1, 57}, {135, 57}, {68, 1}, {68, 113}})
        EXPECT_EQ(pixel(image, p.x, p.y), juce::Colours::white.withAlpha(c.alpha)) << p.toString();
    EXPECT_EQ(pixel(image, 10, 10).getAlpha(), 0) << "the box is not filled";

    // The caption is drawn in the same colour: its brightest pixel has the outline's alpha.
    juce::uint8 brightest = 0;
    // The scan stays inside the outline, so only the caption can supply the brightest alpha.
    for (int y = 20; y < 95; ++y)
        for (int x = 10; x < 127; ++x)
            brightest = juce::jmax(brightest, pixel(image, x, y).getAlpha());
    // Off is 0x66 whatever the state, so hovering does not brighten it.
    EXPECT_EQ(brightest, c.alpha);
}

INSTANTIATE_TEST_SUITE_P(States, AutoGainToggle,
                         ::testing::Values(AutoGainCase{"On", true, juce::Button::buttonNormal, 0xff},
                                           AutoGainCase{"OnPressed", true, juce::Button::buttonDown, 0xff},
                                           AutoGainCase{"Off", false, juce::Button::buttonNormal, 0x66},
                                           AutoGainCase{"OffHovered", false, juce::Button::buttonOver, 0x66}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
