#include "DriveKnobArt.h"

#include "Canvas.h"
#include "PictureLayout.h"
#include "Shading.h"

namespace art
{
namespace
{
constexpr float radius = layout::driveKnobRadius;

// Profile of the knob as the tilt of its surface (radians from facing the viewer) against the distance
// from the centre in knob radii: a shallow dome with a rounded shoulder, a narrow groove, and a flat
// skirt with a rounded rim.
struct ProfilePoint
{
    float tilt;
    float occlusion;
};

float roundOver(float t)
{
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}

ProfilePoint profile(float u)
{
    constexpr float degrees = pi / 180.0f;
    if (u < 0.78f)
        return {std::atan(0.75f * u), 1.0f};
    if (u < 0.86f)
        return {(30.0f + 45.0f * roundOver((u - 0.78f) / 0.08f)) * degrees, 1.0f};
    if (u < 0.875f)
        return {-28.0f * degrees, 0.45f};
    const auto t = (u - 0.875f) / 0.125f;
    return {(6.0f + 76.0f * roundOver(t)) * degrees, mix(0.7f, 1.0f, smoothstep(0.0f, 0.3f, t))};
}

// Lit colour of the knob surface at (dx, dy) from the centre, painted with the given albedo.
Rgba surface(float dx, float dy, float albedo)
{
    const auto r = std::sqrt(dx * dx + dy * dy);
    const auto u = r / radius;
    const auto p = profile(u);
    const auto radial = r > 0.0f ? Vec3{dx / r, dy / r, 0.0f} : Vec3{};
    const auto normal = Vec3{radial.x * std::sin(p.tilt), radial.y * std::sin(p.tilt), std::cos(p.tilt)};
    return shading::glossyBlack(normal, albedo).tinted(p.occlusion);
}

float groundShadow(float dx, float dy)
{
    const auto soft =
        0.55f * (1.0f - smoothstep(radius - 34.0f, radius + 26.0f, std::hypot(dx - 12.0f, dy - 18.0f)));
    const auto contact =
        0.5f * (1.0f - smoothstep(radius - 6.0f, radius + 7.0f, std::hypot(dx - 3.0f, dy - 5.0f)));
    return 1.0f - (1.0f - soft) * (1.0f - contact);
}

// The knob painted entirely with one albedo, over its shadow.
Canvas renderBody(float albedo)
{
    const auto centre = layout::driveKnob.centreInFrame();
    Canvas canvas(layout::driveKnob.width, layout::driveKnob.height);
    canvas.paintOver({0, 0, canvas.getWidth(), canvas.getHeight()}, 1,
                     [centre](float x, float y)
                     { return Rgba{}.withAlpha(groundShadow(x - centre.x, y - centre.y)); });
    canvas.paintOver({0, 0, canvas.getWidth(), canvas.getHeight()}, 3,
                     [centre, albedo](float x, float y)
                     {
                         const auto dx = x - centre.x, dy = y - centre.y;
                         if (dx * dx + dy * dy > radius * radius)
                             return Rgba{};
                         return surface(dx, dy, albedo);
                     });
    return canvas;
}

// Signed distance in pixels from the pointer line at the given angle (negative inside).
float pointerDistance(float dx, float dy, float angleRadians)
{
    const auto along = dx * std::sin(angleRadians) - dy * std::cos(angleRadians);
    const auto across = dx * std::cos(angleRadians) + dy * std::sin(angleRadians);
    constexpr float start = 0.30f * radius, end = 0.83f * radius, halfWidth = 5.5f;
    const auto clamped = std::clamp(along, start, end);
    return std::hypot(along - clamped, across) - halfWidth;
}
} // namespace

juce::Image DriveKnobArt::renderStrip() const
{
    const auto black = renderBody(0.012f);
    const auto white = renderBody(0.8f);
    const auto w = layout::driveKnob.width, h = layout::driveKnob.height;
    const auto centre = layout::driveKnob.centreInFrame();

    juce::Image strip(juce::Image::ARGB, w, h * layout::knobFrames, true);
    for (int frame = 0; frame < layout::knobFrames; ++frame)
    {
        const auto angle = layout::driveAngleDegrees((float)frame) * pi / 180.0f;
        Canvas canvas = black;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto paint =
                    coverage(pointerDistance((float)x + 0.5f - centre.x, (float)y + 0.5f - centre.y, angle));
                if (paint > 0.0f)
                    canvas.set(x, y, mix(black.get(x, y), white.get(x, y), paint));
            }
        canvas.copyInto(strip, frame * h);
    }
    return strip;
}
} // namespace art
