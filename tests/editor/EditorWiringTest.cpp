// The controls: what each writes, how they follow the parameters, the knob readouts and A/B compare.
#include "EditorFixture.h"

namespace
{
using EditorWiring = EditorFixture;
using Readout = QuarvelAudioProcessorEditor::ReadoutFormat;

// Records every parameter the editor writes.
struct ParameterWrites : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction, so the recorder must go out of
    // scope before the processor does.
    explicit ParameterWrites(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~ParameterWrites() override { processor.removeListener(this); }

    // Maps the reported index back to its parameter ID through the processor's parameter list;
    // addIfNotAlreadyThere keeps each ID once, however often it is written.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        ids.addIfNotAlreadyThere(
            dynamic_cast<juce::AudioProcessorParameterWithID*>(processor.getParameters()[index])->paramID);
    }
    // Required by the listener interface; other processor changes are not recorded.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::StringArray ids;
};

TEST_F(EditorWiring, OpeningWritesBackOnlyTheKnobsThatStartElsewhere)
{
    // Made before open so writes made while the editor opens are caught.
    ParameterWrites writes(*processor);
    open(false);
    pumpMessages();
    // Sorting makes the check independent of the order of writes; the expected string is in sorted
    // order.
    writes.ids.sort(false);
    EXPECT_EQ(writes.ids.joinIntoString(","), "drive,lowpassFreq,mix");
    EXPECT_EQ(parameter("drive"), 0.1f);
    EXPECT_EQ(parameter("mix"), 100.0f);
    EXPECT_EQ(parameter("lowpassFreq"), 20000.0f);
}

TEST_F(EditorWiring, SwitchesWriteTheirParametersAndTheModelTypeSwitchMeansClean)
{
    open();
    auto& modelType = child<juce::Button>("modelTypeSwitch");
    ASSERT_TRUE(modelType.getToggleState()) << "the clean family is the default";

    // The toggle on means the clean family, so turning it off writes overdriveSwitch 1.0 and
    // turning it back on writes 0.0.
    click(centreOf("modelTypeSwitch"));
    EXPECT_FALSE(modelType.getToggleState());
    EXPECT_EQ(parameter("overdriveSwitch"), 1.0f);
    click(centreOf("modelTypeSwitch"));
    EXPECT_EQ(parameter("overdriveSwitch"), 0.0f);

    click(centreOf("zModeSwitch"));
    EXPECT_TRUE(child<juce::Button>("zModeSwitch").getToggleState());
    EXPECT_EQ(parameter("zenerSwitch"), 1.0f);

    // autoGain starts on, so the first click writes 0.0 and the second 1.0.
    click(centreOf("autoGainButton"));
    EXPECT_EQ(parameter("autoGain"), 0.0f);
    click(centreOf("autoGainButton"));
    EXPECT_EQ(parameter("autoGain"), 1.0f);
}

TEST_F(EditorWiring, ControlsFollowHostAutomationWithinOneTick)
{
    open(false);
    pumpMessages();

    // knobs and knobIds are parallel arrays: entry i of one belongs to entry i of the other, so
    // their orders must match.
    const std::pair<const char*, float> knobs[] = {
        {"drive", 0.731f}, {"tone", -4.2f},          {"inputTrim", 3.5f},      {"outputTrim", -7.1f},
        {"mix", 42.0f},    {"highpassFreq", 150.0f}, {"lowpassFreq", 12000.0f}};
    const char* const knobIds[] = {"driveSlider", "toneSlider",   "inputKnob",  "outputKnob",
                                   "mixKnob",     "highpassKnob", "lowpassKnob"};
    for (const auto& [id, value] : knobs)
        setFromHost(id, value);
    setFromHost("overdriveSwitch", 1.0f);
    setFromHost("zenerSwitch", 1.0f);
    setFromHost("autoGain", 0.0f);
    tick();

    for (size_t i = 0; i < std::size(knobs); ++i)
        EXPECT_NEAR(child<juce::Slider>(knobIds[i]).getValue(), knobs[i].second, 1e-4) << knobIds[i];
    // overdriveSwitch 1.0 from the host shows as the clean toggle turned off.
    EXPECT_FALSE(child<juce::Button>("modelTypeSwitch").getToggleState());
    EXPECT_TRUE(child<juce::Button>("zModeSwitch").getToggleState());
    EXPECT_FALSE(child<juce::Button>("autoGainButton").getToggleState());
}

TEST_F(EditorWiring, DoubleClickAndAltClickReturnKnobsToTheirDefaults)
{
    open();
    setFromHost("drive", 0.8f);
    setFromHost("tone", 6.0f);
    setFromHost("outputTrim", -5.0f);
    tick();

    // Two ways to reach a default: a double-click on drive, and an alt-click on tone and the
    // output knob.
    doubleClick(centreOf("driveSlider"));
    click(centreOf("toneSlider"), juce::ModifierKeys::altModifier);
    click(centreOf("outputKnob"), juce::ModifierKeys::altModifier);
    // Until the drive knob's bubble, shown by the first click of the pair, has left the window.
    pumpMessagesUntil([this] { return findOnTopLevel<juce::BubbleComponent>() == nullptr; });

    // The defaults: drive 0.1, tone and output trim 0.0.
    EXPECT_FLOAT_EQ(parameter("drive"), 0.1f);
    EXPECT_FLOAT_EQ(parameter("tone"), 0.0f);
    EXPECT_FLOAT_EQ(parameter("outputTrim"), 0.0f);
}

// Percent truncates (57.9 gives "57"); frequencies of 1000 and up truncate to whole kHz (12999
// gives "12k"), lower ones print as is; decibels keep one decimal and a sign, with "+" for zero.
TEST(EditorReadouts, KnobReadoutTexts)
{
    const std::tuple<Readout, double, const char*> cases[] = {
        {Readout::percent, 57.9, "57"},       {Readout::percent, 100.0, "100"},
        {Readout::frequency, 12500.0, "12k"}, {Readout::frequency, 12999.0, "12k"},
        {Readout::frequency, 8000.0, "8k"},   {Readout::frequency, 19999.0, "19k"},
        {Readout::frequency, 250.0, "250"},   {Readout::decibels, 0.0, "+0.0"},
        {Readout::decibels, -3.5, "-3.5"},    {Readout::decibels, 10.0, "+10.0"},
    };
    for (const auto& [format, value, text] : cases)
        EXPECT_EQ(QuarvelAudioProcessorEditor::readoutText(format, value), text) << value;
}

// The readout is white text in the middle of the knob, where the knob itself draws nothing.
int readoutPixels(const juce::Image& image, juce::Point<float> knobCentre)
{
    // A 24 by 10 pixel box centred on the rounded knob centre; any pixel with brightness above 0.6
    // counts as readout text.
    const auto area = juce::Rectangle<int>(24, 10).withCentre(knobCentre.roundToInt());
    int bright = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            bright += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    return bright;
}

TEST_F(EditorWiring, DraggingTheMixKnobShowsItsValueUntilReleased)
{
    open();
    // Mix at 0 first, so the drag below moves it from the bottom of its range.
    setFromHost("mix", 0.0f);
    tick();
    const auto knob = centreOf("mixKnob");
    EXPECT_EQ(readoutPixels(snapshot(), knob), 0);

    // 125 pixels at the quarter size are 500 of the knob's own units: half the travel.
    moveTo(knob);
    press(knob);
    dragTo(knob - juce::Point<float>(0.0f, 125.0f));
    // Half the travel of a 0 to 100 range: 50.
    EXPECT_NEAR(parameter("mix"), 50.0f, 0.05f);

    // The pointer moves far off the knob while still pressed.
    dragTo({5.0f, 150.0f});
    EXPECT_GT(readoutPixels(snapshot(), knob), 0) << "shown while dragging, even with the pointer away";
    release({5.0f, 150.0f});
    // After release, with the pointer away from the knob, the readout is gone.
    EXPECT_EQ(readoutPixels(snapshot(), knob), 0);

    moveTo(centreOf("inputKnob"));
    EXPECT_GT(readoutPixels(snapshot(), centreOf("inputKnob")), 0) << "shown while hovered";
}

TEST_F(EditorWiring, FreshInstanceMarksSlotA)
{
    open(false);
    // Slot A's text is white and slot B's takes the other colour.
    EXPECT_EQ(child("aButton").findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ(child("bButton").findColour(juce::TextButton::textColourOffId), juce::Colour(0xff666666));
}

TEST_F(EditorWiring, ABCompareKeepsTwoSettings)
{
    open();
    pumpMessages();
    auto& drive = child<juce::Slider>("driveSlider");

    click(centreOf("bButton"));
    // Clicking B makes B the active slot.
    EXPECT_FALSE(processor->abCompare.activeIsA);
    EXPECT_EQ(child("bButton").findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ(child("aButton").findColour(juce::TextButton::textColourOffId), juce::Colour(0xff666666));

    // Drive 0.8 is set while B is active, so B holds it; going back to A restores A's 0.1, and the
    // tick lets the slider follow.
    setFromHost("drive", 0.8f);
    click(centreOf("aButton"));
    tick();
    EXPECT_FLOAT_EQ(parameter("drive"), 0.1f);
    EXPECT_FLOAT_EQ((float)drive.getValue(), 0.1f);

    // Returning to B brings back 0.8, which B kept when A was chosen.
    click(centreOf("bButton"));
    tick();
    EXPECT_FLOAT_EQ(parameter("drive"), 0.8f);
    EXPECT_FLOAT_EQ((float)drive.getValue(), 0.8f);
}

TEST_F(EditorWiring, ClickingTheActiveSlotCapturesNothing)
{
    // A is already active, so clicking it leaves slot B empty: hasB is false and stateB has no
    // bytes.
    open();
    click(centreOf("aButton"));
    EXPECT_TRUE(processor->abCompare.activeIsA);
    EXPECT_FALSE(processor->abCompare.hasB);
    EXPECT_EQ(processor->abCompare.stateB.getSize(), 0u);
}

TEST_F(EditorWiring, TheActiveSlotOutlivesTheWindow)
{
    // The active slot is read from the processor's abCompare, so a new editor on the same
    // processor shows B still active.
    open();
    click(centreOf("bButton"));
    close();
    open(false);
    EXPECT_EQ(child("bButton").findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ(child("aButton").findColour(juce::TextButton::textColourOffId), juce::Colour(0xff666666));
}
} // namespace
