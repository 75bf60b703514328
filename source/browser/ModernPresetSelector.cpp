/*
 * Implements the preset box: it draws the current name and the chevron, and opens the category
 * menu on a press, on Return or Alt+Down, or on an accessibility press or show-menu action.
 * showMenu rebuilds the dimming layer on overlayParent, creates the menu only once, reloads its
 * rows, places it on the desktop just below the box and starts a 50 ms poll. hideMenu stops the
 * poll, drops the layer, hides the list and the menu, and gives the focus back only when one of
 * the menus held it. The poll closes the menu on a press that starts outside the box, the menu and
 * its list.
 */
#include "browser/ModernPresetSelector.h"

namespace
{
// Period of the outside-press poll in timerCallback; a press that starts and ends between two
// ticks is never seen.
constexpr int closeCheckIntervalMs = 50;
// Vertical gap in screen pixels between the bottom of the box and the top of the menu window.
constexpr int menuGap = 5;
constexpr float overlayAlpha = 0.6f;

// Screen bounds are compared because the box, the menu and its list are separate desktop windows
// with unrelated local coordinates.
bool containsOnScreen(const juce::Component& component, juce::Point<int> screenPosition)
{
    return component.getScreenBounds().contains(screenPosition);
}

// The box's accessible value: displayText, read-only, and any write from a screen reader is
// ignored.
class PresetName : public juce::AccessibilityTextValueInterface
{
public:
    explicit PresetName(const ModernPresetSelector& b) : box(b) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return box.displayText; }
    void setValueAsString(const juce::String&) override {}

private:
    const ModernPresetSelector& box;
};

// Presents the box as a combo box: both press and show-menu open the menu, and the state is always
// expandable, expanded while the menu window is visible.
class PresetBoxAccessibility : public juce::AccessibilityHandler
{
public:
    explicit PresetBoxAccessibility(ModernPresetSelector& b)
        : juce::AccessibilityHandler(
              b, juce::AccessibilityRole::comboBox,
              juce::AccessibilityActions()
                  .addAction(juce::AccessibilityActionType::press, [&b] { b.showMenu(); })
                  .addAction(juce::AccessibilityActionType::showMenu, [&b] { b.showMenu(); }),
              Interfaces{
                  std::unique_ptr<juce::AccessibilityValueInterface>(std::make_unique<PresetName>(b))}),
          box(b)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        const auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
        return box.isMenuOpen() ? state.withExpanded() : state.withCollapsed();
    }

private:
    const ModernPresetSelector& box;
};
} // namespace

ModernPresetSelector::ModernPresetSelector()
{
    arrowPath.startNewSubPath(0.0f, 0.0f);
    arrowPath.lineTo(20.0f, 12.0f);
    arrowPath.lineTo(40.0f, 0.0f);

    setWantsKeyboardFocus(true);
    // A click opens the menu, which takes the focus itself through the call posted in showMenu, so
    // the box does not take it first.
    setMouseClickGrabsKeyboardFocus(false);
    setTitle("Preset");
    setHelpText("PRESET: Return or Alt+Down opens the preset menu");
}

ModernPresetSelector::~ModernPresetSelector()
{
    stopTimer();
    hideMenu();
}

void ModernPresetSelector::mouseDown(const juce::MouseEvent&)
{
    showMenu();
}

bool ModernPresetSelector::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Return counts only with no modifier at all; Down counts only with Alt alone, so Ctrl,
    // Command or Shift with Alt leave the key to the parent.
    const bool returnKey = key.isKeyCode(juce::KeyPress::returnKey) && !mods.isAnyModifierKeyDown();
    const bool altDown = key.isKeyCode(juce::KeyPress::downKey) && mods.isAltDown() && !mods.isCtrlDown() &&
                         !mods.isCommandDown() && !mods.isShiftDown();
    if (!returnKey && !altDown)
        return false;
    showMenu();
    return true;
}

bool ModernPresetSelector::isMenuOpen() const
{
    return menu != nullptr && menu->isVisible();
}

std::unique_ptr<juce::AccessibilityHandler> ModernPresetSelector::createAccessibilityHandler()
{
    return std::make_unique<PresetBoxAccessibility>(*this);
}

void ModernPresetSelector::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff1e1e1e));

    g.setFont(font);
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0xe6)));
    g.drawText(displayText, juce::Rectangle<int>(40, 0, juce::jmax(getWidth() - 70, 0), getHeight()),
               juce::Justification::centredLeft, true);

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0xb2)));
    // The chevron is 40 wide and 12 tall, so translating it to (width - 95, height / 2 - 6)
    // centres it vertically; a 600 by 100 box draws it from x 505 to 545 and y 44 to 56.
    g.strokePath(arrowPath,
                 juce::PathStrokeType(2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                 juce::AffineTransform::translation(static_cast<float>(getWidth() - 95),
                                                    static_cast<float>(getHeight() / 2 - 6)));
}

void ModernPresetSelector::showMenu()
{
    // Remembered only while the menu is closed, so opening it again while open keeps the focus
    // remembered the first time, not the menu itself.
    if (!isMenuOpen())
        focusReturn.remember();

    if (overlayParent != nullptr)
    {
        // A fresh layer is made on every call and replaces any earlier one; it covers the whole
        // parent and a click on it closes the menu.
        overlay = std::make_unique<DimmedOverlay>();
        overlay->colour = juce::Colours::black.withAlpha(overlayAlpha);
        overlay->setAlwaysOnTop(true);
        overlay->setBounds(0, 0, overlayParent->getWidth(), overlayParent->getHeight());
        overlay->onClick = [this] { hideMenu(); };
        overlay->setVisible(true);
        overlayParent->addAndMakeVisible(*overlay);
    }

    if (menu == nullptr)
    {
        // The menu lives on across openings; onMenuCreated runs only here, once the menu exists,
        // so its owner can wire the favourites into it.
        menu = std::make_unique<ModernPresetMenu>();
        menu->onClose = [this] { hideMenu(); };
        if (onMenuCreated)
            onMenuCreated();
    }

    menu->setOnPresetSelected(
        [this](int presetNumber)
        {
            if (onPresetSelected)
                onPresetSelected(presetNumber);
            hideMenu();
        });

    // Rows and current number are reloaded on each opening, which resets hover, selection, open
    // row and scroll; the current preset's category list then opens.
    menu->setCategories(categories, currentIndex);
    menu->autoExpandCurrentCategory();

    const auto box = getScreenBounds();
    // Put on the desktop as a temporary window only the first time; a hidden menu is still on the
    // desktop and only needs showing.
    if (!menu->isOnDesktop())
        menu->addToDesktop(juce::ComponentPeer::windowIsTemporary, nullptr);
    menu->setVisible(true);
    // Keeps the size setCategories gave the menu and places it at the box's left edge on screen, 5
    // pixels below its bottom: a box ending at screen y 120 gives a menu starting at y 125.
    menu->setBounds(box.getX(), box.getBottom() + menuGap, menu->getWidth(), menu->getHeight());
    menu->setAlwaysOnTop(true);
    menu->toFront(true);

    // Runs after the opening of the current category posted above, so the focus ends on this menu.
    juce::Component::SafePointer<ModernPresetMenu> safeMenu(menu.get());
    juce::MessageManager::callAsync(
        [safeMenu]
        {
            if (safeMenu == nullptr || !safeMenu->isVisible())
                return;
            safeMenu->grabKeyboardFocus();
            juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
            // When no row is under the mouse, the list's focus handling runs directly so a row
            // gets selected for the keyboard.
            if (safeMenu->hoveredIndex < 0)
                safeMenu->focusGained(juce::Component::focusChangedDirectly);
        });

    startTimer(closeCheckIntervalMs);
}

void ModernPresetSelector::hideMenu()
{
    // Timer and dimming layer go first, even when the menu is not open, so neither outlives a
    // close.
    stopTimer();
    overlay.reset();

    if (!isMenuOpen())
        return;

    // Closed from the keyboard (or by a choice) the focus goes back; a press on another program's
    // window has taken it already, and keeps it.
    auto& list = *menu->subMenu;
    // Checked before the windows are hidden, while the focus still sits where the user left it.
    const bool menusHadFocus = menu->hasKeyboardFocus(true) || list.hasKeyboardFocus(true);
    if (list.isVisible())
    {
        list.setVisible(false);
        list.removeFromDesktop();
    }
    // Forgets the open row so the next opening does not treat a row as already open.
    menu->expandedIndex = -1;
    menu->repaint();
    menu->setVisible(false);
    menu->removeFromDesktop();
    if (menusHadFocus)
        focusReturn.giveBack();
}

// Closes the menu on a press that starts outside the menu, its list and the box; a press on the
// editor lands on the dimming layer, which closes the menu by itself.
void ModernPresetSelector::timerCallback()
{
    // The menu was hidden some other way, so the poll has nothing left to guard.
    if (menu == nullptr || !menu->isVisible())
    {
        stopTimer();
        return;
    }

    const auto mouse = juce::Desktop::getMousePosition();
    const auto& list = *menu->subMenu;
    // The list only counts while visible, since a hidden list keeps its old screen bounds.
    const bool inside = containsOnScreen(*menu, mouse) || containsOnScreen(*this, mouse) ||
                        (list.isVisible() && containsOnScreen(list, mouse));

    // The main mouse source only sees presses on this program's windows; the system's own button
    // state also shows a press on another program's window.
    const bool buttonDown =
        juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown() ||
        juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown();

    // mouseWasDown makes only the first tick of a press act: a press that starts inside and is
    // dragged out is still down on later ticks, finds mouseWasDown set and leaves the menu open.
    if (buttonDown)
    {
        if (!inside && !mouseWasDown)
            hideMenu();
        mouseWasDown = true;
    }
    else
    {
        mouseWasDown = false;
    }
}
