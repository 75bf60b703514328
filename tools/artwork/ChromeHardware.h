#pragma once

#include "Canvas.h"

namespace art
{
// The panel's metal fittings: chrome bars along the top and bottom and the four corner screws.
class ChromeHardware
{
public:
    void paint(Canvas& panel) const;

    // Vertical centres of the two bars on the panel picture.
    static constexpr float topBarY = 72.0f, bottomBarY = 2128.0f;

private:
    static void paintBar(Canvas& panel, float centreY);
    static void paintScrew(Canvas& panel, float cx, float cy, float slotAngle);
};
} // namespace art
