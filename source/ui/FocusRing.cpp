/*
 * Draws an accent outline around the window's keyboard-focused control, but only while the
 * keyboard is in use. The ring is a hidden, click-through child spanning the window. A mouse
 * listener on the window clears the keyboard flag on any press, and a key listener, which
 * globalFocusChanged moves to whichever component in the window holds focus, sets it on any key.
 * Focus changes and flag changes both end in update, which repaints the old and new ring areas and
 * shows or hides the ring. outline and paint both go through outlinedControl and scaleOf, so the
 * gap, corner and thickness follow any transform between the control and the window.
 */
#include "ui/FocusRing.h"

namespace
{
// The skin's accent (the preset menus' bars, the about panel's link) on a dark halo, which keeps the
// ring visible on the teal panel and on the dark bands alike.
const juce::Colour accent{0xffff9944};
// The halo is stroked underneath the accent at haloWidth times its thickness, so a dark band shows
// on both sides of the accent line.
const juce::Colour halo = juce::Colours::black.withAlpha(0.5f);
constexpr float haloWidth = 2.0f; // times the line's thickness

// Returns the first direct child that is a ring, or null if there is none.
FocusRing* ringOf(const juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* ring = dynamic_cast<FocusRing*>(child))
            return ring;
    return nullptr;
}
} // namespace

FocusRing::FocusRing(juce::Component& w, Style s) : window(w), style(s)
{
    // The ring must never take clicks, focus or a reader's attention away from the controls it
    // outlines.
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
    setAccessible(false);
    setAlwaysOnTop(true);
    window.addChildComponent(this);
    setBounds(window.getLocalBounds());

    // true also delivers presses from every nested child, so a click anywhere in the window
    // switches the ring off.
    window.addMouseListener(&mousePresses, true);
    juce::Desktop::getInstance().addFocusChangeListener(this);
    // Picks up a focus that already existed before the ring was built.
    globalFocusChanged(juce::Component::getCurrentlyFocusedComponent());
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    // Detaches the key listener from whichever component still holds it before the ring goes away.
    listenToKeysOf(nullptr);
    window.removeMouseListener(&mousePresses);
    window.removeChildComponent(this);
}

void FocusRing::parentSizeChanged()
{
    setBounds(window.getLocalBounds());
    update();
}

void FocusRing::MousePresses::mouseDown(const juce::MouseEvent&)
{
    ring.setKeyboardInUse(false);
}

bool FocusRing::KeyPresses::keyPressed(const juce::KeyPress&, juce::Component*)
{
    ring.setKeyboardInUse(true);
    // Returning false leaves the key free for the focused control to handle.
    return false;
}

void FocusRing::setKeyboardInUse(bool keyboard)
{
    // Repeated keys or presses in the same mode cause no repaint.
    if (inUse == keyboard)
        return;
    inUse = keyboard;
    update();
}

// Every key of the window goes first to the focused component's key listeners, so listening to the
// focused component hears them all.
void FocusRing::globalFocusChanged(juce::Component* component)
{
    const bool inWindow = component != nullptr && (component == &window || window.isParentOf(component));
    listenToKeysOf(inWindow ? component : nullptr);
    // Text editors are never outlined, and neither are controls that belong to an inner window's
    // ring.
    focused = inWindow && isOutlinedHere(*component) && dynamic_cast<juce::TextEditor*>(component) == nullptr
                  ? component
                  : nullptr;
    update();
}

// A window inside another (the about panel in the editor) outlines its own controls: the ring of the
// innermost window that has one.
bool FocusRing::isOutlinedHere(const juce::Component& control) const
{
    // Starts at the control's parent, so the nearest enclosing ring decides and outer rings give
    // way to it.
    for (auto* ancestor = control.getParentComponent(); ancestor != nullptr;
         ancestor = ancestor->getParentComponent())
        if (auto* ring = ringOf(*ancestor))
            return ring == this;
    return false;
}

void FocusRing::listenToKeysOf(juce::Component* component)
{
    if (keySource.getComponent() == component)
        return;
    if (auto* previous = keySource.getComponent())
        previous->removeKeyListener(&keyPresses);
    keySource = component;
    if (component != nullptr)
        component->addKeyListener(&keyPresses);
}

juce::Component* FocusRing::outlinedControl() const
{
    auto* control = focused.getComponent();
    // A focused control that is hidden, or whose window is hidden, gets no ring.
    return inUse && control != nullptr && control->isShowing() ? control : nullptr;
}

float FocusRing::scaleOf(const juce::Component& control) const
{
    // The scale is the ratio of the control's width in window coordinates to its own width.
    // Example: a control 100 wide that appears 50 wide gives 0.5. A zero-width control falls back
    // to 1.
    const auto area = window.getLocalArea(&control, control.getLocalBounds().toFloat());
    return control.getWidth() > 0 ? area.getWidth() / static_cast<float>(control.getWidth()) : 1.0f;
}

juce::Rectangle<float> FocusRing::outline() const
{
    auto* control = outlinedControl();
    if (control == nullptr)
        return {};
    const auto area = window.getLocalArea(control, control->getLocalBounds().toFloat());
    // The gap is given in the control's units and scaled into window units.
    return area.expanded(style.gap * scaleOf(*control));
}

void FocusRing::update()
{
    const auto area = outline();
    const auto reach = style.thickness * haloWidth;
    // The wider halo stroke reaches past the outline, so the repaint area grows by the full reach
    // to cover it.
    const auto newArea =
        area.isEmpty() ? juce::Rectangle<int>()
                       : area.expanded(reach * scaleOf(*outlinedControl())).getSmallestIntegerContainer();

    if (!newArea.isEmpty())
    {
        setVisible(true);
        // The ring is shown and raised before repainting so that it draws above controls added
        // after it; false keeps it from taking focus.
        toFront(false);
    }
    // Repainting the old area erases the previous ring before paintedArea moves on.
    repaint(paintedArea);
    repaint(newArea);
    paintedArea = newArea;
    // Hiding comes after both repaints, once there is nothing left to outline.
    if (newArea.isEmpty())
        setVisible(false);
}

void FocusRing::paint(juce::Graphics& g)
{
    auto* control = outlinedControl();
    if (control == nullptr)
        return;
    const auto scale = scaleOf(*control);
    const auto area = outline();
    const auto corner = style.cornerSize * scale;
    const auto thickness = style.thickness * scale;

    g.setColour(halo);
    g.drawRoundedRectangle(area, corner, thickness * haloWidth);
    g.setColour(accent);
    g.drawRoundedRectangle(area, corner, thickness);
}
