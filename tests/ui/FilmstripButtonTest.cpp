/*
 * Builds FilmstripButton from a two-frame strip whose odd height leaves one spare row in a colour
 * of its own. The tests check that the button takes one frame's size and that it shows only the
 * frame of its toggle state, whatever its hover or press state. They also check that without a
 * picture it stays empty yet still toggles, and that it reports pointer entry and exit through its
 * callbacks.
 */
#include "ui/FilmstripButton.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using uitest::pixel;
using uitest::render;

// Distinct colours tell each frame, and the row no frame includes, apart in the rendered pixels.
const juce::Colour offFrame{0xff102030}, onFrame{0xff405060}, leftOverRow{0xffff00ff};

// The Z-mode switch's layout: 298 x 979, two frames of 489 rows and one row that is never shown.
juce::Image oddHeightStrip()
{
    // 979 rows: 979 / 2 = 489 per frame, so row 978 belongs to neither frame.
    juce::Image strip(juce::Image::ARGB, 298, 979, true);
    juce::Graphics g(strip);
    g.setColour(offFrame);
    g.fillRect(0, 0, 298, 489);
    g.setColour(onFrame);
    g.fillRect(0, 489, 298, 489);
    g.setColour(leftOverRow);
    // Row 978 would show in a frame only if the frames' split or size were off by one.
    g.fillRect(0, 978, 298, 1);
    return strip;
}

TEST(FilmstripButtonStrip, AnOddHeightGivesFramesOfHalfTheHeightRoundedDown)
{
    const FilmstripButton button(oddHeightStrip());
    EXPECT_EQ(button.getWidth(), 298);
    EXPECT_EQ(button.getHeight(), 489);
}

struct StateCase
{
    const char* name;
    bool on;
    juce::Button::ButtonState state;
    juce::Colour expected;
};

class FilmstripButtonFrame : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(FilmstripButtonFrame, ShowsTheFrameOfItsToggleStateOnly)
{
    const auto& c = GetParam();
    FilmstripButton button(oddHeightStrip());
    button.setToggleState(c.on, juce::dontSendNotification);
    button.setState(c.state);

    const auto image = render(button);
    // Both edge columns are checked on every row, so the spare row or the other frame showing
    // anywhere fails the test.
    for (int y = 0; y < image.getHeight(); ++y)
    {
        ASSERT_EQ(pixel(image, 0, y), c.expected) << "row " << y;
        ASSERT_EQ(pixel(image, 297, y), c.expected) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(States, FilmstripButtonFrame,
                         ::testing::Values(StateCase{"Off", false, juce::Button::buttonNormal, offFrame},
                                           StateCase{"OffHovered", false, juce::Button::buttonOver, offFrame},
                                           StateCase{"OffPressed", false, juce::Button::buttonDown, offFrame},
                                           StateCase{"On", true, juce::Button::buttonNormal, onFrame},
                                           StateCase{"OnHovered", true, juce::Button::buttonOver, onFrame},
                                           StateCase{"OnPressed", true, juce::Button::buttonDown, onFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilmstripButtonStrip, TogglingShowsTheOtherFrameAtOnce)
{
    FilmstripButton button(oddHeightStrip());
    EXPECT_EQ(pixel(render(button), 10, 10), offFrame);
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(pixel(render(button), 10, 10), onFrame);
}

TEST(FilmstripButtonStrip, WithoutAPictureHasNoSizeDrawsNothingAndStillToggles)
{
    FilmstripButton button{juce::Image()};
    EXPECT_TRUE(button.getBounds().isEmpty());

    button.setSize(30, 30);
    button.setToggleState(true, juce::dontSendNotification);
    const auto image = render(button);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(pixel(image, x, y).getAlpha(), 0);

    // The click toggles the state from on back to off.
    button.triggerClick();
    // The click's toggle is delivered through the message loop, so the loop is run before the
    // state is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(button.getToggleState());
}

TEST(FilmstripButtonHover, ReportsEntryAndExit)
{
    FilmstripButton button(oddHeightStrip());
    int entered = 0, exited = 0;
    button.onMouseEnter = [&] { ++entered; };
    button.onMouseExit = [&] { ++exited; };

    const juce::Point<float> inside{5.0f, 5.0f};
    // Calling the handlers directly gives exactly one entry and one exit, with no real pointer
    // involved.
    button.mouseEnter(uitest::mouseEvent(button, inside, {}, 0, inside));
    button.mouseExit(uitest::mouseEvent(button, inside, {}, 0, inside));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
}
} // namespace
