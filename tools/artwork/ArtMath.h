#pragma once

#include <algorithm>
#include <cmath>

// Small vector and colour maths for the procedural artwork. All shading runs in linear light; colours
// are premultiplied by their alpha.
namespace art
{
constexpr float pi = 3.14159265358979f;

struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    float length() const { return std::sqrt(dot(*this)); }
    Vec3 normalised() const
    {
        const auto len = length();
        return len > 0.0f ? *this * (1.0f / len) : Vec3{0.0f, 0.0f, 1.0f};
    }
};

// Mirror direction of `incident` about the unit normal `n`.
inline Vec3 reflect(Vec3 incident, Vec3 n)
{
    return incident - n * (2.0f * incident.dot(n));
}

struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    static Rgba opaque(float r, float g, float b) { return {r, g, b, 1.0f}; }
    Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Porter-Duff "over": this colour on top of `below`.
    Rgba over(Rgba below) const { return *this + below * (1.0f - a); }
    Rgba withAlpha(float alpha) const { return {r * alpha, g * alpha, b * alpha, alpha}; }
    Rgba tinted(float s) const { return {r * s, g * s, b * s, a}; }
};

inline float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Rgba mix(Rgba a, Rgba b, float t)
{
    return a * (1.0f - t) + b * t;
}

inline float smoothstep(float edge0, float edge1, float v)
{
    const auto t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// Pixel coverage of a shape from its signed distance in pixels (negative inside): a one-pixel ramp.
inline float coverage(float signedDistance)
{
    return clamp01(0.5f - signedDistance);
}

// sRGB transfer functions (IEC 61966-2-1).
inline float srgbToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float linearToSrgb(float c)
{
    c = clamp01(c);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// An opaque colour given as 8-bit sRGB components, converted to linear light.
inline Rgba fromSrgb(int r, int g, int b)
{
    return Rgba::opaque(srgbToLinear((float)r / 255.0f), srgbToLinear((float)g / 255.0f),
                        srgbToLinear((float)b / 255.0f));
}
} // namespace art
