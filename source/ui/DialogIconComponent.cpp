/*
 * Paints the dialog icon: a dark filled ellipse inset 10 pixels on each side, then a symbol chosen
 * by iconType. paint works out the disc's width d, height e and centre c once, sets the symbol
 * colour, and hands these to one drawing helper per type. Each helper sizes its symbol from d (and
 * from e for the outlined shapes), so the symbol scales with the component. A type outside the
 * enum gets a transparent colour and no helper, which leaves the bare disc.
 */
#include "ui/DialogIconComponent.h"

namespace
{
// The colour is set once in paint before the helper runs; the helpers draw with whatever colour is
// current.
juce::Colour symbolColour(int iconType)
{
    switch (iconType)
    {
    case DialogIconType::arrow:
        return juce::Colour(0xffcccccc);
    case DialogIconType::cross:
    case DialogIconType::exclamationBright:
        return juce::Colour(0xfff0f0f0);
    case DialogIconType::exclamation:
        return juce::Colour(0xffe0e0e0);
    case DialogIconType::info:
        return juce::Colour(0xffd0d0d0);
    default:
        return juce::Colours::transparentBlack;
    }
}

// A downward arrow into an open tray.
void drawArrow(juce::Graphics& g, juce::Point<float> c, float d)
{
    // All sizes derive from s, 40% of the disc width. The shaft runs from 0.5 s above the centre
    // to 0.1 s below it and is 0.16 s wide.
    const auto s = 0.4f * d;
    g.fillRect(juce::Rectangle<float>::leftTopRightBottom(c.x - 0.08f * s, c.y - 0.5f * s, c.x + 0.08f * s,
                                                          c.y + 0.1f * s));
    juce::Path head;
    // The head's base sits on the centre line and its tip lies 0.25 s below.
    head.addTriangle(c.x - 0.25f * s, c.y, c.x, c.y + 0.25f * s, c.x + 0.25f * s, c.y);
    g.fillPath(head);

    juce::Path tray;
    tray.addRectangle(c.x - 0.4f * s, c.y + 0.15f * s, 0.8f * s, 0.35f * s);
    // The stroke width is fixed at 2.5 pixels, so the tray's line does not scale with the icon.
    g.strokePath(tray, juce::PathStrokeType(2.5f, juce::PathStrokeType::mitered));
}

void drawCross(juce::Graphics& g, juce::Point<float> c, float d)
{
    // This is the half-extent of each stroke. For a 60-pixel icon, d is 40 and a is 6.3, so each
    // line spans 12.6 pixels each way.
    const auto a = 0.45f * 0.7f * 0.5f * d;
    juce::Path cross;
    cross.startNewSubPath(c.x - a, c.y - a);
    cross.lineTo(c.x + a, c.y + a);
    cross.startNewSubPath(c.x + a, c.y - a);
    cross.lineTo(c.x - a, c.y + a);
    g.strokePath(cross,
                 juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void drawExclamation(juce::Graphics& g, juce::Point<float> c, float d, float e)
{
    const auto m = 0.15f * d;
    const auto s = 0.7f * d;
    // The outline box is inset by m = 0.15 d from the disc's corner. With d = e = 40, m is 6,
    // giving a 28 by 28 box at (16, 16).
    g.drawRoundedRectangle(m + 10.0f, m + 10.0f, juce::jmax(d - 2.0f * m, 0.0f),
                           juce::jmax(e - 2.0f * m, 0.0f), 6.0f, 2.5f);
    // The bar runs from 0.25 s above the centre down to 0.1 s below it; the dot starts 0.15 s
    // below the centre.
    g.fillRoundedRectangle(c.x - 2.5f, c.y - 0.25f * s, 5.0f, 0.35f * s, 2.5f);
    g.fillEllipse(c.x - 3.0f, c.y + 0.15f * s, 6.0f, 6.0f);
}

void drawInfo(juce::Graphics& g, juce::Point<float> c, float d, float e)
{
    const auto m = 0.15f * d;
    // The ring uses the same inset as the exclamation box. The dot sits above the centre and the
    // bar below, the reverse of the exclamation mark.
    g.drawEllipse(m + 10.0f, m + 10.0f, juce::jmax(d - 2.0f * m, 0.0f), juce::jmax(e - 2.0f * m, 0.0f), 2.5f);
    g.fillEllipse(c.x - 3.0f, c.y - 0.2f * d, 6.0f, 6.0f);
    g.fillRoundedRectangle(c.x - 2.5f, c.y - 0.05f * d, 5.0f, 0.25f * d, 2.5f);
}
} // namespace

void DialogIconComponent::paint(juce::Graphics& g)
{
    // The disc keeps a 10-pixel margin on every side.
    const auto d = juce::jmax(static_cast<float>(getWidth()) - 20.0f, 0.0f);
    const auto e = juce::jmax(static_cast<float>(getHeight()) - 20.0f, 0.0f);
    // This is the centre of the disc, not of the component, although with equal margins the two
    // coincide.
    const juce::Point<float> c{10.0f + d / 2.0f, 10.0f + e / 2.0f};

    g.setColour(juce::Colour(0xff1a1a1a));
    g.fillEllipse(10.0f, 10.0f, d, e);

    g.setColour(symbolColour(iconType));
    switch (iconType)
    {
    case DialogIconType::arrow:
        drawArrow(g, c, d);
        break;
    case DialogIconType::cross:
        drawCross(g, c, d);
        break;
    case DialogIconType::exclamation:
    case DialogIconType::exclamationBright:
        drawExclamation(g, c, d, e);
        break;
    case DialogIconType::info:
        drawInfo(g, c, d, e);
        break;
    default:
        break;
    }
}
