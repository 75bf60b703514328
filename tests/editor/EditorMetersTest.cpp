// The output meters: display scaling, peak hold and fall, and what the bar paints.
#include "EditorFixture.h"

#include <cmath>

namespace
{
using Meter = QuarvelAudioProcessorEditor::VerticalLEDMeter;
using EditorMeters = EditorFixture;

// Rows of the meter's middle column that the bar fill or the peak marker cover (brighter than the
// track), counted in its 80 x 2020 layout units.
struct MeterPicture
{
    int fillTop = -1; // first bright row of the fill (fill runs down to the bottom)
    int brightRows = 0;
};

MeterPicture paintMeter(float level, float peak)
{
    Meter meter;
    meter.setSize(80, 2020);
    meter.level = level;
    meter.peak = peak;
    juce::Image image(juce::Image::ARGB, 80, 2020, true);
    juce::Graphics g(image);
    meter.paintEntireComponent(g, false);

    MeterPicture picture;
    for (int y = 60; y < 2020; ++y)
        if (image.getPixelAt(40, y).getBrightness() > 0.4f)
        {
            if (picture.fillTop < 0)
                picture.fillTop = y;
            ++picture.brightRows;
        }
    return picture;
}

Meter& meter(EditorFixture& f, const char* id)
{
    return f.child<Meter>(id);
}

TEST(VerticalLEDMeter, FillCoversTheLevelsShareOfTheBar)
{
    // The bar spans rows 60..2020 (1960 rows); the fill is inset by 3 units at both ends.
    const auto picture = paintMeter(0.3f, 0.0f);
    EXPECT_NEAR(picture.fillTop, 2020 - 0.3 * 1960 + 3, 1.5);
    EXPECT_NEAR(picture.brightRows, 0.3 * 1960 - 6, 2.0);

    EXPECT_EQ(paintMeter(0.0f, 0.0f).brightRows, 0);
    EXPECT_EQ(paintMeter(0.0f, 0.5f).brightRows, 4) << "only the 4-unit peak marker";
    EXPECT_EQ(paintMeter(0.0f, 0.5f).fillTop, 2020 - 980 - 2);
}

TEST_F(EditorMeters, LevelIsThreeTimesTheMeasuredValueClampedToFull)
{
    open(false);
    const std::pair<float, float> cases[] = {{0.1f, 0.3f}, {1.0f / 3.0f, 1.0f}, {0.8f, 1.0f},
                                             {0.0f, 0.0f}, {-0.2f, 0.0f},       {std::nanf(""), 0.0f}};
    for (const auto& [measured, shown] : cases)
    {
        processor->meterLevel = measured;
        tick();
        for (const auto* id : {"leftMeter", "rightMeter"})
            EXPECT_NEAR(meter(*this, id).level, shown, 1e-6) << measured << " " << id;
    }
}

TEST_F(EditorMeters, PeakHoldsSixtyTicksThenFallsFivePercentPerTick)
{
    open(false);
    processor->meterLevel = 0.3f;
    tick();
    processor->meterLevel = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        tick();
        ASSERT_FLOAT_EQ(meter(*this, "leftMeter").peak, 0.9f) << "tick " << i;
    }
    EXPECT_EQ(meter(*this, "leftMeter").level, 0.0f) << "the bar drops at once";

    tick();
    EXPECT_FLOAT_EQ(meter(*this, "leftMeter").peak, 0.9f * 0.95f);
    tick();
    EXPECT_FLOAT_EQ(meter(*this, "leftMeter").peak, 0.9f * 0.95f * 0.95f);

    for (float Meter::*field : {&Meter::level, &Meter::peak})
        EXPECT_EQ(meter(*this, "leftMeter").*field, meter(*this, "rightMeter").*field);
    EXPECT_EQ(meter(*this, "leftMeter").channelLabel, "L");
    EXPECT_EQ(meter(*this, "rightMeter").channelLabel, "R");
}

TEST_F(EditorMeters, ANewHigherLevelRestartsTheHold)
{
    open(false);
    processor->meterLevel = 0.1f;
    tick();
    for (int i = 0; i < 30; ++i)
        tick();
    processor->meterLevel = 0.2f;
    tick();
    EXPECT_FLOAT_EQ(meter(*this, "rightMeter").peak, 0.6f);
    EXPECT_EQ(meter(*this, "rightMeter").holdFrames, 60);
}
} // namespace
