#pragma once

#include <juce_core/juce_core.h>

// Shared start-up of the fuzz targets: JUCE's message manager (the parameter container starts timers)
// and a scratch folder that is also the process's HOME, so the plug-in's preset library never lands
// in a real user's folder. The scratch folder is removed when the process exits normally.
namespace FuzzEnvironment
{
void setUp();
juce::File scratchFolder();
} // namespace FuzzEnvironment
