// Renders the plug-in window off-screen and writes PNG files a person can look at:
//   vor38-screenshots OUTPUT_FOLDER
// at the default size (575 x 681) and at full size (2300 x 2725), each normal, bypassed and with the
// about panel open, and the control gallery ("gallery-*.png"). The processor runs at 48 kHz and the
// meters show a moderate level.
#include "ControlGallery.h"
#include "PngFile.h"
#include "editor/PluginEditor.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace
{

juce::Image render(juce::Component& window)
{
    return window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
}

void setParameter(QuarvelAudioProcessor& processor, const char* id, float realValue)
{
    auto* p = processor.apvts.getParameter(id);
    p->setValueNotifyingHost(p->convertTo0to1(realValue));
}

void renderAtSize(QuarvelAudioProcessor& processor, int width, const juce::String& name,
                  const juce::File& folder)
{
    QuarvelAudioProcessorEditor editor(processor);
    editor.stopTimer();
    editor.setSize(width,
                   width * QuarvelAudioProcessorEditor::baseHeight / QuarvelAudioProcessorEditor::baseWidth);
    editor.setVisible(true);

    processor.meterLevel = 0.2f;
    editor.timerCallback();
    processor.meterLevel = 0.15f;
    editor.timerCallback();
    writePng(render(editor), folder.getChildFile("editor-" + name + ".png"));

    setParameter(processor, "bypass", 1.0f);
    editor.timerCallback();
    writePng(render(editor), folder.getChildFile("editor-" + name + "-bypassed.png"));
    setParameter(processor, "bypass", 0.0f);
    editor.timerCallback();

    if (auto* about = dynamic_cast<juce::Button*>(editor.findChildWithID("aboutButton")))
        about->onClick();
    writePng(render(editor), folder.getChildFile("editor-" + name + "-about.png"));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vor38-screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << argv[1] << "\n";
        return 1;
    }

    // The processor writes its preset library and the window its settings under HOME: keep both
    // away from the user's own.
    const auto home = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("vor38-screenshots-" + juce::String(getpid()));
    home.createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        try
        {
            QuarvelAudioProcessor processor;
            processor.setRateAndBufferSizeDetails(48000.0, 512);
            processor.prepareToPlay(48000.0, 512);
            setParameter(processor, "drive", 0.45f);
            setParameter(processor, "tone", 2.5f);

            renderAtSize(processor, 575, "default", folder);
            renderAtSize(processor, QuarvelAudioProcessorEditor::baseWidth, "full", folder);
            writeControlGallery(folder);
        }
        catch (const std::exception& e)
        {
            std::cerr << e.what() << "\n";
            result = 1;
        }
    }
    home.deleteRecursively();
    return result;
}
