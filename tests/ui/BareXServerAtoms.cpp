// A bare X server (Xvfb without a window manager) has not created the window-manager atoms that JUCE
// looks up without creating them; JUCE then names a window property with atom 0 when it opens a
// window, and the server's error ends the process. JUCE reads the atoms when the test program starts
// the framework, so they are created here, during static initialisation, before main runs. The
// connection stays open: when its last client leaves, the server resets and forgets its atoms.

#include <X11/Xlib.h>
#include <cstdlib>
#include <initializer_list>

namespace
{
Display* createWindowManagerAtoms()
{
    if (std::getenv("DISPLAY") == nullptr)
        return nullptr;
    auto* display = XOpenDisplay(nullptr);
    if (display != nullptr)
        for (const char* name :
             {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
            XInternAtom(display, name, False);
    return display;
}

Display* const keptOpen = createWindowManagerAtoms();
} // namespace
