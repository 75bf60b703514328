#pragma once

#include "ArtMath.h"

// The studio every picture is lit in: one soft key light from the top left, a weak fill from the right,
// a viewer looking straight at the panel. Directions use screen axes: x right, y down, z out of the
// panel towards the viewer.
namespace art::shading
{
// Unit vector towards the key light (top left, in front of the panel).
Vec3 keyLight();

// Lambert term of the key light plus a little ambient light.
float diffuse(Vec3 normal);

// Blinn-Phong highlight of the key light for a surface with the given exponent.
float highlight(Vec3 normal, float exponent);

// A soft-edged disc: the key light's softbox seen in a mirror-like surface. Radii in degrees.
float softbox(Vec3 normal, float innerDegrees, float outerDegrees);

// Schlick's approximation of the Fresnel reflectance for a surface with normal-incidence reflectance f0.
float fresnel(Vec3 normal, float f0);

// Brightness of the studio seen in a mirror along the reflected direction: bright ceiling, dark
// horizon, dim floor, the key softbox top left and a fill strip to the right.
float environment(Vec3 reflected);

// The studio in colour: as `environment`, but reflections that graze the panel pick up its teal.
Rgba environmentColour(Vec3 reflected);

// The teal of the panel's paint under the studio light, in linear light.
Rgba panelTeal();

// Reflection of the view direction about a surface normal.
Vec3 reflectedView(Vec3 normal);

// A polished metal surface: environment reflection with a slightly cool tint.
Rgba chrome(Vec3 normal, float reflectance = 0.85f);

// Glossy black plastic: dark diffuse body, soft sheen and a crisp softbox reflection; neutral grey.
Rgba glossyBlack(Vec3 normal, float albedo);
} // namespace art::shading
