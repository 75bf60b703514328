/*
 * Builds the about panel and its two pressable children, the close cross and the web link. Both
 * children share one key test (Return or Space with no modifier) and one helper that maps a screen
 * reader's press onto the same callback a mouse press runs. Every way of closing (the cross, a
 * press on the panel's own area, Escape or Return) ends in close(), which hides the panel and then
 * runs onDialogClosed so the owner can remove its dimming and hand the focus back. The panel takes
 * the keyboard focus whenever it shows or changes parent while shown, and Tab visits the link
 * before the cross.
 */
#include "editor/AboutDialog.h"

#include "ui/KeyboardFocus.h"

// The about panel: product, version, web site, processor and credits over a half-black veil.

namespace
{
// Link colour at rest; the constructor sets it and mouseExit restores it after a hover.
const juce::Colour linkColour{0xffff9944};
// Link colour while the pointer is over the label, set by mouseEnter.
const juce::Colour linkHoverColour{0xffffaa66};
// Nobody is credited by name: the company made the plug-in and its look.
const char* const creditedMaker = "Quarvel Audio";

// True only for Return or Space with no modifier held, so Shift+Space or a modified Return returns
// false from the children's keyPressed and travels up to the panel's own handler.
bool isPressKey(const juce::KeyPress& key)
{
    return !key.getModifiers().isAnyModifierKeyDown() &&
           (key.isKeyCode(juce::KeyPress::returnKey) || key.isKeyCode(juce::KeyPress::spaceKey));
}

// The callback becomes the handler's press action, so a screen reader's activate does exactly what
// a mouse press does; the role only changes how the control is announced.
std::unique_ptr<juce::AccessibilityHandler>
pressable(juce::Component& component, juce::AccessibilityRole role, std::function<void()> press)
{
    return std::make_unique<juce::AccessibilityHandler>(
        component, role,
        juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, std::move(press)));
}
} // namespace

CloseButton::CloseButton()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Needed because paint picks its colour from isMouseOver(); without repaints on mouse activity
    // the cross would keep its old colour after the pointer enters or leaves.
    setRepaintsOnMouseActivity(true);
    setWantsKeyboardFocus(true);
    // A click leaves the keyboard focus where it is; the cross takes the focus only by Tab or an
    // explicit grab.
    setMouseClickGrabsKeyboardFocus(false);
    setTitle("Close");
}

void CloseButton::paint(juce::Graphics& g)
{
    g.setColour(isMouseOver() ? juce::Colours::white.withAlpha((juce::uint8)0xe6)
                              : juce::Colours::grey.withAlpha((juce::uint8)0xb2));

    // The arms span half of the shorter side. With the 25 x 25 bounds from AboutDialog::resized, s
    // = 12.5 and half = 6.25, so each stroke runs from 6.25 to 18.75 on both axes.
    const auto s = (float)juce::jmin(getWidth(), getHeight()) * 0.5f;
    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto half = s * 0.5f;
    g.drawLine(centre.x - half, centre.y - half, centre.x + half, centre.y + half, 2.0f);
    g.drawLine(centre.x - half, centre.y + half, centre.x + half, centre.y - half, 2.0f);
}

// Acts on button down, not on release, and only if a callback has been set.
void CloseButton::mouseDown(const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

// Keys other than the press keys return false so they reach AboutDialog::keyPressed, where Escape
// closes and Tab moves the focus.
bool CloseButton::keyPressed(const juce::KeyPress& key)
{
    if (!isPressKey(key))
        return false;
    if (onClick)
        onClick();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> CloseButton::createAccessibilityHandler()
{
    // onClick is looked up at press time, so a handler created before onClick was assigned still
    // runs the current one.
    return pressable(*this, juce::AccessibilityRole::button,
                     [this]
                     {
                         if (onClick)
                             onClick();
                     });
}

WebsiteLabel::WebsiteLabel()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(false);
    setHelpText("Opens the maker's web site in the browser");
    // mouseDown, keyPressed and the accessibility action all call through this member, so
    // replacing it redirects all three.
    open = [] { juce::URL(VOR38_COMPANY_WEBSITE).launchInDefaultBrowser(); };
}

void WebsiteLabel::mouseEnter(const juce::MouseEvent&)
{
    setColour(juce::Label::textColourId, linkHoverColour);
    repaint();
}

void WebsiteLabel::mouseExit(const juce::MouseEvent&)
{
    setColour(juce::Label::textColourId, linkColour);
    repaint();
}

void WebsiteLabel::mouseDown(const juce::MouseEvent&)
{
    // Opens on button down; the label's own Label behaviour for the press is not used.
    open();
}

bool WebsiteLabel::keyPressed(const juce::KeyPress& key)
{
    if (!isPressKey(key))
        return false;
    open();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> WebsiteLabel::createAccessibilityHandler()
{
    return pressable(*this, juce::AccessibilityRole::hyperlink, [this] { open(); });
}

AboutDialog::AboutDialog()
{
    // Keeps the panel above ordinary siblings of the window it is added to, such as the editor.
    setAlwaysOnTop(true);
    setWantsKeyboardFocus(true);
    // Tab then moves among the link and the cross inside the panel instead of leaving for the
    // editor's controls.
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    setTitle("About VOR38");

    closeCross.onClick = [this] { close(); };
    addAndMakeVisible(closeCross);

    // The shown text is the same address that open() launches.
    websiteLabel.setText(VOR38_COMPANY_WEBSITE, juce::dontSendNotification);
    websiteLabel.setJustificationType(juce::Justification::centredLeft);
    websiteLabel.setFont(juce::Font(14.0f, juce::Font::bold));
    websiteLabel.setColour(juce::Label::textColourId, linkColour);
    // Screen readers announce the link as "Website" followed by the address.
    websiteLabel.setTitle("Website " + websiteLabel.getText());
    addAndMakeVisible(websiteLabel);

    // Explicit orders 1 and 2 put the link before the cross in the Tab cycle.
    websiteLabel.setExplicitFocusOrder(1);
    closeCross.setExplicitFocusOrder(2);
}

std::unique_ptr<juce::AccessibilityHandler> AboutDialog::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::dialogWindow);
}

// Hides instead of destroying: the owner keeps this instance and shows it again on the next open.
// The callback is optional.
void AboutDialog::close()
{
    setVisible(false);
    if (onDialogClosed)
        onDialogClosed();
}

void AboutDialog::resized()
{
    // The cross sits 10 pixels in from the top and from the right edge: at the 450-pixel width it
    // spans x 415 to 440.
    closeCross.setBounds(getWidth() - 35, 10, 25, 25);
    // Same row as the painted "Website:" caption, whose box runs from x 25 to 105, where this
    // label starts.
    websiteLabel.setBounds(105, 65, 250, 22);
}

void AboutDialog::mouseDown(const juce::MouseEvent&)
{
    // Presses on the cross or the link go to those children; only presses on the panel's own
    // surface close it here.
    close();
}

bool AboutDialog::keyPressed(const juce::KeyPress& key)
{
    // A key that moveFocusIntoContainer reports as used is consumed before the close keys are
    // tested.
    if (moveFocusIntoContainer(*this, key))
        return true;
    // Return on the panel confirms: the panel has nothing to confirm but its closing.
    if (key.getKeyCode() != juce::KeyPress::escapeKey && !key.isKeyCode(juce::KeyPress::returnKey))
        return false;

    close();
    return true;
}

void AboutDialog::visibilityChanged()
{
    // Grabbing here as well as in parentHierarchyChanged covers both showing an attached panel and
    // attaching an already visible one.
    if (isVisible())
        grabKeyboardFocus();
}

void AboutDialog::parentHierarchyChanged()
{
    if (isVisible())
        grabKeyboardFocus();
}

void AboutDialog::paint(juce::Graphics& g)
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    auto text = [&g](const juce::String& s, juce::Font font, float x, float y, float width, float height,
                     juce::Justification justification = juce::Justification::centredLeft)
    {
        g.setFont(font);
        g.drawText(s, juce::Rectangle<float>(x, y, width, height), justification, true);
    };

    // The shadow is drawn first so that the panel body painted next covers all of it but its
    // offset edge.
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)0x4c));
    g.fillRoundedRectangle(3.0f, 3.0f, w, h, 10.0f);
    g.setColour(juce::Colour(0xff2a2a2a));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 10.0f);
    g.setColour(juce::Colours::grey.withAlpha((juce::uint8)0x4c));
    g.drawRoundedRectangle(0.0f, 0.0f, w, h, 10.0f, 1.0f);

    g.setColour(juce::Colours::white.withAlpha((juce::uint8)0xcc));
    g.drawEllipse(20.0f, 15.0f, 30.0f, 30.0f, 2.0f);
    // The "i" glyph shares the circle's 30 x 30 box and is centred in it.
    text("i", juce::Font(20.0f, juce::Font::bold), 20.0f, 15.0f, 30.0f, 30.0f, juce::Justification::centred);

    g.setColour(juce::Colours::white);
    text("ABOUT", juce::Font(18.0f, juce::Font::bold), 60.0f, 15.0f, 100.0f, 30.0f);
    // The version box ends 80 pixels from the right edge: at width 450 it spans x 190 to 370,
    // clear of the cross at 415.
    text("Vor38 v1.0.2", juce::Font(16.0f, juce::Font::bold), w - 260.0f, 18.0f, 180.0f, 25.0f,
         juce::Justification::centredRight);
    text("Website:", juce::Font(13.0f), 25.0f, 65.0f, 80.0f, 22.0f);
    // processorName is filled in by the owner before the panel is shown.
    text("Processor: " + processorName, juce::Font(13.0f), 25.0f, 95.0f, w - 50.0f, 22.0f);
    text("Development", juce::Font(13.0f, juce::Font::bold), 25.0f, 129.0f, w - 50.0f, 22.0f);

    // Each row puts the maker's name at y and the role 22 below it: the first row covers 156 to
    // 200, the second starts at 208.
    const std::pair<float, const char*> credits[] = {{156.0f, "Developer, DSP and Code"},
                                                     {208.0f, "GUI Design"}};
    for (const auto& [y, role] : credits)
    {
        g.setColour(juce::Colours::white);
        text(creditedMaker, juce::Font(12.0f), 25.0f, y, w - 50.0f, 22.0f);
        g.setColour(juce::Colours::grey);
        text(role, juce::Font(11.0f), 25.0f, y + 22.0f, w - 50.0f, 22.0f);
    }
}
