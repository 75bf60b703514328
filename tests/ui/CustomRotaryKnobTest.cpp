/*
 * Renders CustomRotaryKnob off-screen and reads the alpha of its white drawing at chosen points of
 * its travel, to check three things. Each arc style covers the right part of the track, only the
 * centre-zero style draws a centre tick, and the hover and drag states brighten the drawing.
 * alphaAt turns a travel fraction and a radius into a pixel, and lit separates the value arc from
 * the dim track behind it.
 */
#include "ui/CustomRotaryKnob.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using uitest::pixel;
using uitest::render;

// The editor's small knobs are 240 units square: radius 120, track 14.4 wide, arc radius 112.8.
constexpr int size = 240;
// The travel runs from 1.2 pi to 2.8 pi, 1.6 pi in all, so fraction 0.5 sits at 2 pi, straight up.
constexpr float radius = 120.0f, track = 0.12f * radius, arcRadius = radius - track * 0.5f;
constexpr float start = 1.2f * juce::MathConstants<float>::pi, end = 2.8f * juce::MathConstants<float>::pi;

// Alpha of white painted at a fraction of the travel (0 start, 1 end) and a distance from the centre.
int alphaAt(const juce::Image& image, float travelFraction, float distance)
{
    const auto angle = start + travelFraction * (end - start);
    // JUCE measures the angle clockwise from twelve o'clock, so fraction 0.5 reads the pixel above
    // the centre at (120, 120 - distance).
    const auto p = juce::Point<float>(radius, radius).getPointOnCircumference(distance, angle);
    return pixel(image, (int)p.x, (int)p.y).getAlpha();
}

// Idle levels: track 20, value arc 0.4 x 255 = 102 over the track, centre tick 0.12 x 255 over it.
bool lit(int alpha)
{
    // The threshold of 80 lies between the track's 20 and the idle arc's 114, so only the value
    // arc counts as lit.
    return alpha > 80;
}

struct ArcCase
{
    const char* name;
    // Style 0 runs the arc from the start up to the value, style 1 from the value to the end, and
    // style 2 from the centre of the travel to the value.
    int style;
    double minimum, maximum, value;
    // Where the pointer must be, as a fraction of the travel.
    float pointerFraction;
    std::vector<float> litFractions, darkFractions;
};

class CustomRotaryKnobArc : public ::testing::TestWithParam<ArcCase>
{
};

TEST_P(CustomRotaryKnobArc, DrawsTheValueArcAndPointerOfItsStyle)
{
    const auto& c = GetParam();
    CustomRotaryKnob knob;
    knob.setSize(size, size);
    knob.setRange(c.minimum, c.maximum);
    knob.setValue(c.value, juce::dontSendNotification);
    // Set after the value so the render uses it.
    knob.arcStyle = c.style;
    const auto image = render(knob);

    for (const auto f : c.litFractions)
        EXPECT_TRUE(lit(alphaAt(image, f, arcRadius))) << "arc should cover travel fraction " << f;
    for (const auto f : c.darkFractions)
        EXPECT_FALSE(lit(alphaAt(image, f, arcRadius))) << "arc should not cover travel fraction " << f;

    // The pointer bar starts at the track's inner edge and reaches 0.35 of the arc radius inwards.
    EXPECT_TRUE(lit(alphaAt(image, c.pointerFraction, arcRadius - track * 0.5f - 0.17f * arcRadius)));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CustomRotaryKnobArc,
    ::testing::Values(
        ArcCase{"MixHalfWay", 0, 0.0, 100.0, 50.0, 0.5f, {0.05f, 0.3f, 0.45f}, {0.55f, 0.8f, 0.95f}},
        ArcCase{
            "HighPassAtMinimumHasNoArc", 0, 20.0, 500.0, 20.0, 0.0f, {}, {0.0f, 0.05f, 0.5f, 0.95f, 1.0f}},
        ArcCase{"LowPassAtMaximumHasNoArc",
                1,
                8000.0,
                20000.0,
                20000.0,
                1.0f,
                {},
                {0.0f, 0.05f, 0.5f, 0.95f, 1.0f}},
        ArcCase{
            "LowPassAtMinimumCoversTheTravel", 1, 8000.0, 20000.0, 8000.0, 0.0f, {0.05f, 0.5f, 0.95f}, {}},
        ArcCase{"LowPassHalfWayShowsTheUpperHalf",
                1,
                8000.0,
                20000.0,
                14000.0,
                0.5f,
                {0.55f, 0.95f},
                {0.05f, 0.45f}},
        ArcCase{"TrimAtZeroHasNoArc", 2, -10.0, 10.0, 0.0, 0.5f, {}, {0.05f, 0.3f, 0.5f, 0.7f, 0.95f}},
        ArcCase{"TrimAtMinimumRunsFromStartToCentre",
                2,
                -10.0,
                10.0,
                -10.0,
                0.0f,
                {0.05f, 0.25f, 0.45f},
                {0.55f, 0.95f}},
        ArcCase{"TrimHalfUpRunsFromCentre", 2, -10.0, 10.0, 5.0, 0.75f, {0.55f, 0.7f}, {0.45f, 0.8f, 0.95f}},
        ArcCase{"TrimHalfDownRunsToCentre", 2, -10.0, 10.0, -5.0, 0.25f, {0.3f, 0.45f}, {0.2f, 0.55f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TickCase
{
    const char* name;
    int style;
    // Each case's value is chosen so that no value arc covers the tick's spot: the minimum for
    // style 0, the maximum for style 1 and zero for style 2.
    double value; // one without a value arc
    int expectedAlpha;
};

class CustomRotaryKnobCentreTick : public ::testing::TestWithParam<TickCase>
{
};

TEST_P(CustomRotaryKnobCentreTick, IsDrawnOnlyForTheCentreZeroStyle)
{
    const auto& c = GetParam();
    CustomRotaryKnob knob;
    knob.setSize(size, size);
    knob.setRange(-10.0, 10.0);
    knob.setValue(c.value, juce::dontSendNotification);
    knob.arcStyle = c.style;
    // Just inside the arc radius, where the tick (0.3 track either side of it) lies over the track.
    EXPECT_NEAR(alphaAt(render(knob), 0.5f, arcRadius - 0.2f * track), c.expectedAlpha, 4);
}

// Track alone: 20. Tick at 0.3 x 0.4 over the track: 31 + 20 x (1 - 0.12) = 49.
INSTANTIATE_TEST_SUITE_P(Styles, CustomRotaryKnobCentreTick,
                         ::testing::Values(TickCase{"FromStart", 0, -10.0, 20},
                                           TickCase{"ToEnd", 1, 10.0, 20},
                                           TickCase{"CentreZero", 2, 0.0, 49}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomRotaryKnobLevels, BrightWhileHoveredOrDragged)
{
    CustomRotaryKnob knob;
    knob.setSize(size, size);
    knob.setRange(0.0, 100.0);
    knob.setValue(100.0, juce::dontSendNotification);
    const juce::Point<float> inside{120.0f, 120.0f};
    auto event = [&]
    { return uitest::mouseEvent(knob, inside, juce::ModifierKeys::leftButtonModifier, 1, inside); };
    // With the value at 100 the arc covers the whole travel, so fraction 0.5 reads the arc.
    auto arcAlpha = [&] { return alphaAt(render(knob), 0.5f, arcRadius); };
    // Moving the value to 0 leaves only the track at fraction 0.5. The value is put back to 100 so
    // later calls to arcAlpha still read the arc.
    auto trackAlpha = [&]
    {
        knob.setValue(0.0, juce::dontSendNotification);
        const auto alpha = alphaAt(render(knob), 0.5f, arcRadius);
        knob.setValue(100.0, juce::dontSendNotification);
        return alpha;
    };

    // Idle arc: 102 + 20 x (1 - 0.4) = 114.
    EXPECT_NEAR(arcAlpha(), 114, 2);
    EXPECT_NEAR(trackAlpha(), 20, 1);

    knob.mouseEnter(event());
    EXPECT_EQ(arcAlpha(), 255);
    // Hovering also brightens the bare track, from 20 to about 38.
    EXPECT_NEAR(trackAlpha(), 38, 1);

    knob.mouseDown(event());
    knob.mouseExit(event());
    // mouseDown begins a drag, and the exit during it must not drop the bright state.
    EXPECT_EQ(arcAlpha(), 255) << "dragging keeps it bright after the pointer leaves";

    knob.mouseUp(event());
    // Releasing, with the pointer already gone, returns both levels to idle.
    EXPECT_NEAR(arcAlpha(), 114, 2);
    EXPECT_NEAR(trackAlpha(), 20, 1);
}
} // namespace
