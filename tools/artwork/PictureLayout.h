#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the controls sit on the panel picture and how far their pointers turn. The editor places every
// control in a 2300 x 2725 layout space and draws the panel picture over x 400..1900, y 300..2500 of it,
// so a control's frame lands on the panel at its layout position minus the panel's origin. The panel's
// printed scales are drawn from the same numbers as the knob strips, so they line up.
namespace art::layout
{
constexpr int panelX = 400, panelY = 300;
constexpr int panelWidth = 1500, panelHeight = 2200;

// A control's top-left corner in the editor's layout space and the size of one frame of its strip.
struct ControlFrame
{
    int x, y, width, height;

    // Centre of the frame in frame pixels and on the panel picture.
    juce::Point<float> centreInFrame() const { return {(float)width * 0.5f, (float)height * 0.5f}; }
    juce::Point<float> centreOnPanel() const
    {
        return juce::Point<float>((float)(x - panelX), (float)(y - panelY)) + centreInFrame();
    }
};

constexpr ControlFrame driveKnob{856, 708, 569, 586};
constexpr ControlFrame toneKnob{876, 1510, 571, 665};
constexpr ControlFrame modelTypeSwitch{546, 1244, 256, 431};
constexpr ControlFrame zModeSwitch{1467, 1232, 298, 979 / 2};
constexpr ControlFrame powerLamp{1521, 1706, 186, 200};

constexpr int knobFrames = 128;

// Pointer angles in degrees clockwise from twelve o'clock. The drive pointer stands straight up in
// frame 64 and moves 270/127 degrees per frame (about half past seven to half past four); the tone
// pointer sweeps 240 degrees symmetrically (about eight o'clock to four o'clock).
inline float driveAngleDegrees(float frame)
{
    return (frame - 64.0f) * 270.0f / 127.0f;
}
inline float toneAngleDegrees(float frame)
{
    return (frame - 63.5f) * 240.0f / 127.0f;
}

// Knob sizes in picture pixels, shared with the panel legends that must clear them.
constexpr float driveKnobRadius = 236.0f;
constexpr float toneSkirtRadius = 196.0f;
constexpr float tonePointerReach = 226.0f;

// Scale of the larger Z-mode toggle switch against the model-type switch.
constexpr float zModeSwitchScale = 298.0f / 256.0f;
} // namespace art::layout
