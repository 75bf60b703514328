// The X headers come in only here: their macros would clash with the tests' own names.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

void ignoreXErrorsAsStandaloneAppsDo()
{
#if JUCE_LINUX || JUCE_BSD
    // A bare X server without a window manager lacks atoms such as WM_PROTOCOLS that JUCE's windows
    // name; JUCE ignores the resulting errors in standalone apps, and a plug-in's host does too.
    if (juce::XWindowSystem::getInstance()->getDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
#endif
}
