/*
 * Draws one output meter from the level and peak fields that the editor writes on its timer, and
 * gives screen readers the same values through a read-only value interface whose text uses the
 * same dB conversion.
 */
#include "editor/LevelMeter.h"

namespace
{
// The caption band at the top holds the channel label; the bar gets the rest, 1960 of the 2020
// layout units.
constexpr float captionHeight = 60.0f;

class LevelReading : public juce::AccessibilityValueInterface
{
public:
    explicit LevelReading(const VerticalLEDMeter& m) : meter(m) {}

    bool isReadOnly() const override { return true; }
    // The raw bar fraction, 0 to 1, matching the range reported below; setValue and
    // setValueAsString ignore input.
    double getCurrentValue() const override { return meter.level; }
    void setValue(double) override {}
    juce::String getCurrentValueAsString() const override
    {
        return VerticalLEDMeter::decibelsText(meter.level) + " dB, peak " +
               VerticalLEDMeter::decibelsText(meter.peak) + " dB";
    }
    void setValueAsString(const juce::String&) override {}
    AccessibleValueRange getRange() const override { return {{0.0, 1.0}, 0.0}; }

private:
    const VerticalLEDMeter& meter;
};
} // namespace

juce::String VerticalLEDMeter::decibelsText(float barLevel)
{
    // Converts a bar fraction to dB: 0.5 gives 20 * log10(0.5) = -6.0. At or below 0.0001 the text
    // is fixed at -60, which also keeps zero out of the logarithm.
    return juce::String(barLevel <= 0.0001f ? -60.0f : 20.0f * std::log10(barLevel), 1);
}

std::unique_ptr<juce::AccessibilityHandler> VerticalLEDMeter::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::progressBar, juce::AccessibilityActions(),
        juce::AccessibilityHandler::Interfaces{
            std::unique_ptr<juce::AccessibilityValueInterface>(std::make_unique<LevelReading>(*this))});
}

VerticalLEDMeter::VerticalLEDMeter()
{
    // The meter takes no mouse clicks, so presses on it reach the editor underneath.
    setInterceptsMouseClicks(false, false);
}

void VerticalLEDMeter::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth(), h = (float)getHeight();

    g.setColour(juce::Colour(0xfff0f0f0));
    g.setFont(juce::Font(40.0f, juce::Font::bold));
    g.drawText(channelLabel, juce::Rectangle<float>(0.0f, 0.0f, w, captionHeight),
               juce::Justification::centred, true);

    const auto barHeight = juce::jmax(0.0f, h - captionHeight);
    const auto barBottom = barHeight + captionHeight;
    g.setColour(juce::Colour(0xff2a2a2a));
    g.fillRoundedRectangle(0.0f, captionHeight, w, barHeight, 4.0f);

    if (level > 0.0f)
    {
        // The fill grows up from the bar's bottom: level 0.25 in the 1960-unit bar gives fillTop =
        // 2020 - 490 = 1530.
        const auto fillTop = barBottom - level * barHeight;
        const auto fillHeight = juce::jmax(0.0f, barBottom - fillTop);
        juce::ColourGradient gradient(juce::Colours::white, w * 0.5f, fillTop + fillHeight,
                                      juce::Colour(0xff808080), w * 0.5f, fillTop, false);
        gradient.addColour(0.7, juce::Colour(0xffc0c0c0));
        g.setGradientFill(gradient);
        // Inset by 3 units on every side inside the dark track; jmax keeps a tiny fill from
        // getting a negative size.
        g.fillRoundedRectangle(3.0f, fillTop + 3.0f, juce::jmax(0.0f, w - 6.0f),
                               juce::jmax(0.0f, fillHeight - 6.0f), 3.0f);
    }

    if (peak > 0.0f)
    {
        // The peak marker is a 4-unit strip centred on the peak's height, drawn after the fill so
        // it stays visible above it.
        const auto peakY = barBottom - peak * barHeight;
        g.setColour(juce::Colours::white);
        g.fillRect(3.0f, peakY - 2.0f, w - 6.0f, 4.0f);
    }
}
