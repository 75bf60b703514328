/*
 * Runs the preset area inside a full editor built by EditorFixture. The tests check its place and
 * scale, the component it dims, the manager it uses, the next and previous buttons, and opening
 * and closing its menu with the mouse. Each test starts from an emptied default preset folder, so
 * the processor writes only Default. A test that needs a second preset copies it before open()
 * builds the editor.
 */
#include "../editor/EditorFixture.h"

#include "PresetBoxTestSupport.h"

namespace
{
// The preset area inside the real editor: its place, its dimming parent and the "<" and ">" buttons.
class PresetAreaInEditor : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The skip comes before the preset folder is deleted, so a run without a display leaves
        // that folder as it is.
        if (!presetboxtest::hasDisplay())
            GTEST_SKIP() << "needs an X display";
        // The folder is cleared before the fixture builds the processor, so the library holds only
        // what the processor writes plus what addSecondPreset copies.
        ProcessorPresetManager::defaultPresetFolder().deleteRecursively();
        EditorFixture::SetUp();
    }

    // Default (written by the processor) and a copy of it as Bass/A: library order Default, A.
    void addSecondPreset()
    {
        const auto folder = processor->presetManager->presetFolder;
        folder.getChildFile("Bass").createDirectory();
        // The copy is made inside the folder the processor uses, and it must exist before open()
        // so the editor's first refresh sees it.
        folder.getChildFile("Default.mvpreset").copyFileTo(folder.getChildFile("Bass/A.mvpreset"));
    }

    juce::String currentName() const
    {
        return processor->apvts.state.getProperty("Current_Selected_Preset").toString();
    }
};

TEST_F(PresetAreaInEditor, SitsAtItsBaseRectangleAndDimsTheEditor)
{
    open();
    auto& area = child<ModernPresetSelectorWrapper>("presetSelector");
    EXPECT_EQ(area.getBounds(), juce::Rectangle<int>(280, 70, 815, 160));
    EXPECT_EQ(area.getTransform(), juce::AffineTransform::scale(0.25f)) << "a quarter-size window";
    EXPECT_EQ(area.selector.overlayParent, editor.get());
    EXPECT_EQ(area.presetManager, processor->presetManager.get());
    EXPECT_EQ(area.selector.displayText, "Default");
}

TEST_F(PresetAreaInEditor, NextAndPreviousButtonsStepThroughTheLibrary)
{
    addSecondPreset();
    open();
    auto& area = child<ModernPresetSelectorWrapper>("presetSelector");

    // Four clicks from Default: next gives A, next wraps back to Default, previous wraps to A, and
    // previous returns to Default. Each click is checked in both the stored name and the box text.
    for (const auto& [button, expected] : std::vector<std::pair<const char*, const char*>>{
             {"nextButton", "A"}, {"nextButton", "Default"}, {"prevButton", "A"}, {"prevButton", "Default"}})
    {
        click(centreOf(button));
        EXPECT_EQ(currentName(), expected) << button;
        EXPECT_EQ(area.selector.displayText, expected) << button;
    }
}

TEST_F(PresetAreaInEditor, PressOnTheBoxOpensTheMenuOverADimmedEditor)
{
    open();
    click(centreOf("presetSelector"));
    // Gives the menu time to reach the desktop before it is looked up.
    pumpMessages(100);
    auto& area = child<ModernPresetSelectorWrapper>("presetSelector");
    ASSERT_NE(area.selector.menu, nullptr);
    EXPECT_TRUE(area.selector.menu->isOnDesktop());
    auto* overlay = findOnTopLevel<DimmedOverlay>();
    ASSERT_NE(overlay, nullptr);
    // The overlay covers the editor's whole local area, which matches the overlayParent checked in
    // the first test.
    EXPECT_EQ(overlay->getBounds(), editor->getLocalBounds());

    // A press on the dimmed editor closes the menu.
    click({300.0f, 400.0f});
    EXPECT_FALSE(area.selector.menu->isVisible());
    EXPECT_EQ(findOnTopLevel<DimmedOverlay>(), nullptr);
}
} // namespace
