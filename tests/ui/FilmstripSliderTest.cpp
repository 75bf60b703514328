/*
 * Tests FilmstripSlider with a strip of numbered frames whose index can be read back from a pixel.
 * Some tests render the knob at chosen values to check which frame it shows. Others call its mouse
 * handlers directly inside a parent component, to check drags, resets to the default by alt-click
 * or double-click, and the value bubble it adds to that parent and later removes. The mouse
 * fixture skips without a display.
 */
#include "ui/FilmstripSlider.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using uitest::frameNumber;
using uitest::numberedStrip;
using uitest::pixel;
using uitest::render;

// A 128-frame strip, so the frame index runs 0..127.
constexpr int frames = 128, frameWidth = 6, frameHeight = 5;

struct FrameCase
{
    const char* name;
    double minimum, maximum, skew, value;
    int expectedFrame;
};

class FilmstripSliderFrame : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(FilmstripSliderFrame, PaintsTheFrameOfTheLinearPositionInTheRange)
{
    const auto& c = GetParam();
    FilmstripSlider knob(numberedStrip(frames, frameWidth, frameHeight), frames);
    knob.setRange(c.minimum, c.maximum);
    knob.setSkewFactor(c.skew);
    knob.setValue(c.value, juce::dontSendNotification);

    const auto image = render(knob);
    EXPECT_EQ(frameNumber(pixel(image, 0, 0)), c.expectedFrame);
    // Two opposite corners come from the same frame, so the whole frame is drawn, not a slice
    // spanning two frames.
    EXPECT_EQ(frameNumber(pixel(image, frameWidth - 1, frameHeight - 1)), c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FilmstripSliderFrame,
    ::testing::Values(FrameCase{"DriveAtMinimum", 0.0, 1.0, 1.0, 0.0, 0},
                      FrameCase{"DriveAtMaximum", 0.0, 1.0, 1.0, 1.0, 127},
                      // 127 x 0.5 = 63.5 truncates to 63.
                      FrameCase{"DriveInTheMiddle", 0.0, 1.0, 1.0, 0.5, 63},
                      FrameCase{"DriveJustShortOfTheSecondFrame", 0.0, 1.0, 1.0, 0.0078, 0},
                      FrameCase{"ToneAtMinimum", -10.0, 10.0, 1.0, -10.0, 0},
                      FrameCase{"ToneFlat", -10.0, 10.0, 1.0, 0.0, 63},
                      FrameCase{"ToneAtMaximum", -10.0, 10.0, 1.0, 10.0, 127},
                      // The frames are equally spaced in value: a skew does not move them.
                      FrameCase{"SkewedRangeInTheMiddle", 0.0, 1.0, 0.3, 0.5, 63}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilmstripSliderStrip, SizesItselfToOneFrame)
{
    const FilmstripSlider knob(numberedStrip(frames, frameWidth, frameHeight), frames);
    EXPECT_EQ(knob.getWidth(), frameWidth);
    EXPECT_EQ(knob.getHeight(), frameHeight);
}

TEST(FilmstripSliderStrip, WithoutAPictureHasNoSizeAndDrawsNothing)
{
    FilmstripSlider knob(juce::Image(), frames);
    EXPECT_TRUE(knob.getBounds().isEmpty());

    knob.setSize(20, 20);
    // Even at the maximum, which would pick the last frame, nothing is drawn.
    knob.setValue(knob.getMaximum());
    const auto image = render(knob);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(pixel(image, x, y).getAlpha(), 0) << x << "," << y;
}

TEST(FilmstripSliderText, UsesTheFormatterWhenOneIsSet)
{
    FilmstripSlider knob(juce::Image(), frames);
    knob.setRange(-10.0, 10.0, 0.01);
    // The framework's own text for the same value, kept to compare after the formatter is cleared.
    const auto framework = knob.getTextFromValue(-3.25);

    knob.textFormatter = [](double v) { return juce::String(v, 1); };
    EXPECT_EQ(knob.getTextFromValue(-3.25), "-3.2");

    // Clearing the formatter falls back to the framework's text.
    knob.textFormatter = nullptr;
    EXPECT_EQ(knob.getTextFromValue(-3.25), framework);
}

// Counts the drags the framework reports to the knob's listeners.
struct DragCounter : juce::Slider::Listener
{
    int started = 0;
    void sliderValueChanged(juce::Slider*) override {}
    // Only drag starts are counted, so a reset press that starts no drag leaves the count
    // unchanged.
    void sliderDragStarted(juce::Slider*) override { ++started; }
};

// A drive knob (0..1, default 0.1, 1000 units for the full range) inside a window-like parent.
class FilmstripSliderMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bubble's fade-out measures the screen it is on, so these tests need an X display.
        if (!uitest::hasDisplay())
            GTEST_SKIP() << "needs an X display (tools/run-tests.sh starts one)";

        window.setSize(600, 600);
        // The knob sits inside the parent so the bubble has somewhere to be placed beside it.
        knob->setTopLeftPosition(200, 200);
        window.addAndMakeVisible(*knob);
        knob->setRange(0.0, 1.0, 0.001);
        knob->setValue(0.2, juce::dontSendNotification);
        knob->setDoubleClickReturnValue(true, 0.1);
        // 1000 units for the full 0..1 range: dragging 300 units up from 0.2 gives 0.5.
        knob->setMouseDragSensitivity(1000);
        knob->addListener(&drags);
    }

    void TearDown() override
    {
        // The last test destroys the knob itself, so it may be null here.
        if (knob != nullptr)
            knob->removeListener(&drags);
    }

    void press(juce::ModifierKeys mods, int clicks)
    {
        // Every press includes the left button, on top of any modifiers the test asks for.
        knob->mouseDown(uitest::mouseEvent(
            *knob, centre, mods.withFlags(juce::ModifierKeys::leftButtonModifier), clicks, centre));
    }

    void dragUp(float units)
    {
        const auto to = centre.translated(0.0f, -units);
        // The event's press point stays at the centre, so the drag distance is measured from
        // there.
        knob->mouseDrag(uitest::mouseEvent(*knob, to, juce::ModifierKeys::leftButtonModifier, 1, centre));
    }

    void release(int clicks = 1) { knob->mouseUp(uitest::mouseEvent(*knob, centre, {}, clicks, centre)); }

    // The value bubble, if the knob has put it into the window.
    ValuePopup* popup() const
    {
        for (auto* child : window.getChildren())
            if (auto* bubble = dynamic_cast<ValuePopup*>(child))
                return bubble;
        return nullptr;
    }

    bool popupVisible() const { return popup() != nullptr && popup()->isVisible(); }

    static void runMessageLoop(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    juce::Component window;
    // Frames of 40 x 30, so the centre below is (20, 15).
    std::unique_ptr<FilmstripSlider> knob =
        std::make_unique<FilmstripSlider>(numberedStrip(frames, 40, 30), frames);
    DragCounter drags;
    const juce::Point<float> centre{20.0f, 15.0f};
};

TEST_F(FilmstripSliderMouse, APlainPressDragsAndShowsTheValueBubbleOverTheKnob)
{
    press({}, 1);
    EXPECT_EQ(drags.started, 1);
    ASSERT_TRUE(popupVisible());
    // Centred above or below the knob, never beside it.
    const auto bubble = popup()->getBounds().getCentre();
    EXPECT_EQ(bubble.x, knob->getBounds().getCentreX());
    EXPECT_TRUE(bubble.y < knob->getY() || bubble.y > knob->getBottom()) << bubble.toString();

    dragUp(300.0f);
    // 0.2 + 300 / 1000 = 0.5.
    EXPECT_NEAR(knob->getValue(), 0.5, 1.0e-9);
    release();
    // After the release the bubble may still be a child but is no longer visible.
    EXPECT_FALSE(popupVisible());
}

struct ResetCase
{
    const char* name;
    bool alt;
    int clicks;
};

class FilmstripSliderReset : public FilmstripSliderMouse, public ::testing::WithParamInterface<ResetCase>
{
};

TEST_P(FilmstripSliderReset, ReturnsToTheDefaultWithoutADragOrABubble)
{
    const auto& c = GetParam();
    // An earlier ordinary drag leaves the framework's drag state behind; the reset press must not use it.
    press({}, 1);
    dragUp(100.0f);
    release();
    // Lets the message loop run after the first drag before the reset press.
    runMessageLoop(300);
    const auto dragsBefore = drags.started;

    press(c.alt ? juce::ModifierKeys::altModifier : 0, c.clicks);
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.1);
    // A reset starts no drag.
    EXPECT_EQ(drags.started, dragsBefore);
    EXPECT_FALSE(popupVisible());

    // A drag after a reset press must not move the value; 250 units would otherwise add 0.25.
    dragUp(250.0f);
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.1);
    release(c.clicks);
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Presses, FilmstripSliderReset,
                         ::testing::Values(ResetCase{"AltClick", true, 1},
                                           ResetCase{"SecondPressOfADoubleClick", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilmstripSliderMouse, TheFirstPressOfADoubleClickDragsAsUsual)
{
    press({}, 1);
    EXPECT_EQ(drags.started, 1);
    EXPECT_TRUE(popupVisible());
    release();

    // The second press of a double-click resets the value without starting a second drag.
    press({}, 2);
    EXPECT_EQ(drags.started, 1);
    EXPECT_DOUBLE_EQ(knob->getValue(), 0.1);
}

TEST_F(FilmstripSliderMouse, WithHelpTextsOffAPressShowsNoBubbleButStillDrags)
{
    knob->showValuePopup = false;
    press({}, 1);
    EXPECT_EQ(popup(), nullptr);
    dragUp(300.0f);
    EXPECT_NEAR(knob->getValue(), 0.5, 1.0e-9);
    release();
}

TEST_F(FilmstripSliderMouse, TheBubbleLeavesTheWindowShortlyAfterTheRelease)
{
    press({}, 1);
    release();
    // The bubble stays a child of the window right after the release and is gone once the message
    // loop has run for 400 ms.
    EXPECT_NE(popup(), nullptr);
    runMessageLoop(400);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(FilmstripSliderMouse, AKnobDestroyedBeforeTheBubbleIsRemovedIsLeftAlone)
{
    press({}, 1);
    release();
    knob->removeListener(&drags);
    knob.reset();
    // Destroying the knob takes its bubble out of the window at once.
    EXPECT_EQ(popup(), nullptr);
    runMessageLoop(400);
    // Running the loop afterwards leaves the window empty, with neither knob nor bubble left.
    EXPECT_EQ(window.getNumChildComponents(), 0);
}
} // namespace
