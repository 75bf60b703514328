/*
 * Draws the two LED meters and the level readouts beneath them, and advances them on each call to
 * feedMeters. feedMeters reads the processor's atomic level, writes the same clamped value into
 * both meters, runs each meter's peak hold and decay, and repaints them. The readout text is
 * rebuilt from the left meter on every call but stored in shownMeterReadouts only when it differs,
 * so the editor repaints that small area just when a shown digit changes. paintMeterReadouts draws
 * from the stored string and never recomputes it.
 */
#include "PluginEditor.h"

#include <cmath>

// The two output meters: the processor's smoothed output level, scaled by 3 for the display, with a
// peak marker that holds for 60 ticks (about 2 s) and then falls by 5 % per tick (about 0.45 dB).

namespace
{
constexpr float displayGain = 3.0f;
constexpr int peakHoldTicks = 60;
constexpr float peakFallFactor = 0.95f;
// Height of the channel caption at the top of each meter; the bar fills whatever height is left
// below it.
constexpr float captionHeight = 60.0f;

// The level readouts sit in the right panel under the two meters (which both show the same level),
// in layout units.
const juce::Rectangle<int> meterReadoutBounds{2000, 2414, 200, 84};
// Given in layout units; paintMeterReadouts multiplies it by the same scale as the readout area.
constexpr float meterReadoutFontHeight = 36.0f;

// Gives dB with one decimal place. Levels at or below 0.0001 are reported as -60.0, which also
// keeps log10 away from zero; e.g. 0.5 gives 20 * log10(0.5) = -6.0.
juce::String levelInDecibels(float level)
{
    return juce::String(level <= 0.0001f ? -60.0f : 20.0f * std::log10(level), 1);
}
} // namespace

QuarvelAudioProcessorEditor::VerticalLEDMeter::VerticalLEDMeter()
{
    // Meters ignore the mouse, so clicks go to the components behind them.
    setInterceptsMouseClicks(false, false);
}

void QuarvelAudioProcessorEditor::VerticalLEDMeter::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth(), h = (float)getHeight();

    g.setColour(juce::Colour(0xfff0f0f0));
    g.setFont(juce::Font(40.0f, juce::Font::bold));
    g.drawText(channelLabel, juce::Rectangle<float>(0.0f, 0.0f, w, captionHeight),
               juce::Justification::centred, true);

    // jmax keeps the bar height from going negative when the meter is shorter than its caption.
    const auto barHeight = juce::jmax(0.0f, h - captionHeight);
    const auto barBottom = barHeight + captionHeight;
    g.setColour(juce::Colour(0xff2a2a2a));
    g.fillRoundedRectangle(0.0f, captionHeight, w, barHeight, 4.0f);

    if (level > 0.0f)
    {
        // level runs 0..1 and the fill grows up from the bar's bottom; e.g. a bar height of 200
        // and a level of 0.25 put fillTop 50 units above barBottom.
        const auto fillTop = barBottom - level * barHeight;
        const auto fillHeight = juce::jmax(0.0f, barBottom - fillTop);
        // White at the fill's bottom, grey at its top, with a light grey stop 70 % of the way
        // along.
        juce::ColourGradient gradient(juce::Colours::white, w * 0.5f, fillTop + fillHeight,
                                      juce::Colour(0xff808080), w * 0.5f, fillTop, false);
        gradient.addColour(0.7, juce::Colour(0xffc0c0c0));
        g.setGradientFill(gradient);
        // Inset by 3 units on each side, so the dark track shows as a rim around the fill.
        g.fillRoundedRectangle(3.0f, fillTop + 3.0f, juce::jmax(0.0f, w - 6.0f),
                               juce::jmax(0.0f, fillHeight - 6.0f), 3.0f);
    }

    if (peak > 0.0f)
    {
        // The marker is a 4-unit-high bar centred on the peak height and inset 3 units, like the
        // fill.
        const auto peakY = barBottom - peak * barHeight;
        g.setColour(juce::Colours::white);
        g.fillRect(3.0f, peakY - 2.0f, w - 6.0f, 4.0f);
    }
}

void QuarvelAudioProcessorEditor::feedMeters()
{
    // A negative or not-a-number level shows as silence.
    const auto measured = audioProcessor.meterLevel.load(std::memory_order_relaxed) * displayGain;
    // Clipped to 1, so any measured level above a third of full scale fills the bar; e.g. 0.4 * 3
    // = 1.2 shows as 1.
    const auto v = measured > 0.0f ? juce::jmin(measured, 1.0f) : 0.0f;

    // Both meters get the same value, so their peaks and hold counters stay in step.
    for (auto* meter : {&leftMeter, &rightMeter})
    {
        meter->level = v;
        // A new high restarts the hold. Otherwise the peak waits out the hold, losing one count
        // per call, and only then decays by the fall factor on each call.
        if (v > meter->peak)
        {
            meter->peak = v;
            meter->holdFrames = peakHoldTicks;
        }
        else if (meter->holdFrames <= 0)
        {
            meter->peak *= peakFallFactor;
        }
        else
        {
            --meter->holdFrames;
        }
        meter->repaint();
    }

    // Only the left meter is read, because it always holds the same values as the right.
    const auto readouts =
        "RMS: " + levelInDecibels(leftMeter.level) + "\nPK: " + levelInDecibels(leftMeter.peak);
    if (readouts != shownMeterReadouts)
    {
        shownMeterReadouts = readouts;
        // Repaints only the readout rectangle at the current scale, the same area that
        // paintMeterReadouts draws into.
        repaint(meterReadoutArea(currentScale()));
    }
}

juce::Rectangle<int> QuarvelAudioProcessorEditor::meterReadoutArea(float scale) const
{
    // Rounds outward to whole pixels so the region covers the text; e.g. scale 0.25 gives 500,
    // 603.5, 50, 21, which becomes x 500, y 603, width 50, height 22.
    return (meterReadoutBounds.toFloat() * scale).getSmallestIntegerContainer();
}

void QuarvelAudioProcessorEditor::paintMeterReadouts(juce::Graphics& g, float scale)
{
    // Nothing is drawn until feedMeters has stored a first readout.
    if (shownMeterReadouts.isEmpty())
        return;

    const auto area = meterReadoutBounds.toFloat() * scale;
    const auto lines = juce::StringArray::fromLines(shownMeterReadouts);
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)0xb2));
    g.setFont(juce::Font(meterReadoutFontHeight * scale));
    g.drawText(lines[0], area.withHeight(area.getHeight() * 0.5f), juce::Justification::centred, true);
    g.drawText(lines[1], area.withTrimmedTop(area.getHeight() * 0.5f), juce::Justification::centred, true);
}
