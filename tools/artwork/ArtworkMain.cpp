// Renders the editor's pictures and writes them as PNG files:
//   vor38-artwork <output folder> [picture names...]
// Without names every picture is rendered. The output is the same on every run.

#include "DriveKnobArt.h"
#include "LogoArt.h"
#include "PanelArt.h"
#include "PngWriter.h"
#include "PowerLampArt.h"
#include "ToggleSwitchArt.h"
#include "ToneKnobArt.h"

#include <iostream>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Pairs a picture's output name, without .png, with a function that renders it only when called,
// so pictures that were not requested are never drawn.
struct Picture
{
    const char* name;
    std::function<juce::Image()> render;
};

} // namespace

int main(int argc, char** argv)
{
    // Exit codes are 2 for a missing folder argument, 1 at the first picture that cannot be
    // written (files written before it remain), and 0 otherwise.
    if (argc < 2)
    {
        std::cerr << "usage: vor38-artwork <output folder> [picture names...]\n";
        return 2;
    }

    // Keeps the JUCE GUI runtime alive for the whole run, around all rendering and writing.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    // A relative argument is taken from the current working directory.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();

    const std::vector<Picture> pictures{
        {"panelBackground", [] { return art::PanelArt().render(); }},
        {"driveKnobStrip", [] { return art::DriveKnobArt().renderStrip(); }},
        {"toneKnobStrip", [] { return art::ToneKnobArt().renderStrip(); }},
        {"modelTypeSwitchStrip", [] { return art::ToggleSwitchArt::modelTypeSwitch().renderStrip(); }},
        {"zModeSwitchStrip", [] { return art::ToggleSwitchArt::zModeSwitch().renderStrip(); }},
        {"powerLampStrip", [] { return art::PowerLampArt().renderStrip(); }},
        {"logoGlyph", [] { return art::LogoArt().render(); }},
    };

    juce::StringArray wanted;
    for (int i = 2; i < argc; ++i)
        wanted.add(argv[i]);

    for (const auto& picture : pictures)
    {
        // With no names given, every picture is written; names that match no picture are ignored
        // without a message.
        if (!wanted.isEmpty() && !wanted.contains(picture.name))
            continue;

        const auto file = folder.getChildFile(juce::String(picture.name) + ".png");
        if (!art::PngWriter::write(picture.render(), file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
        // Reports each written file with its size on disk.
        std::cout << file.getFileName() << ": " << file.getSize() << " bytes\n";
    }
    return 0;
}
