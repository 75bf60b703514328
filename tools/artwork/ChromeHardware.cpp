/*
 * Paints two chrome bars across the panel and a cross-head screw at each end of each bar. Each
 * part is laid down as two layers on the canvas. First comes a soft shadow, black with alpha,
 * shifted down and to the right. Then comes the metal, whose surface normal, taken from a
 * distance-field shape, goes to shading::chrome. Shadows use one sample per pixel, while the metal
 * uses three or four per axis to smooth its hard outline.
 */
#include "ChromeHardware.h"

#include "PictureLayout.h"
#include "Shading.h"

namespace art
{
namespace
{
constexpr float degrees = pi / 180.0f;
constexpr float screwInset = 72.0f, screwRadius = 26.0f;
constexpr float barStart = 142.0f, barEnd = (float)layout::panelWidth - 142.0f, barRadius = 24.0f;

// Signed distance to a capsule whose axis runs from barStart + barRadius to barEnd - barRadius at
// height cy, negative inside: a point 30 px straight above the axis gives 30 - 24 = 6.
float stadiumDistance(float x, float y, float cy)
{
    const auto clamped = std::clamp(x, barStart + barRadius, barEnd - barRadius);
    return std::hypot(x - clamped, y - cy) - barRadius;
}

// Returns a unit vector that leans tiltRadians away from +z toward the unit direction dirX, dirY;
// zero tilt gives 0,0,1.
Vec3 tilted(float dirX, float dirY, float tiltRadians)
{
    return {dirX * std::sin(tiltRadians), dirY * std::sin(tiltRadians), std::cos(tiltRadians)};
}
} // namespace

void ChromeHardware::paint(Canvas& panel) const
{
    paintBar(panel, topBarY);
    paintBar(panel, bottomBarY);

    // The screws sit in the corners, in line with the bars.
    const auto right = (float)layout::panelWidth - screwInset;
    paintScrew(panel, screwInset, topBarY, 17.0f * degrees);
    paintScrew(panel, right, topBarY, 61.0f * degrees);
    paintScrew(panel, screwInset, bottomBarY, 38.0f * degrees);
    paintScrew(panel, right, bottomBarY, 82.0f * degrees);
}

void ChromeHardware::paintBar(Canvas& panel, float cy)
{
    // The area starts 10 px before the bar and runs 40 px past its right and bottom edges, which
    // leaves room for the shifted shadow.
    const juce::Rectangle<int> area{(int)barStart - 10, (int)(cy - barRadius) - 10,
                                    (int)(barEnd - barStart) + 50, (int)(barRadius * 2.0f) + 50};
    panel.paintOver(area, 1,
                    [cy](float x, float y)
                    {
                        const auto soft =
                            1.0f - smoothstep(-12.0f, 16.0f, stadiumDistance(x - 9.0f, y - 13.0f, cy));
                        const auto contact =
                            1.0f - smoothstep(-3.0f, 4.0f, stadiumDistance(x - 2.0f, y - 3.0f, cy));
                        // A wide shadow offset by 9,13 and a tight contact shadow offset by 2,3
                        // combine as 1 - (1 - 0.45 soft)(1 - 0.35 contact), so both at full
                        // strength give alpha 0.6425.
                        return Rgba{}.withAlpha(1.0f - (1.0f - 0.45f * soft) * (1.0f - 0.35f * contact));
                    });
    panel.paintOver(area, 3,
                    [cy](float x, float y)
                    {
                        if (stadiumDistance(x, y, cy) > 0.0f)
                            return Rgba{};
                        // A round rod with domed ends: the normal is the direction from its axis.
                        const auto axisX = std::clamp(x, barStart + barRadius, barEnd - barRadius);
                        const auto nx = (x - axisX) / barRadius, ny = (y - cy) / barRadius;
                        // The normal points away from the nearest axis point, so it has no x part
                        // along the straight run and rounds over at the ends; max(0) keeps
                        // rounding error at the outline from taking the root of a negative number.
                        const auto nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
                        return shading::chrome({nx, ny, nz}, 0.9f);
                    });
}

void ChromeHardware::paintScrew(Canvas& panel, float cx, float cy, float slotAngle)
{
    const auto reach = (int)screwRadius + 20;
    const juce::Rectangle<int> area{(int)cx - reach, (int)cy - reach, reach * 2 + 10, reach * 2 + 10};
    panel.paintOver(area, 1,
                    [cx, cy](float x, float y)
                    {
                        const auto d = std::hypot(x - cx - 4.0f, y - cy - 6.0f);
                        // Alpha stays at 0.55 out to 20 px from the shadow's centre and fades to 0
                        // at 34 px.
                        return Rgba{}.withAlpha(
                            0.55f * (1.0f - smoothstep(screwRadius - 6.0f, screwRadius + 8.0f, d)));
                    });
    panel.paintOver(area, 4,
                    [cx, cy, slotAngle](float x, float y)
                    {
                        const auto dx = x - cx, dy = y - cy;
                        const auto r = std::hypot(dx, dy);
                        if (r > screwRadius)
                            return Rgba{};
                        const auto ux = r > 0.0f ? dx / r : 0.0f, uy = r > 0.0f ? dy / r : 0.0f;
                        // A low pan head: nearly flat on top, rounding over at the rim.
                        const auto u = r / screwRadius;
                        // Tilt grows slowly and then sharply: 0 degrees at the centre, about 7 at
                        // half the radius and 74 at the rim.
                        const auto tilt = (12.0f * u + 62.0f * std::pow(u, 6.0f)) * degrees;
                        auto normal = tilted(ux, uy, tilt);
                        auto occlusion = 1.0f;

                        // The cross recess: two slots whose walls slope down to the middle.
                        const auto along = dx * std::cos(slotAngle) + dy * std::sin(slotAngle);
                        const auto across = -dx * std::sin(slotAngle) + dy * std::cos(slotAngle);
                        constexpr float armLength = 15.0f, halfWidth = 3.6f;
                        const auto inA = std::abs(along) < armLength && std::abs(across) < halfWidth;
                        // Each arm is 30 px long and 7.2 px wide; where the arms overlap, the
                        // larger of along and across picks which wall a point belongs to.
                        const auto inB = std::abs(across) < armLength && std::abs(along) < halfWidth;
                        if (inA || inB)
                        {
                            const auto wallX =
                                inA && (!inB || std::abs(across) > std::abs(along)) ? 0.0f : 1.0f;
                            const auto offset = wallX > 0.0f ? along : across;
                            const auto sign = offset > 0.0f ? -1.0f : 1.0f;
                            const auto dirX = wallX > 0.0f ? std::cos(slotAngle) : -std::sin(slotAngle);
                            const auto dirY = wallX > 0.0f ? std::sin(slotAngle) : std::cos(slotAngle);
                            // Wall normals tilt 48 degrees toward the slot's centre line, against
                            // the sign of the offset, and an occlusion of 0.45 darkens the recess.
                            normal = tilted(dirX * sign, dirY * sign, 48.0f * degrees);
                            occlusion = 0.45f;
                        }
                        // tinted scales the colour but not the alpha, so the recess darkens
                        // without letting the panel show through.
                        return shading::chrome(normal, 0.8f).tinted(occlusion);
                    });
}
} // namespace art
