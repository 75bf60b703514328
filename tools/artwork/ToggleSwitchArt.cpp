#include "ToggleSwitchArt.h"

#include "Canvas.h"
#include "PictureLayout.h"
#include "Shading.h"

namespace art
{
namespace
{
constexpr float degrees = pi / 180.0f;

// Dimensions of the model-type switch in pixels; the Z-mode switch scales them.
constexpr float washerRadius = 94.0f;
constexpr float nutRadius = 80.0f; // centre to corner
constexpr float nutChamfer = 10.0f;
constexpr float nutRotation = 8.0f * degrees;
constexpr float bushingOuter = 46.0f, bushingInner = 27.0f;
constexpr float leverLength = 150.0f; // centre to the middle of the ball
constexpr float shaftBaseRadius = 14.0f, shaftTipRadius = 10.0f;
constexpr float ballRadius = 24.0f;
constexpr float leverElevation = 20.0f * degrees; // the lever leans out of the panel at this angle

Vec3 tilted(float dirX, float dirY, float tiltRadians)
{
    return {dirX * std::sin(tiltRadians), dirY * std::sin(tiltRadians), std::cos(tiltRadians)};
}

// Signed distance to a regular hexagon of the given centre-to-corner radius (negative inside), with
// the direction of the nearest edge's outward normal.
float hexagonDistance(float x, float y, float radius, float& normalX, float& normalY)
{
    const auto apothem = radius * std::cos(pi / 6.0f);
    float best = -1.0e9f;
    for (int i = 0; i < 6; ++i)
    {
        const auto a = nutRotation + (float)i * pi / 3.0f;
        const auto d = x * std::cos(a) + y * std::sin(a) - apothem;
        if (d > best)
        {
            best = d;
            normalX = std::cos(a);
            normalY = std::sin(a);
        }
    }
    return best;
}

// Capsule with a radius that tapers from `r0` at `a` to `r1` at `b`; also reports how far along.
float taperedSegmentDistance(float px, float py, float ax, float ay, float bx, float by, float r0, float r1,
                             float& t)
{
    const auto vx = bx - ax, vy = by - ay;
    t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - (ax + vx * t), py - (ay + vy * t)) - mix(r0, r1, t);
}

struct SwitchShader
{
    float scale;
    float cx, cy;
    float leverDirection; // -1 up, +1 down

    Rgba operator()(float x, float y) const
    {
        const auto px = (x - cx) / scale, py = (y - cy) / scale;
        const auto r = std::hypot(px, py);
        const auto pixel = 1.0f / scale;
        Rgba c;

        // Soft shadow of the washer and nut on the panel.
        const auto shadow = 0.55f * (1.0f - smoothstep(washerRadius - 20.0f, washerRadius + 14.0f,
                                                       std::hypot(px - 9.0f, py - 13.0f)));
        c = Rgba{}.withAlpha(shadow);

        if (r < washerRadius)
            c = washer(px, py, r).over(c);

        float nx = 0.0f, ny = 0.0f;
        const auto nutDistance = hexagonDistance(px, py, nutRadius, nx, ny);
        if (nutDistance < 0.0f)
            c = nut(px, py, nutDistance, nx, ny).over(c);

        if (r < bushingOuter)
            c = bushing(px, py, r).over(c);

        c = Rgba{}.withAlpha(leverShadow(px, py, r)).over(c);
        c = lever(px, py, pixel).over(c);
        return c;
    }

    static Rgba washer(float px, float py, float r)
    {
        const auto edge = smoothstep(washerRadius - 5.0f, washerRadius, r);
        const auto normal = tilted(px / r, py / r, edge * 55.0f * degrees);
        // Turned steel: fine concentric rings vary the sheen a little.
        const auto rings = 0.92f + 0.08f * std::sin(r * 1.7f);
        return shading::chrome(normal, 0.7f * rings);
    }

    static Rgba nut(float px, float py, float distance, float nx, float ny)
    {
        const auto chamfer = smoothstep(-nutChamfer, 0.0f, distance);
        // A machined face is never perfectly flat: a slight bow spreads the reflection across it.
        const auto bow = Vec3{px * 0.0016f, py * 0.0016f, 1.0f}.normalised();
        const auto normal = chamfer > 0.0f ? tilted(nx, ny, 42.0f * degrees) : bow;
        const auto occlusion =
            mix(1.0f, 0.85f, smoothstep(bushingOuter + 10.0f, bushingOuter, std::hypot(px, py)));
        return shading::chrome(normal, 0.8f).tinted(occlusion);
    }

    static Rgba bushing(float px, float py, float r)
    {
        if (r < bushingInner)
            return Rgba::opaque(0.006f, 0.006f, 0.007f);
        // A rounded lip: the tilt runs from facing inwards at the hole to facing outwards at the rim.
        const auto t = (r - bushingInner) / (bushingOuter - bushingInner);
        const auto tilt = (t * 2.0f - 1.0f) * 70.0f * degrees;
        const auto threads = 0.9f + 0.1f * std::sin(r * 2.4f);
        return shading::chrome(tilted(px / r, py / r, tilt), 0.86f * threads);
    }

    // The lever's shadow falls to the bottom right, longer towards the raised tip.
    float leverShadow(float px, float py, float r) const
    {
        const auto tipX = 0.0f, tipY = leverLength * leverDirection;
        constexpr float reachX = 20.0f, reachY = 28.0f;
        float t = 0.0f;
        const auto shaft = taperedSegmentDistance(px, py, 4.0f, 6.0f, tipX + reachX, tipY + reachY,
                                                  shaftBaseRadius, shaftTipRadius, t);
        const auto ball = std::hypot(px - tipX - reachX - 4.0f, py - tipY - reachY - 6.0f) - ballRadius;
        const auto d = std::min(shaft, ball);
        const auto onNut = r < washerRadius ? 0.5f : 0.4f;
        return onNut * (1.0f - smoothstep(-6.0f, 12.0f, d));
    }

    Rgba lever(float px, float py, float pixel) const
    {
        const auto tipY = leverLength * leverDirection;
        // The lever is a chrome cylinder leaning out of the panel towards its tip. Its axis, seen from
        // the front, runs along y; the surface normal turns across its width from left to right.
        // `facing` is the cylinder's normal on its centre line: perpendicular to the axis, towards the
        // viewer.
        const Vec3 facing{0.0f, -leverDirection * std::sin(leverElevation), std::cos(leverElevation)};

        float t = 0.0f;
        const auto shaft =
            taperedSegmentDistance(px, py, 0.0f, 0.0f, 0.0f, tipY, shaftBaseRadius, shaftTipRadius, t);
        const auto ballDistance = std::hypot(px, py - tipY) - ballRadius;

        Rgba c;
        if (shaft < pixel)
        {
            const auto halfWidth = mix(shaftBaseRadius, shaftTipRadius, t);
            const auto across = std::clamp(px / halfWidth, -1.0f, 1.0f);
            const auto front = std::sqrt(1.0f - across * across);
            const auto normal = (Vec3{across, 0.0f, 0.0f} + facing * front).normalised();
            // The shaft disappears into the bushing's hole: darker where it enters.
            const auto entry = mix(0.35f, 1.0f, smoothstep(0.0f, 0.3f, t));
            c = shading::chrome(normal, 0.9f).tinted(entry);
        }
        if (ballDistance < pixel)
        {
            const auto bx = px / ballRadius, by = (py - tipY) / ballRadius;
            const auto bz = std::sqrt(std::max(0.0f, 1.0f - bx * bx - by * by));
            c = shading::chrome(Vec3{bx, by, bz}.normalised(), 0.92f);
        }
        return std::min(shaft, ballDistance) < 0.0f ? c : Rgba{};
    }
};
} // namespace

ToggleSwitchArt::ToggleSwitchArt(int w, int h, float s, bool firstUp)
    : width(w), stripHeight(h), scale(s), firstFrameLeverUp(firstUp)
{
}

ToggleSwitchArt ToggleSwitchArt::modelTypeSwitch()
{
    return {256, 862, 1.0f, false};
}

ToggleSwitchArt ToggleSwitchArt::zModeSwitch()
{
    return {298, 979, layout::zModeSwitchScale, true};
}

void ToggleSwitchArt::renderFrame(bool leverUp, juce::Image& strip, int y0) const
{
    const auto frameHeight = stripHeight / 2;
    Canvas canvas(width, frameHeight);
    const SwitchShader shader{scale, (float)width * 0.5f, (float)frameHeight * 0.5f, leverUp ? -1.0f : 1.0f};
    canvas.paintOver({0, 0, width, frameHeight}, 4, shader);
    canvas.copyInto(strip, y0);
}

juce::Image ToggleSwitchArt::renderStrip() const
{
    // An odd strip height leaves the last row outside both frames; it stays transparent.
    juce::Image strip(juce::Image::ARGB, width, stripHeight, true);
    renderFrame(firstFrameLeverUp, strip, 0);
    renderFrame(!firstFrameLeverUp, strip, stripHeight / 2);
    return strip;
}
} // namespace art
