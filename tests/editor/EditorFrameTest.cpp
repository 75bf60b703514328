// The window: its size and scaling, the stored size ratio, the painted zones and the bypass veil.
#include "EditorFixture.h"

namespace
{
using EditorFrame = EditorFixture;

TEST_F(EditorFrame, FirstOpenWithoutSettingsIsQuarterSizeWithHelpOn)
{
    auto& e = open();
    EXPECT_EQ(e.getWidth(), 575);
    EXPECT_EQ(e.getHeight(), 681);
    EXPECT_TRUE(child<juce::Button>("infoButton").getToggleState());
    EXPECT_TRUE(e.isResizable());
}

TEST_F(EditorFrame, StoredRatioSizesTheWindowAndScalesEveryChild)
{
    writeSettings("sizeRatio", 0.5);
    auto& e = open();
    EXPECT_EQ(e.getWidth(), 1150);
    EXPECT_EQ(e.getHeight(), 1362);

    // Each child keeps its layout rectangle and is drawn through the window's scale.
    const std::pair<const char*, juce::Rectangle<int>> placements[] = {
        {"driveSlider", {428, 354, 293, 293}},
        {"leftMeter", {1005, 195, 40, 1010}},
        {"rightMeter", {1055, 195, 40, 1010}},
        {"bypassButton", {855, 1286, 100, 40}},
    };
    for (const auto& [id, onScreen] : placements)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(child(id).getBoundsInParent(), onScreen);
    }
    EXPECT_EQ(child("driveSlider").getWidth(), 586) << "a child keeps its own layout-sized coordinates";
}

TEST_F(EditorFrame, ConstrainerKeepsTheAspectAndTheWidthLimits)
{
    auto& e = open();
    e.setBoundsConstrained({0, 0, 100, 100});
    EXPECT_EQ(e.getWidth(), 383);
    e.setBoundsConstrained({0, 0, 5000, 5000});
    EXPECT_EQ(e.getWidth(), 2300);
    EXPECT_EQ(e.getHeight(), 2725);
}

TEST_F(EditorFrame, DraggingTheCornerStoresTheSingleFloatRatio)
{
    auto& e = open();
    // The resize corner sits in the bottom-right 18 x 18 pixels.
    const juce::Point<float> corner(566.0f, 672.0f);
    moveTo(corner);
    press(corner);
    dragTo(corner + juce::Point<float>(425.0f, 504.0f));
    release(corner + juce::Point<float>(425.0f, 504.0f));

    EXPECT_EQ(e.getWidth(), 1000);
    EXPECT_NEAR(e.getHeight(), 1000.0 * 2725.0 / 2300.0, 1.0);

    close();
    EXPECT_EQ(storedSetting("sizeRatio"), juce::var((double)(1000.0f / 2300.0f)).toString());
}

TEST_F(EditorFrame, ReopensAtTheSizeItWasClosedAt)
{
    open(false).setBoundsConstrained({0, 0, 2300, 2725});
    close();
    auto& e = open(false);
    EXPECT_EQ(e.getWidth(), 2300);
    EXPECT_EQ(e.getHeight(), 2725);
}

TEST_F(EditorFrame, StoredRatioOutsideTheLimitsIsAppliedAsStored)
{
    writeSettings("sizeRatio", 0.1);
    auto& e = open(false);
    EXPECT_EQ(e.getWidth(), 230);
    EXPECT_EQ(e.getHeight(), 272);
}

TEST_F(EditorFrame, PaintsBandsPanelsAndTheBackgroundPicture)
{
    open(false);
    const auto image = snapshot();
    // Header, left panel and right panel in their flat dark grey; the picture in the centre is not.
    for (const auto& point : {juce::Point<int>(300, 10), juce::Point<int>(5, 300), juce::Point<int>(570, 90)})
        EXPECT_EQ(image.getPixelAt(point.x, point.y).getARGB(), 0xff1a1a1au) << point.toString();
    EXPECT_NE(image.getPixelAt(125, 100).getARGB(), 0xff1a1a1au);
}

TEST_F(EditorFrame, BypassDarkensTheWindowAndAPressOnTheBackgroundLeavesIt)
{
    open();
    const juce::Rectangle<int> headerSpot(300, 5, 20, 10);
    const auto normal = meanBrightness(snapshot(), headerSpot);

    setFromHost("bypass", 1.0f);
    tick();
    EXPECT_FALSE(child<juce::Button>("powerSwitch").getToggleState());
    EXPECT_LT(meanBrightness(snapshot(), headerSpot), normal * 0.5) << "the veil is 60 % black";

    // A press on a knob moves the knob and leaves bypass on.
    click(centreOf("mixKnob"));
    EXPECT_EQ(parameter("bypass"), 1.0f);

    // A press on an empty spot of the left panel leaves bypass.
    click({5.0f, 150.0f});
    EXPECT_EQ(parameter("bypass"), 0.0f);
    EXPECT_TRUE(child<juce::Button>("powerSwitch").getToggleState());
    EXPECT_NEAR(meanBrightness(snapshot(), headerSpot), normal, 1.0);
}

TEST_F(EditorFrame, ABackgroundPressWithoutBypassChangesNothing)
{
    open();
    click({5.0f, 150.0f});
    EXPECT_EQ(parameter("bypass"), 0.0f);
}

TEST_F(EditorFrame, BypassButtonAndPowerLampBothToggleBypass)
{
    open();
    for (const auto* control : {"bypassButton", "powerSwitch"})
    {
        SCOPED_TRACE(control);
        click(centreOf(control));
        EXPECT_EQ(parameter("bypass"), 1.0f);
        EXPECT_FALSE(child<juce::Button>("powerSwitch").getToggleState());

        click(centreOf(control));
        EXPECT_EQ(parameter("bypass"), 0.0f);
        EXPECT_TRUE(child<juce::Button>("powerSwitch").getToggleState());
    }
}
} // namespace
