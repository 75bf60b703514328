#include "ToneKnobArt.h"

#include "Canvas.h"
#include "PictureLayout.h"
#include "Shading.h"

namespace art
{
namespace
{
constexpr float skirtRadius = layout::toneSkirtRadius;
constexpr float degrees = pi / 180.0f;

// The pointer head is a tapered capsule along the pointer axis: a broad rounded back and a narrow
// rounded tip reaching past the skirt.
constexpr float backCentre = -70.0f, backRadius = 80.0f;
constexpr float tipRadius = 16.0f, tipCentre = layout::tonePointerReach - tipRadius;
constexpr float headHeight = 44.0f, bevelWidth = 40.0f;
constexpr float bakeliteAlbedo = 0.012f;

// Knob-local coordinates: `along` points from the centre to the tip, `across` to its right.
struct Local
{
    float along, across;
};

Local toLocal(float dx, float dy, float angle)
{
    return {dx * std::sin(angle) - dy * std::cos(angle), dx * std::cos(angle) + dy * std::sin(angle)};
}

// Signed distance from the head's outline (negative inside), after Inigo Quilez's "uneven capsule".
float headDistance(Local p)
{
    const auto x = std::abs(p.across), y = p.along - backCentre;
    const auto length = tipCentre - backCentre;
    const auto b = (backRadius - tipRadius) / length;
    const auto a = std::sqrt(1.0f - b * b);
    const auto k = -b * x + a * y;
    if (k < 0.0f)
        return std::hypot(x, y) - backRadius;
    if (k > a * length)
        return std::hypot(x, y - length) - tipRadius;
    return a * x + b * y - backRadius;
}

float headDistance(float dx, float dy, float angle)
{
    return headDistance(toLocal(dx, dy, angle));
}

// The white line inlaid along the top of the head.
float lineDistance(Local p)
{
    const auto clamped = std::clamp(p.along, -6.0f, tipCentre - 14.0f);
    return std::hypot(p.along - clamped, p.across) - 4.5f;
}

// Height of the head above the skirt for a point `depth` pixels inside its outline: a quarter-round
// bevel up to a flat top. Returns the height's derivative with respect to depth as well.
std::pair<float, float> headProfile(float depth)
{
    const auto t = std::clamp(depth / bevelWidth, 0.0f, 1.0f);
    const auto s = 1.0f - t;
    const auto root = std::sqrt(std::max(1.0e-4f, 1.0f - s * s));
    return {headHeight * root, t < 1.0f ? headHeight * s / (root * bevelWidth) : 0.0f};
}

struct SkirtPoint
{
    float tilt, occlusion;
};

SkirtPoint skirtProfile(float u)
{
    if (u < 0.83f)
        return {8.0f * degrees * u / 0.83f, 1.0f};
    if (u < 0.85f)
        return {-26.0f * degrees, 0.45f};
    const auto t = (u - 0.85f) / 0.15f;
    return {(5.0f + 75.0f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)))) * degrees,
            mix(0.75f, 1.0f, smoothstep(0.0f, 0.25f, t))};
}

Rgba skirt(float dx, float dy)
{
    const auto r = std::hypot(dx, dy);
    if (r > skirtRadius)
        return {};
    const auto p = skirtProfile(r / skirtRadius);
    const auto radial = r > 0.0f ? Vec3{dx / r, dy / r, 0.0f} : Vec3{};
    const auto normal = Vec3{radial.x * std::sin(p.tilt), radial.y * std::sin(p.tilt), std::cos(p.tilt)};
    return shading::glossyBlack(normal, bakeliteAlbedo).tinted(p.occlusion);
}

float skirtShadow(float dx, float dy)
{
    const auto soft = 0.55f * (1.0f - smoothstep(skirtRadius - 30.0f, skirtRadius + 26.0f,
                                                 std::hypot(dx - 12.0f, dy - 17.0f)));
    const auto contact =
        0.5f * (1.0f - smoothstep(skirtRadius - 5.0f, skirtRadius + 7.0f, std::hypot(dx - 3.0f, dy - 4.0f)));
    return 1.0f - (1.0f - soft) * (1.0f - contact);
}

Canvas renderSkirt()
{
    const auto centre = layout::toneKnob.centreInFrame();
    Canvas canvas(layout::toneKnob.width, layout::toneKnob.height);
    const juce::Rectangle<int> all{0, 0, canvas.getWidth(), canvas.getHeight()};
    canvas.paintOver(all, 1,
                     [centre](float x, float y)
                     { return Rgba{}.withAlpha(skirtShadow(x - centre.x, y - centre.y)); });
    canvas.paintOver(all, 3, [centre](float x, float y) { return skirt(x - centre.x, y - centre.y); });
    return canvas;
}

// Shadow the head throws: short on the skirt just below it, longer where it reaches the panel.
float headShadow(float dx, float dy, float angle, float onSkirt)
{
    const auto near = 1.0f - smoothstep(-8.0f, 16.0f, headDistance(dx - 11.0f, dy - 15.0f, angle));
    const auto far = 1.0f - smoothstep(-14.0f, 26.0f, headDistance(dx - 26.0f, dy - 34.0f, angle));
    const auto contact = 1.0f - smoothstep(0.0f, 24.0f, headDistance(dx, dy, angle));
    return mix(0.5f * far, std::max(0.55f * near, 0.35f * contact), onSkirt);
}

Rgba head(float dx, float dy, float angle)
{
    const auto local = toLocal(dx, dy, angle);
    const auto distance = headDistance(local);
    const auto cover = coverage(distance);
    if (cover <= 0.0f)
        return {};

    constexpr float e = 0.5f;
    const auto gx = (headDistance(dx + e, dy, angle) - headDistance(dx - e, dy, angle)) / (2.0f * e);
    const auto gy = (headDistance(dx, dy + e, angle) - headDistance(dx, dy - e, angle)) / (2.0f * e);
    const auto slope = headProfile(-distance).second;
    // Height grows with depth (-distance), so its gradient is -slope times the distance gradient.
    const auto normal = Vec3{slope * gx, slope * gy, 1.0f}.normalised();

    const auto paint = coverage(lineDistance(local));
    const auto black = shading::glossyBlack(normal, bakeliteAlbedo);
    const auto white = shading::glossyBlack(normal, 0.78f);
    return mix(black, white, paint).withAlpha(1.0f) * cover;
}
} // namespace

juce::Image ToneKnobArt::renderStrip() const
{
    const auto base = renderSkirt();
    const auto w = layout::toneKnob.width, h = layout::toneKnob.height;
    const auto centre = layout::toneKnob.centreInFrame();

    juce::Image strip(juce::Image::ARGB, w, h * layout::knobFrames, true);
    for (int frame = 0; frame < layout::knobFrames; ++frame)
    {
        const auto angle = layout::toneAngleDegrees((float)frame) * degrees;
        Canvas canvas = base;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto dx = (float)x + 0.5f - centre.x, dy = (float)y + 0.5f - centre.y;
                if (std::hypot(dx, dy) > layout::tonePointerReach + 60.0f)
                    continue;
                const auto onSkirt = coverage(std::hypot(dx, dy) - skirtRadius);
                canvas.blendOver(x, y, Rgba{}.withAlpha(headShadow(dx, dy, angle, onSkirt)));
                canvas.blendOver(x, y, head(dx, dy, angle));
            }
        canvas.copyInto(strip, frame * h);
    }
    return strip;
}
} // namespace art
