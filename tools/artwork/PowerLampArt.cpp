/*
 * Renders the power lamp strip: frame 0 dark and frame 1 lit, each the lamp frame's size, stacked
 * top to bottom. A per-pixel shader paints, from the back, a soft drop shadow, a red glow on the
 * panel when lit, and the bezel. The bezel is a faceted red jewel, a thin chrome ring and a glossy
 * black outer ring.
 */
#include "PowerLampArt.h"

#include "Canvas.h"
#include "PictureLayout.h"
#include "Shading.h"
#include "ValueNoise.h"

namespace art
{
namespace
{
constexpr float degrees = pi / 180.0f;
constexpr float jewelRadius = 43.0f, ringRadius = 47.0f, bezelRadius = 64.0f;

// Unit normal tipped tiltRadians away from the viewer towards direction angle; zero tilt faces
// straight out.
Vec3 tilted(float angle, float tiltRadians)
{
    return {std::cos(angle) * std::sin(tiltRadians), std::sin(angle) * std::sin(tiltRadians),
            std::cos(tiltRadians)};
}

// The jewel is cut as a flat table, a ring of 8 facets and an outer ring of 16.
struct Facet
{
    Vec3 normal;
    float variation; // 0..1, a per-facet difference in how much light the glass passes
};

Facet facetAt(float dx, float dy, const ValueNoise& hash)
{
    const auto r = std::hypot(dx, dy);
    const auto angle = std::atan2(dy, dx);
    if (r < 15.0f)
        return {{0.0f, 0.0f, 1.0f}, 0.8f};

    const auto inner = r < 30.0f;
    const auto count = inner ? 8 : 16;
    const auto width = 2.0f * pi / (float)count;
    const auto offset = inner ? 0.0f : width * 0.5f;
    // Rounding to the nearest index centres each facet on its facet angle, and the half-width
    // offset puts the outer seams between the inner ones. Example: the inner width is π/4, so
    // angle 0.5 gives floor(0.637 + 0.5) = 1, facet angle π/4.
    const auto index = (int)std::floor((angle - offset) / width + 0.5f);
    const auto facetAngle = (float)index * width + offset;
    return {tilted(facetAngle, (inner ? 24.0f : 47.0f) * degrees), hash.cellValue(index, inner ? 1 : 2)};
}

struct LampShader
{
    float cx, cy;
    bool lit;
    ValueNoise hash{0x1a3f};

    Rgba operator()(float x, float y) const
    {
        const auto dx = x - cx, dy = y - cy;
        const auto r = std::hypot(dx, dy);

        // A drop shadow offset 6 right and 9 down, fading across 20 px around the bezel edge; the
        // glow and then the bezel are laid over it.
        Rgba c = Rgba{}.withAlpha(0.6f * (1.0f - smoothstep(bezelRadius - 10.0f, bezelRadius + 10.0f,
                                                            std::hypot(dx - 6.0f, dy - 9.0f))));
        if (lit)
            c = glow(r).over(c);
        if (r < bezelRadius)
            c = bezel(dx, dy, r).over(c);
        return c;
    }

    static Rgba glow(float r)
    {
        // Light spilling from the lens lights the panel around the bezel; it fades to nothing before
        // the frame's edge so no seam shows.
        const auto a =
            0.9f * std::exp(-std::max(0.0f, r - bezelRadius + 4.0f) / 9.0f) * smoothstep(92.0f, 78.0f, r);
        return Rgba{1.0f, 0.045f, 0.02f, 1.0f} * a;
    }

    Rgba bezel(float dx, float dy, float r) const
    {
        if (r < jewelRadius)
            return jewel(dx, dy, r);
        const auto angle = std::atan2(dy, dx);
        if (r < ringRadius)
        {
            const auto t = (r - jewelRadius) / (ringRadius - jewelRadius);
            // Across the ring, t runs 0..1 from its inner to its outer edge, so the tilt sweeps
            // -60 to +60 degrees, shading it as a rounded bead.
            return shading::chrome(tilted(angle, (t * 2.0f - 1.0f) * 60.0f * degrees), 0.8f);
        }
        const auto t = (r - ringRadius) / (bezelRadius - ringRadius);
        const auto normal = tilted(angle, (t * 2.0f - 1.0f) * 62.0f * degrees);
        auto c = shading::glossyBlack(normal, 0.025f);
        if (lit)
        {
            const auto spill = 0.35f * (1.0f - t) * (1.0f - t) + 0.25f * smoothstep(0.75f, 1.0f, t);
            c = c + Rgba{spill, spill * 0.04f, spill * 0.02f, 0.0f};
        }
        return c;
    }

    Rgba jewel(float dx, float dy, float r) const
    {
        const auto facet = facetAt(dx, dy, hash);
        const auto n = facet.normal;
        const auto key = shading::keyLight();
        // Light refracted through the cut gathers on the facets turned away from the lamp's key light.
        const auto through = 0.3f + 0.7f * clamp01(-(n.x * key.x + n.y * key.y) * 1.6f + 0.3f);
        const auto body = (0.35f + 0.65f * facet.variation) * through;
        const auto reflection = shading::fresnel(n, 0.05f) * shading::environment(shading::reflectedView(n));
        const auto sparkle = 1.6f * shading::softbox(n, 4.0f, 10.0f);
        const auto white = reflection * 0.8f + sparkle;

        if (!lit)
        {
            const auto red = 0.16f * body + 0.02f;
            return Rgba::opaque(red + white, 0.004f + white, 0.004f + white);
        }

        const auto u = r / jewelRadius;
        // Lit emission falls linearly from 2.2 at the centre to 1.0 at the jewel's edge. Core adds
        // green and blue near the middle for a paler centre.
        const auto emission = (2.2f - 1.2f * u) * (0.55f + 0.45f * body);
        const auto core = 1.4f * smoothstep(0.65f, 0.0f, u);
        return Rgba::opaque(emission + white, 0.05f * emission + 0.35f * core + white,
                            0.02f * emission + 0.12f * core + white);
    }
};

void renderFrame(bool lit, juce::Image& strip, int y0)
{
    const auto w = layout::powerLamp.width, h = layout::powerLamp.height;
    const auto centre = layout::powerLamp.centreInFrame();
    Canvas canvas(w, h);
    canvas.paintOver({0, 0, w, h}, 4, LampShader{centre.x, centre.y, lit});
    canvas.copyInto(strip, y0);
}
} // namespace

juce::Image PowerLampArt::renderStrip() const
{
    juce::Image strip(juce::Image::ARGB, layout::powerLamp.width, layout::powerLamp.height * 2, true);
    renderFrame(false, strip, 0);
    renderFrame(true, strip, layout::powerLamp.height);
    return strip;
}
} // namespace art
