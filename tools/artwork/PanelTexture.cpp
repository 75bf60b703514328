#include "PanelTexture.h"

#include "PictureLayout.h"
#include "Shading.h"

namespace art
{
namespace
{
constexpr float width = (float)layout::panelWidth, height = (float)layout::panelHeight;
constexpr float cornerRadius = 44.0f, bevelWidth = 16.0f;

// Signed distance from the panel's rounded outline (positive inside) and the outline's outward
// direction at the nearest point.
float insideDistance(float x, float y, float& outX, float& outY)
{
    const auto qx = std::abs(x - width * 0.5f) - (width * 0.5f - cornerRadius);
    const auto qy = std::abs(y - height * 0.5f) - (height * 0.5f - cornerRadius);
    const auto sx = x < width * 0.5f ? -1.0f : 1.0f, sy = y < height * 0.5f ? -1.0f : 1.0f;
    if (qx > 0.0f && qy > 0.0f)
    {
        const auto len = std::hypot(qx, qy);
        outX = sx * qx / len;
        outY = sy * qy / len;
        return cornerRadius - len;
    }
    if (qx > qy)
    {
        outX = sx;
        outY = 0.0f;
        return cornerRadius - qx;
    }
    outX = 0.0f;
    outY = sy;
    return cornerRadius - qy;
}

// Scuffs: short, slightly curved hairlines, denser around the knobs where fingers and feet go.
void drawScratches(juce::Graphics& g)
{
    DeterministicRandom random(0x5c2a7c4eULL);
    const juce::Point<float> hotSpots[] = {
        layout::driveKnob.centreOnPanel(), layout::toneKnob.centreOnPanel(),
        layout::modelTypeSwitch.centreOnPanel(), layout::zModeSwitch.centreOnPanel()};
    for (int i = 0; i < 150; ++i)
    {
        juce::Point<float> start;
        if (i % 2 == 0)
        {
            const auto& spot = hotSpots[(size_t)(i / 2) % 4];
            start =
                spot.getPointOnCircumference(random.uniform(200.0f, 420.0f), random.uniform(0.0f, 2.0f * pi));
        }
        else
        {
            start = {random.uniform(30.0f, width - 30.0f), random.uniform(30.0f, height - 30.0f)};
        }
        const auto length = i % 9 == 0 ? random.uniform(80.0f, 200.0f) : random.uniform(10.0f, 60.0f);
        const auto direction = random.uniform(0.0f, pi);
        const auto end = start.getPointOnCircumference(length, direction);
        const auto bend =
            start.getPointOnCircumference(length * 0.5f, direction) +
            juce::Point<float>(random.uniform(-1.0f, 1.0f), random.uniform(-1.0f, 1.0f)) * length * 0.12f;

        juce::Path scratch;
        scratch.startNewSubPath(start);
        scratch.quadraticTo(bend, end);
        g.setColour(juce::Colours::white.withAlpha(random.uniform(0.15f, 0.5f)));
        g.strokePath(scratch, juce::PathStrokeType(random.uniform(0.5f, 1.2f), juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    }
}
} // namespace

PanelTexture::PanelTexture() : scratches(layout::panelWidth, layout::panelHeight, drawScratches) {}

float PanelTexture::wearAt(int x, int y) const
{
    const auto fx = (float)x + 0.5f, fy = (float)y + 0.5f;
    float outX = 0.0f, outY = 0.0f;
    const auto edge = insideDistance(fx, fy, outX, outY);
    // Edges get knocked: the paint chips where coarse noise peaks, more often near the very edge.
    const auto nearEdge = 1.0f - smoothstep(3.0f, 16.0f, edge);
    const auto chipped = smoothstep(0.3f, 0.42f, chips.fractal(fx / 14.0f, fy / 14.0f, 3));
    return std::max(chipped * nearEdge, 0.6f * scratches.at(x, y));
}

Rgba PanelTexture::paintAt(int x, int y) const
{
    const auto fx = (float)x + 0.5f, fy = (float)y + 0.5f;
    float outX = 0.0f, outY = 0.0f;
    const auto edge = insideDistance(fx, fy, outX, outY);

    // The studio light falls off a little from the top left to the bottom right.
    const auto falloff = 1.07f - 0.15f * (0.55f * fx / width + 0.45f * fy / height);
    const auto mottling = 1.0f + 0.05f * mottle.fractal(fx / 260.0f, fy / 260.0f, 4);
    // Brushed grain: long in x, thin in y.
    const auto brushed = 1.0f + 0.035f * grain.fractal(fx / 320.0f, fy / 1.6f, 2);

    // The rounded edge: the surface turns away from the viewer over the last few pixels.
    const auto bevel = 1.0f - clamp01(edge / bevelWidth);
    const auto tilt = 50.0f * pi / 180.0f * bevel * bevel;
    const Vec3 normal{outX * std::sin(tilt), outY * std::sin(tilt), std::cos(tilt)};
    const auto lighting = shading::diffuse(normal) / shading::diffuse({0.0f, 0.0f, 1.0f});
    const auto gloss =
        0.05f * shading::highlight(normal, 24.0f) + 0.12f * bevel * shading::softbox(normal, 20.0f, 45.0f);

    const auto paint = shading::panelTeal().tinted(falloff * mottling * brushed * lighting);
    // Where the paint is gone, brushed aluminium shows.
    const auto metalShade = 0.36f * falloff * brushed * lighting;
    const auto metal = Rgba::opaque(metalShade, metalShade * 1.01f, metalShade * 1.03f);
    const auto surface = mix(paint, metal, wearAt(x, y));
    return surface + Rgba{gloss, gloss, gloss, 0.0f};
}

void PanelTexture::paint(Canvas& canvas) const
{
    const auto background = fromSrgb(0x1a, 0x1a, 0x1a);
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
        {
            float outX = 0.0f, outY = 0.0f;
            const auto inside = coverage(-insideDistance((float)x + 0.5f, (float)y + 0.5f, outX, outY));
            canvas.set(x, y, inside > 0.0f ? mix(background, paintAt(x, y), inside) : background);
        }
}
} // namespace art
