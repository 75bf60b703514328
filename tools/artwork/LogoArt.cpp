/*
 * Draws the logo in white with JUCE vector strokes on a transparent ARGB image: a ring arc with a
 * gap, a soft-clipped sine wave across its middle and a tail line through the gap. Every part is
 * placed around the file's one centre point.
 */
#include "LogoArt.h"

namespace art
{
namespace
{
constexpr int width = 92, height = 86;
constexpr float cx = 44.0f, cy = 41.0f, ringRadius = 33.0f, stroke = 4.0f;

// One period of a sine driven into a soft clipper (tanh), spanning the ring's inner width.
juce::Path clippedWave()
{
    juce::Path wave;
    constexpr float drive = 3.0f, amplitude = 13.0f, halfSpan = 23.0f;
    constexpr int steps = 96;
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float)i / (float)steps;
        const auto x = cx - halfSpan + 2.0f * halfSpan * t;
        // Dividing by tanh(drive) brings the clipped peak back to exactly amplitude: at t = 0.25,
        // sin is 1 and y = cy - 13. Because tanh is odd, the trough mirrors the peak.
        const auto y = cy - amplitude * std::tanh(drive * std::sin(juce::MathConstants<float>::twoPi * t)) /
                                std::tanh(drive);
        if (i == 0)
            wave.startNewSubPath(x, y);
        else
            wave.lineTo(x, y);
    }
    return wave;
}
} // namespace

juce::Image LogoArt::render() const
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);

    const juce::PathStrokeType pen(stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // The ring leaves a gap at the lower right where the tail leaves it.
    juce::Path ring;
    // Angles run clockwise from twelve o'clock, so 0.75π (135 degrees) is the lower right. Adding
    // twoPi keeps the arc's end past its start, so it goes the long way round.
    constexpr float gapCentre = 0.75f * juce::MathConstants<float>::pi, gap = 0.42f;
    ring.addCentredArc(cx, cy, ringRadius, ringRadius, 0.0f, gapCentre + gap * 0.5f,
                       gapCentre - gap * 0.5f + juce::MathConstants<float>::twoPi, true);
    g.strokePath(ring, pen);
    g.strokePath(clippedWave(), pen);

    juce::Path tail;
    const auto start = juce::Point<float>(cx, cy).getPointOnCircumference(ringRadius - 9.0f, gapCentre);
    const auto end = juce::Point<float>(cx, cy).getPointOnCircumference(ringRadius + 15.0f, gapCentre);
    tail.startNewSubPath(start);
    tail.lineTo(end);
    g.strokePath(tail, juce::PathStrokeType(stroke + 1.0f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    return image;
}
} // namespace art
