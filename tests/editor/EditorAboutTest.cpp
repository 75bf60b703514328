// The about panel: where it opens, what closes it, and the veil that keeps the controls out of reach.
#include "EditorFixture.h"

namespace
{
using AboutDialog = QuarvelAudioProcessorEditor::AboutDialog;
using DimmingOverlay = DimmedOverlay;

// Adds to the editor fixture a way to open the about panel and to check whether it is showing.
class EditorAbout : public EditorFixture
{
protected:
    AboutDialog& openAbout()
    {
        // The panel is looked up on the top level after the click, not among the editor's
        // children.
        click(centreOf("aboutButton"));
        auto* dialog = findOnTopLevel<AboutDialog>();
        if (dialog == nullptr)
            throw std::runtime_error("the about panel did not open");
        return *dialog;
    }

    bool aboutIsShowing()
    {
        auto* dialog = findOnTopLevel<AboutDialog>();
        auto* veil = findOnTopLevel<DimmingOverlay>();
        // Each call also checks that the panel and the veil agree on visibility.
        EXPECT_EQ(dialog != nullptr && dialog->isVisible(), veil != nullptr && veil->isVisible())
            << "panel and veil come and go together";
        return dialog != nullptr && dialog->isVisible();
    }
};

TEST_F(EditorAbout, OpensCentredAndUnscaledOverAFullVeil)
{
    open();
    auto& dialog = openAbout();
    // Centred in the editor: (574 - 450) / 2 = 62 and (680 - 280) / 2 = 200.
    EXPECT_EQ(dialog.getBounds(), juce::Rectangle<int>(62, 200, 450, 280));
    EXPECT_EQ(findOnTopLevel<DimmingOverlay>()->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE(dialog.hasKeyboardFocus(false));

    const auto image = snapshot();
    // The header is at brightness 0.1 without the veil, so half of that shows the veil's 50 %
    // dimming.
    EXPECT_NEAR(image.getPixelAt(300, 10).getBrightness(), 0.1f * 0.5f, 0.02f) << "header under a 50 % veil";
    // A point in the middle of the panel's width, 10 px above its bottom edge.
    EXPECT_EQ(image.getPixelAt(62 + 225, 200 + 270).getARGB(), 0xff2a2a2au) << "panel body";
}

TEST_F(EditorAbout, ShowsTheArchitectureThisBuildRuns)
{
    open();
    const auto& name = openAbout().processorName;
#if JUCE_INTEL && JUCE_64BIT
    EXPECT_TRUE(name.startsWith("x86-64")) << name;
#endif
    EXPECT_NE(name, "Intel");
    EXPECT_TRUE(openAbout().websiteLabel.getText().startsWith("https://"));
}

TEST_F(EditorAbout, EscapeTheCrossAndAPressOnThePanelCloseIt)
{
    open();
    const std::function<void()> closers[] = {
        [this] { pressKey(juce::KeyPress::escapeKey); },
        [this] {
            // 12 px into a box that starts 35 px in from the panel's right edge and 10 px below
            // its top: (489, 222).
            click({62.0f + 450.0f - 35.0f + 12.0f, 200.0f + 10.0f + 12.0f});
        },
        [this] {
            // A press at the panel's centre line, 20 px above its bottom, lands on the body and
            // not on a control.
            click({62.0f + 225.0f, 200.0f + 260.0f});
        },
    };
    for (size_t i = 0; i < std::size(closers); ++i)
    {
        SCOPED_TRACE(i);
        // The panel is reopened in each round, since every closer leaves it hidden.
        openAbout();
        ASSERT_TRUE(aboutIsShowing());
        closers[i]();
        EXPECT_FALSE(aboutIsShowing());
    }
}

TEST_F(EditorAbout, OtherKeysAndTheLinkLeaveItOpen)
{
    open();
    auto& dialog = openAbout();
    // false means the panel does not consume the key.
    EXPECT_FALSE(dialog.keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(aboutIsShowing());

    // The label's centre in panel coordinates, moved by the panel's position into editor
    // coordinates.
    const auto link =
        dialog.websiteLabel.getBoundsInParent().toFloat().getCentre() + dialog.getPosition().toFloat();
    moveTo(link);
    EXPECT_EQ(dialog.websiteLabel.findColour(juce::Label::textColourId), juce::Colour(0xffffaa66));
    moveTo({300.0f, 10.0f});
    // Moving the pointer off the link brings back its resting colour.
    EXPECT_EQ(dialog.websiteLabel.findColour(juce::Label::textColourId), juce::Colour(0xffff9944));
}

TEST_F(EditorAbout, TheVeilSwallowsPressesMeantForTheControls)
{
    open();
    openAbout();
    click(centreOf("bypassButton"));
    click(centreOf("autoGainButton"));
    // Bypass still off and auto-gain still on, so neither click reached its button.
    EXPECT_EQ(parameter("bypass"), 0.0f);
    EXPECT_EQ(parameter("autoGain"), 1.0f);
    EXPECT_TRUE(aboutIsShowing());
}

TEST_F(EditorAbout, ReopeningReusesThePanelAtANewPosition)
{
    open();
    auto* first = &openAbout();
    pressKey(juce::KeyPress::escapeKey);
    editor->setSize(1150, 1362);
    auto* second = &openAbout();
    // Reopening finds the same panel object, not a new one.
    EXPECT_EQ(first, second);
    // Centred again in the new size: (1150 - 450) / 2 = 350 and (1362 - 280) / 2 = 541.
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(350, 541, 450, 280));
    EXPECT_EQ(findOnTopLevel<DimmingOverlay>()->getBounds(), juce::Rectangle<int>(0, 0, 1150, 1362));
}
} // namespace
