/*
 * Checks the embedded PNG pictures against what the controls expect to draw from them. Each
 * picture must decode to its listed size, and a second decode must return the same pixel data from
 * JUCE's image cache. Filmstrips stack their frames top to bottom, each frame getting an equal
 * share of the height, and the per-frame tests sample inside one frame. Those tests cover knob
 * pointers at their clock positions, knob lighting that stays fixed across frames, switch levers
 * above or below centre and the lamp's lit frame. The logo and the panel background are checked
 * for transparency and colour.
 */
#include "UiTestSupport.h"

#include "VOR38Pictures.h"

#include <gtest/gtest.h>

namespace
{
using uitest::pixel;

// Width and height describe the whole image; a strip's frames share the height equally, so the
// drive knob's 75008 rows over 128 frames give 586 rows each.
struct Picture
{
    const char* name;
    const char* data;
    int size;
    int width, height, frames;
};

const Picture panel{"panelBackground",
                    VOR38Pictures::panelBackground_png,
                    VOR38Pictures::panelBackground_pngSize,
                    1500,
                    2200,
                    1};
const Picture driveKnob{"driveKnobStrip",
                        VOR38Pictures::driveKnobStrip_png,
                        VOR38Pictures::driveKnobStrip_pngSize,
                        569,
                        75008,
                        128};
const Picture toneKnob{
    "toneKnobStrip", VOR38Pictures::toneKnobStrip_png, VOR38Pictures::toneKnobStrip_pngSize, 571, 85120, 128};
const Picture modelTypeSwitch{"modelTypeSwitchStrip",
                              VOR38Pictures::modelTypeSwitchStrip_png,
                              VOR38Pictures::modelTypeSwitchStrip_pngSize,
                              256,
                              862,
                              2};
const Picture zModeSwitch{"zModeSwitchStrip",
                          VOR38Pictures::zModeSwitchStrip_png,
                          VOR38Pictures::zModeSwitchStrip_pngSize,
                          298,
                          979,
                          2};
const Picture powerLamp{
    "powerLampStrip", VOR38Pictures::powerLampStrip_png, VOR38Pictures::powerLampStrip_pngSize, 186, 400, 2};
const Picture logo{"logoGlyph", VOR38Pictures::logoGlyph_png, VOR38Pictures::logoGlyph_pngSize, 92, 86, 1};

juce::Image decode(const Picture& p)
{
    // Decoding goes through JUCE's image cache, which is what lets a second decode of the same
    // data return the first image.
    return juce::ImageCache::getFromMemory(p.data, p.size);
}

class EmbeddedPicture : public ::testing::TestWithParam<Picture>
{
};

TEST_P(EmbeddedPicture, DecodesAtItsSize)
{
    const auto image = decode(GetParam());
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), GetParam().width);
    EXPECT_EQ(image.getHeight(), GetParam().height);
}

TEST_P(EmbeddedPicture, IsDecodedOncePerProcess)
{
    const auto first = decode(GetParam());
    const auto second = decode(GetParam());
    // Equal pointers mean both images share one bitmap; two separate decodes would each hold their
    // own.
    EXPECT_EQ(first.getPixelData(), second.getPixelData());
}

INSTANTIATE_TEST_SUITE_P(All, EmbeddedPicture,
                         ::testing::Values(panel, driveKnob, toneKnob, modelTypeSwitch, zModeSwitch,
                                           powerLamp, logo),
                         [](const auto& info) { return std::string(info.param.name); });

// Brightness (0..255) of a frame's pixel at a distance from the frame's centre, at an angle in degrees
// clockwise from twelve o'clock.
int brightnessAt(const juce::Image& strip, int frameHeight, int frame, float angleDegrees, float distance)
{
    // The centre is frame-local; JUCE measures the angle clockwise from twelve o'clock, and the
    // frame's offset is then added to y. On the drive knob (569 wide, 586-row frames), 0 degrees
    // at distance 130 is x 284, y 163, plus 586 rows per frame.
    const juce::Point<float> centre((float)strip.getWidth() * 0.5f, (float)frameHeight * 0.5f);
    const auto p = centre.getPointOnCircumference(distance, juce::degreesToRadians(angleDegrees));
    const auto c = pixel(strip, (int)p.x, frame * frameHeight + (int)p.y);
    return (int)(c.getBrightness() * 255.0f);
}

struct PointerCase
{
    const char* name;
    Picture picture;
    int frame;
    float clockDegrees; // where the white pointer must stand
    float distance;
    int otherFrame; // a frame whose pointer stands elsewhere
};

class KnobPointer : public ::testing::TestWithParam<PointerCase>
{
};

// The knob's lighting is the same in every frame, so the pointer shows as a bright difference
// against a frame whose pointer is elsewhere.
TEST_P(KnobPointer, StandsWhereTheFrameSays)
{
    const auto& c = GetParam();
    const auto strip = decode(c.picture);
    const auto frameHeight = c.picture.height / c.picture.frames;
    const auto here = brightnessAt(strip, frameHeight, c.frame, c.clockDegrees, c.distance);
    const auto there = brightnessAt(strip, frameHeight, c.otherFrame, c.clockDegrees, c.distance);
    // At the sampled spot the pointer must be more than 80 levels out of 255 brighter than the
    // same spot in the other frame.
    EXPECT_GT(here - there, 80) << here << " against " << there;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KnobPointer,
    ::testing::Values(PointerCase{"DriveFrame0HalfPastSeven", driveKnob, 0, -135.0f, 130.0f, 127},
                      PointerCase{"DriveFrame64StraightUp", driveKnob, 64, 0.0f, 130.0f, 0},
                      PointerCase{"DriveFrame127HalfPastFour", driveKnob, 127, 135.0f, 130.0f, 0},
                      PointerCase{"ToneFrame0EightOClock", toneKnob, 0, -120.0f, 110.0f, 127},
                      PointerCase{"ToneFrame63StraightUp", toneKnob, 63, 0.0f, 110.0f, 0},
                      PointerCase{"ToneFrame127FourOClock", toneKnob, 127, 120.0f, 110.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveKnobStrip, TheLightDoesNotTurnWithThePointer)
{
    const auto strip = decode(driveKnob);
    const auto frameHeight = driveKnob.height / driveKnob.frames;
    // Away from every pointer: the dome's highlight (upper left), its shadow side and the rim.
    for (const auto& [angle, distance] : {std::pair{-38.0f, 150.0f}, {100.0f, 150.0f}, {180.0f, 225.0f}})
    {
        // Frames 32, 64 and 127 must match frame 0 exactly at every sampled spot.
        const auto first = brightnessAt(strip, frameHeight, 0, angle, distance);
        for (const auto frame : {32, 64, 127})
            EXPECT_EQ(brightnessAt(strip, frameHeight, frame, angle, distance), first)
                << angle << " in frame " << frame;
    }
}

// Mean row, relative to the frame's centre, of the frame's solid pixels: the lever moves it up or down.
float solidCentreOffset(const juce::Image& strip, int frameHeight, int frame)
{
    // Only fully opaque pixels count. Because y grows downward, a negative result means the solid
    // mass sits above the centre; a frame with no opaque pixel gives 0.
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (pixel(strip, x, frame * frameHeight + y).getAlpha() == 255)
            {
                sum += y;
                ++count;
            }
    return count == 0 ? 0.0f : (float)(sum / count) - (float)frameHeight * 0.5f;
}

struct LeverCase
{
    const char* name;
    Picture picture;
    bool firstFrameLeverUp;
};

class ToggleSwitchStrip : public ::testing::TestWithParam<LeverCase>
{
};

TEST_P(ToggleSwitchStrip, PointsTheLeverAsTheFrameSays)
{
    const auto& c = GetParam();
    const auto strip = decode(c.picture);
    // Both switch strips have two frames, so each frame is half the height: 431 rows for the model
    // type switch and 489 for the z-mode switch.
    const auto frameHeight = c.picture.height / 2;
    const auto up = c.firstFrameLeverUp ? 0 : 1;
    // The lever must shift the solid mass more than 10 rows from the frame's centre, upward in one
    // frame and downward in the other.
    EXPECT_LT(solidCentreOffset(strip, frameHeight, up), -10.0f);
    EXPECT_GT(solidCentreOffset(strip, frameHeight, 1 - up), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Switches, ToggleSwitchStrip,
                         ::testing::Values(LeverCase{"ModelTypeLeverDownThenUp", modelTypeSwitch, false},
                                           LeverCase{"ZModeLeverUpThenDown", zModeSwitch, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToggleSwitchStrip, TheZModeStripsLastRowIsEmpty)
{
    const auto strip = decode(zModeSwitch);
    // 979 rows split into two frames of 489 leave row 978 outside both frames, and that row must
    // be fully transparent.
    for (int x = 0; x < strip.getWidth(); ++x)
        ASSERT_EQ(pixel(strip, x, 978).getAlpha(), 0);
}

TEST(PowerLampStrip, TheBottomFrameIsLit)
{
    const auto strip = decode(powerLamp);
    // 186 by 200 is one lamp frame: the strip's full width and half of its 400 rows.
    auto redLight = [&](int frame)
    {
        double sum = 0.0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 186; ++x)
            {
                // Red above the other channels: grey and black parts of the lamp count for nothing.
                const auto c = pixel(strip, x, frame * 200 + y);
                // Pixels where green or blue outweighs red subtract from the sum.
                sum += (c.getRed() - juce::jmax(c.getGreen(), c.getBlue())) * c.getFloatAlpha();
            }
        return sum;
    };
    EXPECT_GT(redLight(1), 3.0 * redLight(0));
}

TEST(LogoGlyph, IsAWhiteOutlineOnATransparentGround)
{
    const auto image = decode(logo);
    int drawn = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixel(image, x, y);
            // Pixels below alpha 64 count as background; every other pixel must have all three
            // channels at 240 or above.
            if (c.getAlpha() < 64)
                continue;
            ++drawn;
            ASSERT_GE(juce::jmin(c.getRed(), c.getGreen(), c.getBlue()), 240) << x << "," << y;
        }
    EXPECT_GT(drawn, 300);
    // 92 * 86 / 3 is 2637, so the drawn pixels must number over 300 yet cover less than a third of
    // the image.
    EXPECT_LT(drawn, 92 * 86 / 3) << "an outline, not a filled shape";
    EXPECT_EQ(pixel(image, 0, 0).getAlpha(), 0);
}

TEST(PanelBackground, IsOpaque)
{
    const auto image = decode(panel);
    // Every third pixel in each direction is sampled, about 367,000 samples; the assert stops at
    // the first pixel that is not opaque and prints its position.
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            ASSERT_EQ(pixel(image, x, y).getAlpha(), 255) << x << "," << y;
}
} // namespace
