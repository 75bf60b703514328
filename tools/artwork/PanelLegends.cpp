#include "PanelLegends.h"

#include "PictureLayout.h"
#include "ValueNoise.h"

namespace art
{
namespace
{
constexpr float degrees = pi / 180.0f;

juce::Font legendFont(float height, float tracking)
{
    juce::Font font(height, juce::Font::bold);
    font.setExtraKerningFactor(tracking);
    return font;
}

// Draws one line of text vertically centred on `anchor`: centred on it, starting at it (centredLeft)
// or ending at it (centredRight).
void drawText(juce::Graphics& g, const juce::String& text, juce::Point<float> anchor,
              juce::Justification justification = juce::Justification::centred)
{
    auto box = juce::Rectangle<float>(400.0f, 120.0f).withCentre(anchor);
    if (justification.testFlags(juce::Justification::left))
        box = box.withX(anchor.x);
    else if (justification.testFlags(juce::Justification::right))
        box = box.withRightX(anchor.x);
    g.drawText(text, box, justification, false);
}

// A radial line from radius r0 to r1 at an angle clockwise from twelve o'clock.
void drawTick(juce::Graphics& g, juce::Point<float> centre, float angleDegrees, float r0, float r1,
              float thickness)
{
    const auto a = angleDegrees * degrees;
    g.drawLine({centre.getPointOnCircumference(r0, a), centre.getPointOnCircumference(r1, a)}, thickness);
}
} // namespace

void PanelLegends::paint(Canvas& panel, const PanelTexture& texture) const
{
    const Mask ink(panel.getWidth(), panel.getHeight(), draw);
    const ValueNoise speckle(0x3e11);
    const auto inkColour = fromSrgb(238, 233, 218);

    for (int y = 0; y < panel.getHeight(); ++y)
        for (int x = 0; x < panel.getWidth(); ++x)
        {
            const auto amount = ink.at(x, y);
            if (amount <= 0.0f)
                continue;
            // Screen-printed ink: a little thin in places, gone where the paint is worn through.
            const auto thin =
                0.55f * smoothstep(0.35f, 0.75f, speckle.fractal((float)x / 5.0f, (float)y / 5.0f, 2));
            const auto alpha = amount * (1.0f - thin) * (1.0f - texture.wearAt(x, y));
            panel.blendOver(x, y, inkColour.withAlpha(alpha * 0.95f));
        }
}

void PanelLegends::draw(juce::Graphics& g)
{
    drawDriveScale(g);
    drawToneTicks(g);
    drawSwitchLabels(g);
}

void PanelLegends::drawDriveScale(juce::Graphics& g)
{
    const auto centre = layout::driveKnob.centreOnPanel();
    constexpr float arcRadius = 290.0f;

    g.setFont(legendFont(72.0f, 0.2f));
    drawText(g, "DRIVE", centre.translated(0.0f, -440.0f));

    const auto first = layout::driveAngleDegrees(0.0f), last = layout::driveAngleDegrees(127.0f);
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, first * degrees, last * degrees, true);
    g.strokePath(arc, juce::PathStrokeType(3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // The numbers 1..10 sit at the pointer angles of drive 0, 1/9, ..., 1; half steps get short ticks.
    g.setFont(legendFont(44.0f, 0.0f));
    for (int step = 0; step <= 18; ++step)
    {
        const auto frame = 127.0f * (float)step / 18.0f;
        const auto angle = layout::driveAngleDegrees(frame);
        if (step % 2 == 0)
        {
            drawTick(g, centre, angle, arcRadius - 1.5f, arcRadius + 26.0f, 5.0f);
            drawText(g, juce::String(step / 2 + 1),
                     centre.getPointOnCircumference(arcRadius + 62.0f, angle * degrees));
        }
        else
        {
            drawTick(g, centre, angle, arcRadius - 1.5f, arcRadius + 14.0f, 3.0f);
        }
    }
}

void PanelLegends::drawToneTicks(juce::Graphics& g)
{
    const auto centre = layout::toneKnob.centreOnPanel();
    g.setFont(legendFont(72.0f, 0.2f));
    drawText(g, "TONE", centre.translated(0.0f, -328.0f));

    // Eleven ticks, one per two steps of the -10..+10 range; the ends and the flat centre are longer.
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = layout::toneAngleDegrees(127.0f * (float)i / 10.0f);
        const auto major = i == 0 || i == 5 || i == 10;
        drawTick(g, centre, angle, 248.0f, major ? 282.0f : 268.0f, major ? 6.0f : 4.5f);
    }
}

void PanelLegends::drawSwitchLabels(juce::Graphics& g)
{
    // The labels sit beside the lower lever position, the one that selects what they name.
    g.setFont(legendFont(50.0f, 0.06f));
    const auto model = layout::modelTypeSwitch.centreOnPanel();
    drawText(g, "ovd", model.translated(100.0f, 96.0f), juce::Justification::centredLeft);

    const auto zMode = layout::zModeSwitch.centreOnPanel();
    const auto s = layout::zModeSwitchScale;
    drawText(g, "zener", zMode.translated(-100.0f * s, 96.0f * s), juce::Justification::centredRight);

    g.setFont(legendFont(44.0f, 0.06f));
    drawText(g, "power", layout::powerLamp.centreOnPanel().translated(0.0f, 124.0f));
}
} // namespace art
