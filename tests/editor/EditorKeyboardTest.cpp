// The editor from the keyboard alone: Tab order, the keys of knobs, switches and buttons, host
// gestures, the focus ring, and a whole session of saving, loading and comparing with keys only.
// Keys go through the peer of the window that holds the focus, as the system delivers them.
#include "EditorFixture.h"

#include "editor/AboutDialog.h"
#include "ui/ModernStyledDialog.h"

namespace
{
class EditorKeyboard : public EditorFixture
{
protected:
    // Opens the editor in a window of a host, with the focus on the editor, as a host gives it. (The
    // host's window, not the editor, answers the display's late news that the window has the focus.)
    Editor& openWithFocus()
    {
        editor = std::make_unique<Editor>(*processor);
        editor->stopTimer();
        host.setBounds(0, 0, editor->getWidth(), editor->getHeight());
        host.addAndMakeVisible(*editor);
        host.addToDesktop(0);
        host.setVisible(true);
        editor->grabKeyboardFocus();
        EXPECT_TRUE(pumpMessagesUntil([this] { return editor->hasKeyboardFocus(false); }));
        settle();
        return *editor;
    }

    // Lets the display's news about the focus of a new window (the menus, the dialog) arrive before the
    // next key. The framework reads it when the display sends something; a pointer moving over the
    // editor's empty top-left corner and away again makes it send, without touching a control.
    void settle()
    {
        juce::Desktop::setMousePosition(editor->getScreenPosition() + juce::Point<int>(3, 3));
        pumpMessages(40);
        juce::Desktop::setMousePosition({1900, 1060});
        pumpMessages(40);
    }

    // A key as the focused window receives it; true when the plug-in used it.
    static bool key(int code, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        if (focused == nullptr || focused->getPeer() == nullptr)
            throw std::runtime_error("no window has the keyboard focus");
        const auto used = focused->getPeer()->handleKeyPress(juce::KeyPress(code, mods, character));
        pumpMessages(50);
        return used;
    }

    static void type(const juce::String& text)
    {
        for (auto c : text)
            key(c, {}, c);
    }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    juce::Component& presetBox() { return child<ModernPresetSelectorWrapper>("presetSelector").selector; }

    FocusRing& ring()
    {
        FocusRing* r = nullptr;
        for (auto* c : editor->getChildren())
            if (auto* match = dynamic_cast<FocusRing*>(c))
                r = match;
        if (r == nullptr)
            throw std::runtime_error("no focus ring");
        return *r;
    }

    // Tabs forward from wherever the focus is until it reaches the control; false after a full turn.
    bool tabTo(juce::Component& control)
    {
        for (int i = 0; i < 25 && focused() != &control; ++i)
            key(juce::KeyPress::tabKey);
        return focused() == &control;
    }

    // The documented order: the header left to right, the left column top to bottom, the drive
    // panel (drive, model type, Z-mode, tone, power) and the footer.
    juce::Component host;

    std::vector<juce::Component*> panelOrder()
    {
        std::vector<juce::Component*> order{&child("aboutButton"), &presetBox()};
        for (const auto* id : {"prevButton", "nextButton", "saveButton", "deleteButton", "aButton", "bButton",
                               "autoGainButton", "inputKnob", "outputKnob", "mixKnob", "highpassKnob",
                               "lowpassKnob", "driveSlider", "modelTypeSwitch", "zModeSwitch", "toneSlider",
                               "powerSwitch", "infoButton", "bypassButton"})
            order.push_back(&child(id));
        return order;
    }
};

TEST_F(EditorKeyboard, TabReachesEveryControlInPanelOrderAndWraps)
{
    openWithFocus();
    const auto order = panelOrder();
    for (auto* control : order)
    {
        EXPECT_TRUE(key(juce::KeyPress::tabKey));
        EXPECT_EQ(focused(), control) << "expected " << control->getComponentID() << ", got "
                                      << (focused() != nullptr ? focused()->getComponentID() : "nothing");
    }
    key(juce::KeyPress::tabKey);
    EXPECT_EQ(focused(), order.front()) << "Tab after the last control comes back to the first";

    key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(focused(), order.back()) << "Shift+Tab goes backwards";
    key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(focused(), order[order.size() - 2]);
}

// A host's window (or the standalone app's) that keeps the focus itself passes keys to nothing: the
// editor takes the focus from it, and only from it.
TEST_F(EditorKeyboard, TheEditorTakesTheFocusFromItsWindowOnly)
{
    openWithFocus();
    host.setWantsKeyboardFocus(true);
    host.grabKeyboardFocus();
    ASSERT_TRUE(host.hasKeyboardFocus(false));
    tick();
    EXPECT_EQ(focused(), editor.get());

    key(juce::KeyPress::tabKey);
    tick();
    EXPECT_EQ(focused(), &child("aboutButton"));
}

TEST_F(EditorKeyboard, ShiftTabFromTheEditorItselfStartsAtTheLastControl)
{
    openWithFocus();
    key(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(focused(), &child("bypassButton"));
}

struct KnobKey
{
    const char* name;
    int code;
    int mods;
    float expected; // drive after the key, from 0.5
};

void PrintTo(const KnobKey& k, std::ostream* os)
{
    *os << k.name;
}

class EditorKeyboardKnob : public EditorKeyboard, public testing::WithParamInterface<KnobKey>
{
};

TEST_P(EditorKeyboardKnob, KeysStepTheKnobAsOneGestureEach)
{
    const auto k = GetParam();
    openWithFocus();
    setFromHost("drive", 0.5f);
    tick();
    ASSERT_TRUE(tabTo(child("driveSlider")));

    Gestures gestures(*processor);
    EXPECT_TRUE(key(k.code, juce::ModifierKeys(k.mods)));
    EXPECT_NEAR(parameter("drive"), k.expected, 1e-6);
    EXPECT_EQ(gestures.take(), "+drive -drive");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorKeyboardKnob,
    testing::Values(KnobKey{"Up", juce::KeyPress::upKey, 0, 0.51f},
                    KnobKey{"Right", juce::KeyPress::rightKey, 0, 0.51f},
                    KnobKey{"Down", juce::KeyPress::downKey, 0, 0.49f},
                    KnobKey{"Left", juce::KeyPress::leftKey, 0, 0.49f},
                    KnobKey{"ShiftUp", juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0.501f},
                    KnobKey{"ShiftDown", juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0.499f},
                    KnobKey{"PageUp", juce::KeyPress::pageUpKey, 0, 0.6f},
                    KnobKey{"PageDown", juce::KeyPress::pageDownKey, 0, 0.4f},
                    KnobKey{"Home", juce::KeyPress::homeKey, 0, 0.0f},
                    KnobKey{"End", juce::KeyPress::endKey, 0, 1.0f},
                    KnobKey{"Delete", juce::KeyPress::deleteKey, 0, 0.1f},
                    KnobKey{"Backspace", juce::KeyPress::backspaceKey, 0, 0.1f}));

TEST_F(EditorKeyboard, StepsFollowEachKnobsRangeAndStopAtItsEnds)
{
    openWithFocus();
    struct Case
    {
        const char* id;
        const char* parameterId;
        float from, up, pageDown;
    };
    for (const auto c :
         {Case{"highpassKnob", "highpassFreq", 100.0f, 105.0f, 52.0f},
          Case{"lowpassKnob", "lowpassFreq", 10000.0f, 10120.0f, 8800.0f},
          Case{"inputKnob", "inputTrim", 0.0f, 0.2f, -2.0f}, Case{"mixKnob", "mix", 50.0f, 51.0f, 40.0f}})
    {
        setFromHost(c.parameterId, c.from);
        tick();
        ASSERT_TRUE(tabTo(child(c.id))) << c.id;
        key(juce::KeyPress::upKey);
        EXPECT_NEAR(parameter(c.parameterId), c.up, 1e-3) << c.id;
        key(juce::KeyPress::downKey);
        key(juce::KeyPress::pageDownKey);
        EXPECT_NEAR(parameter(c.parameterId), c.pageDown, 1e-3) << c.id;
    }

    // At an end a key changes nothing and opens no gesture, but it is still the knob's.
    Gestures gestures(*processor);
    key(juce::KeyPress::endKey);
    EXPECT_TRUE(key(juce::KeyPress::pageUpKey));
    EXPECT_EQ(parameter("mix"), 100.0f);
    EXPECT_EQ(gestures.take(), "+mix -mix");
}

TEST_F(EditorKeyboard, SpaceAndReturnToggleSwitchesAndPressButtonsAsGestures)
{
    openWithFocus();
    struct Case
    {
        const char* id;
        const char* parameterId;
    };
    for (const auto c :
         {Case{"modelTypeSwitch", "overdriveSwitch"}, Case{"zModeSwitch", "zenerSwitch"},
          Case{"autoGainButton", "autoGain"}, Case{"powerSwitch", "bypass"}, Case{"bypassButton", "bypass"}})
    {
        ASSERT_TRUE(tabTo(child(c.id))) << c.id;
        const auto before = parameter(c.parameterId);
        Gestures gestures(*processor);
        EXPECT_TRUE(key(juce::KeyPress::spaceKey));
        EXPECT_EQ(parameter(c.parameterId), 1.0f - before) << c.id << " Space";
        EXPECT_TRUE(key(juce::KeyPress::returnKey));
        EXPECT_EQ(parameter(c.parameterId), before) << c.id << " Return";
        const auto g = juce::String("+") + c.parameterId + " -" + c.parameterId;
        EXPECT_EQ(gestures.take(), g + " " + g) << c.id;
    }

    ASSERT_TRUE(tabTo(child("infoButton")));
    key(juce::KeyPress::spaceKey);
    EXPECT_FALSE(child<juce::Button>("infoButton").getToggleState()) << "help texts off";
    EXPECT_EQ(storedSetting("tooltipsEnabled"), "0");
}

// Hosts record a key's change as they record a drag: one gesture around it.
TEST_F(EditorKeyboard, AKeyStepIsOneGestureLikeAMouseDrag)
{
    openWithFocus();
    Gestures gestures(*processor);
    const auto knob = centreOf("mixKnob");
    moveTo(knob);
    press(knob);
    dragTo(knob + juce::Point<float>(0.0f, 20.0f));
    release(knob + juce::Point<float>(0.0f, 20.0f));
    EXPECT_EQ(gestures.take(), "+mix -mix");
    EXPECT_LT(parameter("mix"), 100.0f);

    ASSERT_TRUE(tabTo(child("mixKnob")));
    key(juce::KeyPress::downKey);
    EXPECT_EQ(gestures.take(), "+mix -mix");
}

// A DAW's transport and edit keys keep working while a control of the editor has the focus.
TEST_F(EditorKeyboard, KeysTheEditorDoesNotUseGoToTheHost)
{
    openWithFocus();
    struct Case
    {
        const char* focus;
        int code;
        int mods;
    };
    for (const auto c :
         {Case{nullptr, juce::KeyPress::spaceKey, 0}, Case{nullptr, juce::KeyPress::returnKey, 0},
          Case{nullptr, juce::KeyPress::homeKey, 0}, Case{nullptr, 'S', juce::ModifierKeys::ctrlModifier},
          Case{"driveSlider", juce::KeyPress::spaceKey, 0}, Case{"driveSlider", 'Z', 0},
          Case{"driveSlider", juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier},
          Case{"driveSlider", juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier},
          Case{"saveButton", juce::KeyPress::upKey, 0}, Case{"saveButton", 'R', 0},
          Case{"modelTypeSwitch", juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier}})
    {
        if (c.focus != nullptr)
            ASSERT_TRUE(tabTo(child(c.focus)));
        const auto driveBefore = parameter("drive");
        EXPECT_FALSE(key(c.code, juce::ModifierKeys(c.mods)))
            << (c.focus != nullptr ? c.focus : "editor") << " " << c.code;
        EXPECT_EQ(parameter("drive"), driveBefore);
    }
}

TEST_F(EditorKeyboard, FocusRingShowsAfterAKeyScaledWithTheWindowAndLeavesWithTheMouse)
{
    writeSettings("sizeRatio", 0.5);
    openWithFocus();
    const auto untouched = snapshot();
    EXPECT_FALSE(ring().isVisible());

    // A click neither takes the focus nor shows the ring.
    click(centreOf("zModeSwitch"));
    pumpMessages();
    EXPECT_EQ(focused(), editor.get());
    EXPECT_FALSE(ring().isVisible());

    key(juce::KeyPress::tabKey);
    auto& about = child("aboutButton");
    ASSERT_EQ(focused(), &about);
    EXPECT_TRUE(ring().isVisible());
    EXPECT_EQ(ring().outlinedControl(), &about);
    // 10 layout units clear of the control (at 15, 69, 243 x 162), at half size 5 pixels.
    EXPECT_EQ(ring().outline(), (juce::Rectangle<float>(15.0f, 69.0f, 243.0f, 162.0f) * 0.5f).expanded(5.0f));

    // The ring is drawn in the accent over the control's edge, and only there.
    const auto image = snapshot();
    const auto edge = ring().outline().getCentre().withY(ring().outline().getY()).roundToInt();
    EXPECT_EQ(image.getPixelAt(edge.x, edge.y), juce::Colour(0xffff9944));
    EXPECT_EQ(image.getPixelAt(30, 600), untouched.getPixelAt(30, 600));

    key(juce::KeyPress::tabKey);
    EXPECT_EQ(ring().outlinedControl(), &presetBox());

    // A press on a control hides the ring and leaves the focus where the keys put it; the next key
    // shows the ring again.
    click(centreOf("zModeSwitch"));
    pumpMessages();
    EXPECT_FALSE(ring().isVisible());
    EXPECT_EQ(focused(), &presetBox());
    const auto after = snapshot();
    EXPECT_TRUE(after.getPixelAt(edge.x, edge.y) == untouched.getPixelAt(edge.x, edge.y));
    key(juce::KeyPress::rightKey);
    EXPECT_TRUE(ring().isVisible());

    // A press on the panel's background takes the focus back to the window, as it always did.
    moveTo({30.0f, 600.0f});
    press({30.0f, 600.0f});
    release({30.0f, 600.0f});
    pumpMessages();
    EXPECT_FALSE(ring().isVisible());
    EXPECT_EQ(focused(), editor.get());
}

TEST_F(EditorKeyboard, AboutPanelTakesTheFocusKeepsItAndGivesItBack)
{
    openWithFocus();
    auto& aboutButton = child("aboutButton");
    ASSERT_TRUE(tabTo(aboutButton));
    key(juce::KeyPress::returnKey);
    settle();
    auto* panel = findOnTopLevel<AboutDialog>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->hasKeyboardFocus(false));

    key(juce::KeyPress::tabKey);
    EXPECT_EQ(focused(), &panel->websiteLabel);
    key(juce::KeyPress::tabKey);
    EXPECT_EQ(focused(), &panel->closeCross);
    key(juce::KeyPress::tabKey);
    EXPECT_EQ(focused(), &panel->websiteLabel) << "Tab stays inside the panel";

    int opened = 0;
    panel->websiteLabel.open = [&opened] { ++opened; };
    key(juce::KeyPress::returnKey);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(panel->isVisible());

    key(juce::KeyPress::escapeKey);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(focused(), &aboutButton);
}

// Runs steps inside a modal loop: each waits for its condition, then acts; false when one never held.
class KeyScript : private juce::Timer
{
public:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit KeyScript(std::vector<Step> s) : steps(std::move(s)) { startTimer(20); }
    ~KeyScript() override { stopTimer(); }

    bool finished() const { return next == steps.size(); }

private:
    void timerCallback() override
    {
        if (finished() || ++waited > 250)
        {
            stopTimer();
            return;
        }
        if (!steps[next].ready())
            return;
        stopTimer();
        steps[next++].act();
        waited = 0;
        startTimer(20);
    }

    std::vector<Step> steps;
    size_t next = 0;
    int waited = 0;
};

juce::File presetFile(QuarvelAudioProcessor& p, const juce::String& relativeName)
{
    return p.presetManager->presetFolder.getChildFile(relativeName + p.presetManager->presetExtension);
}

juce::String currentPresetName(QuarvelAudioProcessor& p)
{
    return p.apvts.state.getProperty(p.presetManager->currentPresetId).toString();
}

TEST_F(EditorKeyboard, WholeSessionWithKeysOnly)
{
    openWithFocus();
    presetFile(*processor, "User/Keys only").deleteFile();

    // Drive up by a large step and a step, tone down by a large step.
    ASSERT_TRUE(tabTo(child("driveSlider")));
    const auto drive = parameter("drive");
    key(juce::KeyPress::pageUpKey);
    key(juce::KeyPress::upKey);
    EXPECT_NEAR(parameter("drive"), drive + 0.11f, 1e-6);
    ASSERT_TRUE(tabTo(child("toneSlider")));
    key(juce::KeyPress::pageDownKey);
    EXPECT_NEAR(parameter("tone"), -2.0f, 1e-6);

    // The two switches, with Space.
    ASSERT_TRUE(tabTo(child("modelTypeSwitch")));
    key(juce::KeyPress::spaceKey);
    EXPECT_EQ(parameter("overdriveSwitch"), 1.0f);
    key(juce::KeyPress::tabKey);
    key(juce::KeyPress::spaceKey);
    EXPECT_EQ(parameter("zenerSwitch"), 1.0f);
    tick();
    const auto savedDrive = parameter("drive");

    // Save through the dialog: it takes the focus, the name is typed, Return confirms.
    auto& saveButton = child("saveButton");
    ASSERT_TRUE(tabTo(saveButton));
    KeyScript saving(
        {{[] { return dynamic_cast<juce::TextEditor*>(focused()) != nullptr; }, [] { type("Keys only"); }},
         {[] { return dynamic_cast<juce::TextEditor*>(focused())->getText() == "Keys only"; },
          [] { key(juce::KeyPress::returnKey); }}});
    key(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpMessagesUntil([&] { return saving.finished(); }));
    settle();
    EXPECT_TRUE(presetFile(*processor, "User/Keys only").existsAsFile());
    EXPECT_EQ(currentPresetName(*processor), "Keys only");
    EXPECT_EQ(focused(), &saveButton) << "the focus comes back to the button that opened the dialog";

    // Change drive, then load the saved preset again through the preset box.
    ASSERT_TRUE(tabTo(child("driveSlider")));
    key(juce::KeyPress::homeKey);
    EXPECT_EQ(parameter("drive"), 0.0f);

    auto& box = presetBox();
    ASSERT_TRUE(tabTo(box));
    key(juce::KeyPress::downKey, juce::ModifierKeys::altModifier);
    auto& selector = child<ModernPresetSelectorWrapper>("presetSelector").selector;
    ASSERT_TRUE(
        pumpMessagesUntil([&] { return selector.isMenuOpen() && selector.menu->hasKeyboardFocus(false); }));
    // The menu opens on the current preset's category, "User"; Right moves into its list, which
    // selects the current preset; Return loads it.
    auto& menu = *selector.menu;
    EXPECT_EQ(menu.categories[(size_t)menu.selectedIndex].name, "User");
    key(juce::KeyPress::rightKey);
    ASSERT_TRUE(pumpMessagesUntil([&] { return menu.subMenu->hasKeyboardFocus(false); }));
    settle();
    auto& list = *menu.subMenu;
    EXPECT_EQ(list.items[(size_t)list.selectedIndex].name, "Keys only");
    key(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpMessagesUntil([&] { return !selector.isMenuOpen(); }));
    settle();
    EXPECT_EQ(parameter("drive"), savedDrive);
    EXPECT_EQ(parameter("overdriveSwitch"), 1.0f);
    EXPECT_EQ(parameter("zenerSwitch"), 1.0f);
    EXPECT_EQ(focused(), &box) << "the focus comes back to the box";

    // Escape closes the menu without loading anything.
    key(juce::KeyPress::returnKey);
    ASSERT_TRUE(
        pumpMessagesUntil([&] { return selector.isMenuOpen() && selector.menu->hasKeyboardFocus(true); }));
    key(juce::KeyPress::escapeKey);
    ASSERT_TRUE(pumpMessagesUntil([&] { return !selector.isMenuOpen(); }));
    EXPECT_EQ(focused(), &box);

    // A/B: B takes a copy, a change there, A brings the saved settings back, B the change.
    ASSERT_TRUE(tabTo(child("bButton")));
    key(juce::KeyPress::returnKey);
    EXPECT_FALSE(processor->abCompare.activeIsA);
    ASSERT_TRUE(tabTo(child("driveSlider")));
    key(juce::KeyPress::endKey);
    EXPECT_EQ(parameter("drive"), 1.0f);
    ASSERT_TRUE(tabTo(child("aButton")));
    key(juce::KeyPress::spaceKey);
    EXPECT_TRUE(processor->abCompare.activeIsA);
    EXPECT_EQ(parameter("drive"), savedDrive);
    key(juce::KeyPress::tabKey);
    key(juce::KeyPress::spaceKey);
    EXPECT_FALSE(processor->abCompare.activeIsA);
    EXPECT_EQ(parameter("drive"), 1.0f);

    presetFile(*processor, "User/Keys only").deleteFile();
}
} // namespace
