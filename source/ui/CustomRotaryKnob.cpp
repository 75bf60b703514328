/*
 * Draws the knob from the angle of its value. valueAngle maps the value onto the rotary travel,
 * and paint lays down a dim full-travel ring, a bright arc whose span depends on arcStyle, and a
 * pointer rotated to that angle. The mouse overrides set two flags for hover and press and then
 * repaint, so paint brightens everything while either flag is set. Press and release still reach
 * the slider, so dragging works as normal.
 */
#include "ui/CustomRotaryKnob.h"

namespace
{
juce::Colour white(float alpha)
{
    return juce::Colours::white.withAlpha(alpha);
}
} // namespace

CustomRotaryKnob::CustomRotaryKnob() = default;

void CustomRotaryKnob::mouseEnter(const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void CustomRotaryKnob::mouseExit(const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void CustomRotaryKnob::mouseDown(const juce::MouseEvent& e)
{
    // The flag is set before the base handler and the repaint follows it, so the press shows as
    // bright right away.
    isDragging = true;
    juce::Slider::mouseDown(e);
    repaint();
}

void CustomRotaryKnob::mouseUp(const juce::MouseEvent& e)
{
    isDragging = false;
    juce::Slider::mouseUp(e);
    repaint();
}

float CustomRotaryKnob::valueAngle()
{
    const auto rotary = getRotaryParameters();
    const auto start = rotary.startAngleRadians, end = rotary.endAngleRadians;

    // Styles 0 and 1 use the slider's proportion of length, so any skew shapes the angle.
    if (arcStyle != 2)
        return start + (float)valueToProportionOfLength(getValue()) * (end - start);

    const auto middle = (start + end) * 0.5f;
    const auto value = getValue();
    // Positive values scale against the maximum and negative values against the minimum, which
    // keeps zero at the centre of travel even when the range is lopsided. Example: in a range of
    // -12 to 24, a value of 6 is a quarter of the way from the middle to the end, and -6 is
    // halfway from the middle to the start.
    if (value >= 0.0)
        return middle + (end - middle) * (getMaximum() > 0.0 ? (float)(value / getMaximum()) : 0.0f);
    return middle - (middle - start) * (getMinimum() < 0.0 ? (float)(value / getMinimum()) : 0.0f);
}

void CustomRotaryKnob::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    const juce::Point<float> centre(w * 0.5f, h * 0.5f);
    const auto radius = juce::jmin(w, h) * 0.5f;
    const auto track = 0.12f * radius;
    // The stroke is centred on arcRadius, so moving it in by half the track width keeps the whole
    // stroke inside the component.
    const auto arcRadius = radius - track * 0.5f;

    const auto active = isDragging || isHovered;
    // level multiplies the arc and tick alpha; trackAlpha dims the background ring on its own
    // scale.
    const auto level = active ? 1.0f : 0.4f;
    const auto trackAlpha = (juce::uint8)(active ? 38 : 20);

    const auto rotary = getRotaryParameters();
    const auto start = rotary.startAngleRadians, end = rotary.endAngleRadians;
    const juce::PathStrokeType stroke(track, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    auto strokeArc = [&](float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, from, to, true);
        g.strokePath(arc, stroke);
    };

    g.setColour(juce::Colours::white.withAlpha(trackAlpha));
    strokeArc(start, end);

    const auto theta = valueAngle();
    auto from = start, to = theta;
    if (arcStyle == 1)
    {
        from = theta;
        to = end;
    }
    else if (arcStyle == 2)
    {
        const auto middle = (start + end) * 0.5f;
        // Ordering the two ends lets one arc call serve values on either side of the middle.
        from = juce::jmin(middle, theta);
        to = juce::jmax(middle, theta);

        g.setColour(white(0.3f * level));
        // A short tick across the track, 0.6 track widths long, marks the centre of travel.
        g.drawLine({centre.getPointOnCircumference(arcRadius - 0.3f * track, middle),
                    centre.getPointOnCircumference(arcRadius + 0.3f * track, middle)},
                   0.4f * track);
    }

    g.setColour(white(level));
    strokeArc(from, to);

    juce::Path pointer;
    // The bar is built around the origin, pointing up from the inner edge of the track toward the
    // centre. It is then rotated by theta and moved to the centre.
    pointer.addRectangle(-0.3f * track, -arcRadius + track * 0.5f, 0.6f * track, 0.35f * arcRadius);
    g.fillPath(pointer, juce::AffineTransform::rotation(theta).translated(centre));
}
