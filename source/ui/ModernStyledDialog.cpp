/*
 * Builds, shows and lays out the editor's modal dialog. showModernStyledDialog dims the parent,
 * remembers the focused control, wraps a ModernStyledDialog in a CustomDialogWindow on the desktop
 * and blocks in runModalLoop. A button click stores the choice and the field text in the dialog
 * and ends the loop; the result is then copied out, the overlay removed and the focus given back.
 * The dialog reads its DialogConfig through a pointer for its whole life.
 */
#include "ui/ModernStyledDialog.h"

#include "ui/KeyboardFocus.h"

namespace
{
// Heights in pixels that dialogHeight adds up; contentMargin is the left and right inset of both
// the content column and the button row.
constexpr int baseHeight = 200;
constexpr int iconRoom = 30;
constexpr int messageRoom = 30;
constexpr int textInputRoom = 60;
constexpr int contentMargin = 40;
// The button row sits 88 pixels above the bottom: a 103-pixel band whose top 15 rows stay empty.
constexpr int buttonBand = 103;
constexpr int buttonRowGap = 15;
constexpr int buttonHeight = 40;
constexpr int buttonGap = 15;
// How long the dialog waits after it starts showing before its timer moves the focus into the text
// field.
constexpr int fieldFocusDelayMs = 50;

void styleLabel(juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(juce::Font(fontHeight));
    label.setColour(juce::Label::textColourId, colour);
}

// The layout LookAndFeel_V2::drawButtonText uses: indents from the font height and the connected
// edges, centred, at most two lines.
void drawCaption(juce::Graphics& g, juce::TextButton& button, const juce::Font& font)
{
    g.setFont(font);
    // For a 40-pixel-high, 143-pixel-wide button with a 14-pixel font: yIndent is 4 and cornerSize
    // 20. fontHeight is round(8.4) = 8, so both indents are min(8, 12) = 8, and the text gets a
    // 127 by 32 box.
    const int yIndent = juce::jmin(4, button.proportionOfHeight(0.3f));
    const int cornerSize = juce::jmin(button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt(font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;
    if (textWidth > 0)
        g.drawFittedText(button.getButtonText(), leftIndent, yIndent, textWidth,
                         button.getHeight() - yIndent * 2, juce::Justification::centred, 2);
}

// Room is reserved by flags, not by what gets built: showIcon adds 30 even with no icon type. A
// title alone with the default showIcon gives 200 + 30 = 230; icon, message and field together
// give 320.
int dialogHeight(const DialogConfig& config)
{
    return baseHeight + (config.showIcon ? iconRoom : 0) + (config.message.isNotEmpty() ? messageRoom : 0) +
           (config.showTextInput ? textInputRoom : 0);
}

// Centred over the plug-in window when that is on the desktop, otherwise on the screen.
void placeOver(juce::Component& window, juce::Component& parent)
{
    // The window is not on the desktop yet and has no parent. When the parent's top-level
    // component has no desktop peer, centreWithSize therefore centres the window on the screen.
    auto* outermost = parent.getTopLevelComponent();
    if (outermost->isOnDesktop())
        window.setCentrePosition(outermost->getScreenBounds().getCentre());
    else
        window.centreWithSize(window.getWidth(), window.getHeight());
}
} // namespace

DialogResult showModernStyledDialog(juce::Component* parent, DialogConfig config)
{
    if (parent == nullptr)
        return {};

    // Always-on-top keeps the overlay above the parent's other children; it covers the parent's
    // whole local area.
    auto overlay = std::make_unique<DimmedOverlay>();
    overlay->setAlwaysOnTop(true);
    overlay->setBounds(parent->getLocalBounds());
    overlay->setVisible(true);
    parent->addAndMakeVisible(*overlay);

    // Remembered before the dialog exists, so it records the control focused in the parent, not
    // anything in the dialog.
    FocusReturn focusReturn;
    focusReturn.remember();

    // `dialog` stays valid after the move, because the window owns it until this function returns.
    // The dialog keeps a pointer to the by-value `config`, which as a parameter outlives the
    // window.
    auto dialogOwner = std::make_unique<ModernStyledDialog>(config);
    auto& dialog = *dialogOwner;
    CustomDialogWindow window(std::move(dialogOwner));
    placeOver(window, *parent);

    if (config.showTextInput)
    {
        dialog.textEditor.grabKeyboardFocus();
        dialog.textEditor.selectAll();
    }

    window.addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
    window.setVisible(true);
    window.setAlwaysOnTop(true);
    window.toFront(true);
    // The dialog takes the focus itself once the window is in front, so Return, Escape and Tab
    // reach its keyPressed. With a field, this also takes the focus from the field until the timer
    // gives it back.
    window.grabKeyboardFocus();
    dialog.grabKeyboardFocus();

    window.runModalLoop();

    DialogResult result{dialog.confirmed, dialog.resultText};
    // The overlay leaves the parent as it is deleted, also when the parent went away meanwhile.
    overlay.reset();
    focusReturn.giveBack();
    return result;
}

// The content must already have its size, as ModernStyledDialog's constructor sets it, because the
// window copies that size; the content's title becomes the window's accessible name.
CustomDialogWindow::CustomDialogWindow(std::unique_ptr<juce::Component> dialog) : content(std::move(dialog))
{
    setOpaque(false);
    addAndMakeVisible(*content);
    setSize(content->getWidth(), content->getHeight());
    setTitle(content->getTitle());
}

std::unique_ptr<juce::AccessibilityHandler> CustomDialogWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::window);
}

void CustomDialogWindow::mouseDown(const juce::MouseEvent& e)
{
    // Only left presses start a drag; mouseDrag passes no constrainer, so the window can be
    // dragged without limits.
    if (e.mods.isLeftButtonDown())
        dragger.startDraggingComponent(this, e);
}

void CustomDialogWindow::mouseDrag(const juce::MouseEvent& e)
{
    dragger.dragComponent(this, e, nullptr);
}

void CustomDialogWindow::mouseUp(const juce::MouseEvent&) {}

void CustomDialogWindow::paint(juce::Graphics&) {}

void CustomDialogWindow::paintOverChildren(juce::Graphics&) {}

void CustomDialogWindow::resized()
{
    content->setBounds(getLocalBounds());
}

ModernStyledDialog::ModernStyledDialog(const DialogConfig& dialogConfig) : config(&dialogConfig)
{
    styleLabel(titleLabel, config->title, 20.0f, juce::Colour(0xfff0f0f0));
    titleLabel.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(titleLabel);

    setTitle(config->title);
    setDescription(config->message);
    // As a keyboard focus container, the dialog keeps Tab traversal among its own children;
    // moveFocusIntoContainer handles the first Tab, while the dialog itself holds the focus.
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);

    closeButton.setButtonText({});
    closeButton.setTitle("Close");
    closeButton.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    closeButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff666666));
    closeButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff999999));
    closeButton.addListener(this);
    closeLookAndFeel = std::make_unique<CloseButtonLookAndFeel>();
    closeButton.setLookAndFeel(closeLookAndFeel.get());
    addAndMakeVisible(closeButton);

    if (config->showIcon && config->iconType != DialogIconType::none)
    {
        iconComponent = std::make_unique<DialogIconComponent>(config->iconType);
        addAndMakeVisible(*iconComponent);
    }

    if (config->message.isNotEmpty())
    {
        styleLabel(messageLabel, config->message, 16.0f, juce::Colour(0xffb0b0b0));
        messageLabel.setJustificationType(juce::Justification::centred);
        addAndMakeVisible(messageLabel);
    }

    if (config->showTextInput)
    {
        if (config->inputLabelText.isNotEmpty())
        {
            styleLabel(inputLabel, config->inputLabelText, 16.0f, juce::Colour(0xff808080));
            addAndMakeVisible(inputLabel);
        }

        textEditor.setMultiLine(false);
        textEditor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff0a0a0a));
        textEditor.setColour(juce::TextEditor::textColourId, juce::Colour(0xffe0e0e0));
        textEditor.setColour(juce::TextEditor::outlineColourId, juce::Colour(0xff2a2a2a));
        textEditor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xff404040));
        textEditor.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff404040));
        textEditor.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
        textEditor.setFont(juce::Font(15.0f));
        textEditor.setText(config->initialText, true);
        textEditor.setTextToShowWhenEmpty(config->placeholderText, juce::Colour(0xff505050));
        textEditor.setTitle(config->inputLabelText.isNotEmpty() ? config->inputLabelText
                                                                : config->placeholderText);
        // Return and Escape typed in the field go to the same buttons that the dialog's own keys
        // use. A confirm click from here records the field's text in buttonClicked.
        textEditor.onReturnKey = [this] { confirmButton.triggerClick(); };
        textEditor.onEscapeKey = [this] { cancelOrClose(); };
        addAndMakeVisible(textEditor);
    }

    confirmButton.setButtonText(config->confirmText);
    setupButtonLookAndFeel(confirmButton, true);
    confirmButton.addListener(this);
    addAndMakeVisible(confirmButton);

    // Without cancel text the cancel button stays hidden, and both cancelOrClose and resized read
    // that visibility.
    if (config->cancelText.isNotEmpty())
    {
        cancelButton.setButtonText(config->cancelText);
        setupButtonLookAndFeel(cancelButton, false);
        cancelButton.addListener(this);
        addAndMakeVisible(cancelButton);
    }

    // Tab goes from the field to the buttons left to right, the close cross last.
    int focusOrder = 0;
    for (auto* control :
         std::initializer_list<juce::Component*>{&textEditor, &cancelButton, &confirmButton, &closeButton})
        control->setExplicitFocusOrder(++focusOrder);

    setSize(dialogWidth, dialogHeight(*config));
    setWantsKeyboardFocus(true);
    setVisible(true);
    setOpaque(true);
}

ModernStyledDialog::~ModernStyledDialog()
{
    // The look-and-feel members are declared after the buttons, so they are destroyed first;
    // detaching here keeps the buttons from referring to deleted look-and-feels.
    closeButton.setLookAndFeel(nullptr);
    confirmButton.setLookAndFeel(nullptr);
    cancelButton.setLookAndFeel(nullptr);
}

void ModernStyledDialog::setupButtonLookAndFeel(juce::TextButton& button, bool isPrimaryButton)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffb0b0b0));
    button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff0a0a0a));

    // The new look-and-feel is set on the button before it replaces the slot's old one, so a
    // second call never leaves the button pointing at a freed one.
    auto& slot = isPrimaryButton ? confirmLookAndFeel : cancelLookAndFeel;
    auto replacement = std::make_unique<ModernButtonLookAndFeel>(isPrimaryButton);
    button.setLookAndFeel(replacement.get());
    slot = std::move(replacement);
}

void ModernStyledDialog::mouseDown(const juce::MouseEvent& e)
{
    draggingWindow = false;
    auto* window = dialogWindow();
    // Only events whose component is the dialog itself count, not ones that come from a child.
    if (window == nullptr || e.eventComponent != this)
        return;

    // The drag strip is the top 50 rows minus the close button's 50-pixel square at the right; at
    // the 380-pixel width that means x below 330.
    if (e.y < titleBarHeight && e.x < getWidth() - titleBarHeight)
    {
        dragger.startDraggingComponent(window, e.getEventRelativeTo(window));
        draggingWindow = true;
    }
}

void ModernStyledDialog::mouseDrag(const juce::MouseEvent& e)
{
    if (auto* window = dialogWindow(); window != nullptr && draggingWindow)
        dragger.dragComponent(window, e.getEventRelativeTo(window), nullptr);
}

void ModernStyledDialog::parentHierarchyChanged()
{
    if (!isShowing())
        return;

    grabKeyboardFocus();
    // Starting the timer again restarts the 50 ms wait, so repeated hierarchy changes focus the
    // field only once.
    if (config->showTextInput)
        startTimer(fieldFocusDelayMs);
}

void ModernStyledDialog::timerCallback()
{
    stopTimer();
    if (config->showTextInput && textEditor.isShowing())
        focusTextField();
}

void ModernStyledDialog::focusTextField()
{
    textEditor.grabKeyboardFocus();
    textEditor.selectAll();
}

void ModernStyledDialog::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    // Background, a 45-pixel title band, a 3-pixel dark line along its lower edge, and a 1-pixel
    // border with 3-pixel corners.
    g.fillAll(juce::Colour(0xff1c1c1c));
    g.setColour(juce::Colour(0xff383838));
    g.fillRect(0.0f, 0.0f, w, 45.0f);
    g.setColour(juce::Colour(0xff1a1a1a));
    g.drawLine(0.0f, 45.0f, w, 45.0f, 3.0f);
    g.setColour(juce::Colour(0xff0e0e0e));
    g.drawRoundedRectangle(0.0f, 0.0f, w, h, 3.0f, 1.0f);
}

bool ModernStyledDialog::keyPressed(const juce::KeyPress& key)
{
    if (moveFocusIntoContainer(*this, key))
        return true;
    // Any modifier hands the key on, so Shift+Return or Cmd+Escape is not taken as confirm or
    // cancel.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        confirmButton.triggerClick();
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        cancelOrClose();
        return true;
    }
    return false;
}

// Escape, in the dialog or in the field, ends the dialog unconfirmed. It clicks the cancel button
// when that was shown and the close button otherwise; buttonClicked treats the two alike.
void ModernStyledDialog::cancelOrClose()
{
    (cancelButton.isVisible() ? cancelButton : closeButton).triggerClick();
}

std::unique_ptr<juce::AccessibilityHandler> ModernStyledDialog::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::dialogWindow);
}

void ModernStyledDialog::resized()
{
    // The content column is laid out top down from a shrinking rectangle. The button row is placed
    // from the bottom of the full bounds, independent of the column.
    auto area = getLocalBounds();
    auto titleBar = area.removeFromTop(titleBarHeight);
    titleLabel.setBounds(15, 10, getWidth() - 30, 30);
    closeButton.setBounds(titleBar.removeFromRight(titleBarHeight).reduced(10));

    area.removeFromTop(20);
    area = area.withTrimmedLeft(contentMargin).withTrimmedRight(contentMargin);

    if (iconComponent != nullptr)
    {
        // The 60-pixel icon is centred on a 10-pixel band, so it reaches 25 pixels beyond the band
        // on each side while the column advances only 20.
        const auto band = area.removeFromTop(10);
        iconComponent->setBounds(juce::Rectangle<int>(60, 60).withCentre(band.getCentre()));
        area.removeFromTop(10);
    }

    if (messageLabel.isVisible())
    {
        // Room for four lines of the label's font plus 10: with the 16-pixel font, 74 pixels.
        messageLabel.setBounds(
            area.removeFromTop(juce::roundToInt(4.0f * messageLabel.getFont().getHeight()) + 10));
        area.removeFromTop(15);
    }

    if (textEditor.isVisible())
    {
        if (inputLabel.isVisible())
        {
            inputLabel.setBounds(area.removeFromTop(38));
            area.removeFromTop(5);
        }
        textEditor.setBounds(area.removeFromTop(35));
    }

    // The 40-pixel row ends 48 pixels above the bottom edge and is inset 40 on each side, like the
    // content column.
    auto buttonArea = getLocalBounds().removeFromBottom(buttonBand);
    buttonArea.removeFromTop(buttonRowGap);
    auto buttonRow =
        buttonArea.removeFromTop(buttonHeight).withTrimmedLeft(contentMargin).withTrimmedRight(contentMargin);
    if (cancelButton.isVisible())
    {
        // With both buttons, the 300-pixel row splits into (300 - 15) / 2 = 142 for cancel, a
        // 15-pixel gap, and the remaining 143 for confirm. Alone, confirm takes all 300.
        cancelButton.setBounds(buttonRow.removeFromLeft((buttonRow.getWidth() - buttonGap) / 2));
        buttonRow.removeFromLeft(buttonGap);
    }
    confirmButton.setBounds(buttonRow);
}

void ModernStyledDialog::buttonClicked(juce::Button* button)
{
    if (button == &confirmButton)
    {
        confirmed = true;
        if (config->showTextInput)
            resultText = textEditor.getText();
    }
    else if (button == &cancelButton || button == &closeButton)
    {
        confirmed = false;
    }
    else
    {
        return;
    }
    endDialog();
}

void ModernStyledDialog::endDialog()
{
    // Ends runModalLoop in showModernStyledDialog; a dialog that is not inside a
    // CustomDialogWindow ignores the request.
    if (auto* window = findParentComponentOfClass<CustomDialogWindow>())
        window->exitModalState(0);
}

juce::Component* ModernStyledDialog::dialogWindow()
{
    return findParentComponentOfClass<CustomDialogWindow>();
}

void ModernStyledDialog::ModernButtonLookAndFeel::drawButtonBackground(juce::Graphics& g,
                                                                       juce::Button& button,
                                                                       const juce::Colour&,
                                                                       bool shouldDrawButtonAsHighlighted,
                                                                       bool shouldDrawButtonAsDown)
{
    // Inset by half a pixel, shrunk by one and clamped at zero, so a tiny button gets an empty
    // rectangle rather than a negative one.
    const auto r =
        juce::Rectangle<float>(0.5f, 0.5f, juce::jmax(static_cast<float>(button.getWidth()) - 1.0f, 0.0f),
                               juce::jmax(static_cast<float>(button.getHeight()) - 1.0f, 0.0f));
    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        g.setColour(juce::Colour(shouldDrawButtonAsDown ? 0xffe0e0e0 : 0xfff0f0f0));
        g.fillRoundedRectangle(r, 10.0f);
    }
    g.setColour(juce::Colour(0xffb0b0b0));
    g.drawRoundedRectangle(r, 10.0f, 2.0f);
}

void ModernStyledDialog::ModernButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button,
                                                                 bool shouldDrawButtonAsHighlighted,
                                                                 bool shouldDrawButtonAsDown)
{
    // Dark text on the light hover fill, light text on the dark dialog otherwise.
    const bool lit = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    g.setColour(juce::Colour(lit ? 0xff0a0a0a : 0xffb0b0b0));
    drawCaption(g, button, juce::Font(14.0f));
}

void ModernStyledDialog::CloseButtonLookAndFeel::drawButtonBackground(juce::Graphics&, juce::Button&,
                                                                      const juce::Colour&, bool, bool)
{
}

void ModernStyledDialog::CloseButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button,
                                                                bool, bool)
{
    const auto w = static_cast<float>(button.getWidth());
    const auto h = static_cast<float>(button.getHeight());
    const juce::Point<float> c{w / 2.0f, h / 2.0f};
    // The cross's arms reach 15% of the smaller side from the centre, so the 30-by-30 close button
    // gets a 9-pixel cross.
    const auto d = 0.15f * juce::jmin(w, h);

    juce::Path cross;
    cross.startNewSubPath(c.x - d, c.y - d);
    cross.lineTo(c.x + d, c.y + d);
    cross.startNewSubPath(c.x + d, c.y - d);
    cross.lineTo(c.x - d, c.y + d);

    g.setColour(juce::Colour(button.isOver() ? 0xff999999 : 0xff666666));
    g.strokePath(cross,
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
