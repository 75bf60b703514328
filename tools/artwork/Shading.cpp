/*
 * Computes the studio's lighting terms from a surface normal: diffuse and highlight terms from the
 * key light, a softbox disc and a mirror environment along the reflected view direction, and a
 * Schlick Fresnel weight. environment gives brightness, environmentColour adds the panel's teal at
 * grazing angles, and chrome and glossyBlack combine these into finished colours. Every function
 * reads the same fixed key, fill and view directions, so none keeps state and they can be called
 * in any order.
 */
#include "Shading.h"

namespace art::shading
{
namespace
{
const Vec3 key = Vec3{-0.48f, -0.62f, 0.62f}.normalised();
const Vec3 fill = Vec3{0.85f, -0.1f, 0.5f}.normalised();
const Vec3 view{0.0f, 0.0f, 1.0f};

float lobe(Vec3 direction, Vec3 towards, float innerDegrees, float outerDegrees)
{
    const auto c = direction.dot(towards);
    // Cosines fall as angles grow, so the outer cosine is the lower edge: the result is 1 within
    // innerDegrees of towards, 0 beyond outerDegrees and smooth between; 9 and 24 degrees give
    // edges near 0.988 and 0.914.
    return smoothstep(std::cos(outerDegrees * pi / 180.0f), std::cos(innerDegrees * pi / 180.0f), c);
}
} // namespace

Vec3 keyLight()
{
    return key;
}

Vec3 reflectedView(Vec3 normal)
{
    // The incoming ray points into the panel, hence the negated view; a flat normal (0, 0, 1)
    // reflects it straight back to view.
    return reflect(view * -1.0f, normal);
}

float diffuse(Vec3 normal)
{
    // Never below 0.12, so faces turned away from the key light keep some ambient level.
    return 0.12f + 0.88f * std::max(0.0f, normal.dot(key));
}

float highlight(Vec3 normal, float exponent)
{
    const auto halfway = (key + view).normalised();
    return std::pow(std::max(0.0f, normal.dot(halfway)), exponent);
}

float softbox(Vec3 normal, float innerDegrees, float outerDegrees)
{
    return lobe(reflectedView(normal), key, innerDegrees, outerDegrees);
}

float fresnel(Vec3 normal, float f0)
{
    const auto c = clamp01(normal.dot(view));
    // Facing the viewer, c is 1 and the result is f0; it rises towards 1 as the surface turns
    // edge-on.
    return f0 + (1.0f - f0) * std::pow(1.0f - c, 5.0f);
}

float environment(Vec3 r)
{
    // r.y < 0 looks up towards the ceiling, r.z near 0 grazes the horizon.
    const auto ceiling = smoothstep(0.45f, -0.8f, r.y);
    auto brightness = mix(0.03f, 0.6f, ceiling * ceiling);
    // The lit studio wall behind the viewer, seen in surfaces that face the front.
    brightness += 0.2f * smoothstep(0.5f, 1.0f, r.z);
    // Reflections near the panel plane (r.z under 0.02) keep only 12% of the brightness gathered
    // so far.
    brightness *= mix(0.12f, 1.0f, smoothstep(0.02f, 0.45f, r.z));
    // A long strip light across the ceiling puts a streak on every rounded edge facing up.
    brightness += 0.9f * smoothstep(0.16f, 0.04f, std::abs(r.y + 0.78f)) * smoothstep(0.0f, 0.3f, r.z);
    // The key and fill lobes can push the sum well above 1; nothing here clamps it.
    brightness += 2.6f * lobe(r, key, 9.0f, 24.0f);
    brightness += 0.35f * lobe(r, key, 20.0f, 55.0f);
    brightness += 0.5f * lobe(r, fill, 6.0f, 20.0f);
    return brightness;
}

Rgba panelTeal()
{
    return fromSrgb(36, 116, 118);
}

Rgba environmentColour(Vec3 r)
{
    const auto e = environment(r);
    const auto grazing = 1.0f - smoothstep(0.0f, 0.2f, r.z);
    const auto panel = panelTeal().tinted(0.3f * grazing);
    // Blue is weighted slightly above red, which gives reflections their cool cast.
    return Rgba::opaque(e * 0.96f + panel.r, e * 0.99f + panel.g, e * 1.04f + panel.b);
}

Rgba chrome(Vec3 normal, float reflectance)
{
    return environmentColour(reflectedView(normal)).tinted(reflectance);
}

Rgba glossyBlack(Vec3 normal, float albedo)
{
    const auto body = albedo * diffuse(normal);
    const auto sheen = 0.05f * highlight(normal, 10.0f) + 0.45f * softbox(normal, 5.0f, 15.0f);
    const auto mirror = fresnel(normal, 0.045f) * environment(reflectedView(normal)) * 0.6f;
    const auto v = body + sheen + mirror;
    return Rgba::opaque(v, v, v);
}
} // namespace art::shading
