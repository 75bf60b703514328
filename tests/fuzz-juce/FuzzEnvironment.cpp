#include "FuzzEnvironment.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
struct ScratchFolder
{
    ScratchFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("vor38-fuzz", {}, false))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File folder;
};
} // namespace

juce::File FuzzEnvironment::scratchFolder()
{
    static const ScratchFolder scratch;
    return scratch.folder;
}

void FuzzEnvironment::setUp()
{
    const auto home = scratchFolder().getChildFile("home");
    home.getChildFile(".config").createDirectory();
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);

    // Never destroyed: the fixtures that use JUCE live until the process ends, and libFuzzer ends it
    // with exit(), which must not shut JUCE down under them.
    static const auto* juceLifetime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused(juceLifetime);
}
