// --at SECONDS ID=VALUE: parameter changes at exact times of the input, applied between two blocks
// as an automating host does, and renders that do not depend on the block size.
#include "RenderTestSupport.h"

class RenderAutomationTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        writeAudioFile(file("in.wav"), testSignal(2, 48000, 0.5), 48000);
    }

    // Renders in.wav with --float and the options into `name` and reads it back.
    Channels render(const juce::String& name, const juce::StringArray& options)
    {
        juce::StringArray arguments{path("in.wav"), path(name), "--float"};
        arguments.addArray(options);
        const auto run = runRender(arguments, true);
        EXPECT_EQ(run.exitCode, 0) << run.text;
        return readAudioFile(file(name)).channels;
    }
};

// A model switch and a drive move inside the file; every block size gives the 512-sample render.
TEST_F(RenderAutomationTest, EveryBlockSizeGivesTheSameOutput)
{
    const juce::StringArray changes{"--at", "0.12", "overdriveSwitch=1", "--at", "0.3", "drive=0.8"};
    auto withBlockSize = [&](int size)
    {
        auto options = changes;
        options.addArray({"--block-size", juce::String(size)});
        return render("out" + juce::String(size) + ".wav", options);
    };
    const auto reference = withBlockSize(512);
    for (const int size : {1, 7, 64, 8192})
        EXPECT_LE(largestDifference(withBlockSize(size), reference), 1e-5f) << "block size " << size;
}

// The mix ramp starts on the sample of the change (0.25 s = sample 12000 at 48 kHz): not one sample
// earlier, and at once.
TEST_F(RenderAutomationTest, ChangeTakesEffectAtItsSample)
{
    const juce::StringArray uncompensated{"--no-latency-compensation", "--block-size", "4096"};
    auto changed = uncompensated;
    changed.addArray({"--at", "0.25", "mix=0"});
    const auto plain = render("plain.wav", uncompensated);
    const auto mixed = render("mixed.wav", changed);

    constexpr size_t changeSample = 12000;
    for (size_t c = 0; c < plain.size(); ++c)
    {
        for (size_t n = 0; n < changeSample; ++n)
            ASSERT_EQ(mixed[c][n], plain[c][n]) << "channel " << c << ", sample " << n;
        EXPECT_NE(mixed[c][changeSample], plain[c][changeSample]) << "channel " << c;
    }
}

// Changes at the same time apply in command-line order; the last one written wins.
TEST_F(RenderAutomationTest, ChangesAtOneTimeApplyInCommandLineOrder)
{
    const auto lastWins = render("two.wav", {"--at", "0.1", "drive=0.9", "--at", "0.1", "drive=0.2"});
    const auto single = render("one.wav", {"--at", "0.1", "drive=0.2"});
    EXPECT_EQ(largestDifference(lastWins, single), 0.0f);
}
