/*
 * Paints the panel picture in layers: texture first, then legends whose ink wears with that
 * texture, then chrome hardware over both.
 */
#include "PanelArt.h"

#include "ChromeHardware.h"
#include "PanelLegends.h"
#include "PanelTexture.h"
#include "PictureLayout.h"

namespace art
{
juce::Image PanelArt::render() const
{
    Canvas panel(layout::panelWidth, layout::panelHeight);
    const PanelTexture texture;
    texture.paint(panel);
    PanelLegends().paint(panel, texture);
    ChromeHardware().paint(panel);
    return panel.toImage();
}
} // namespace art
