/*
 * Runs the demo render script as a separate program and checks the dry phrase it writes and the
 * four model renders made from it. It also checks the demo's mono 24-bit WAV writer by reading its
 * output back through the shared audio-file reader. Every file is read back from the test's output
 * directory.
 */
#include "RenderTestSupport.h"
#include "WavFileWriter.h"

#include <cmath>

// The main job's last step: the demo phrase through all four models.
TEST_F(RenderTest, DemoScriptRendersThePhraseThroughAllFourModels)
{
    const auto out = file("demo");
    const auto run =
        runProgram({VOR38_RENDER_DEMO_SCRIPT, "--build", VOR38_BUILD_DIR, "--out", out.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.text;

    const auto dry = readAudioFile(out.getChildFile("demo-dry.wav"));
    EXPECT_EQ(dry.sampleRate, 48000.0);
    // The dry phrase must last between 8 and 12 seconds at 48 kHz.
    EXPECT_GE(dry.length(), 8 * 48000);
    EXPECT_LE(dry.length(), 12 * 48000);

    const char* models[] = {"overdrive", "clean", "overdrive-zener", "clean-zener"};
    std::vector<Channels> renders;
    for (const auto* model : models)
    {
        const auto name = juce::String("demo-") + model + ".wav";
        EXPECT_TRUE(run.text.contains(name)) << run.text;
        const auto rendered = readAudioFile(out.getChildFile(name));
        EXPECT_EQ(rendered.length(), dry.length()) << name;
        // Each render must differ from the dry file by more than 0.01 somewhere, so the plugin did
        // act on it.
        EXPECT_GT(largestDifference(dry.channels, rendered.channels), 0.01f) << name;
        renders.push_back(rendered.channels);
    }
    // Each switch combination selects a model of its own.
    for (size_t a = 0; a < renders.size(); ++a)
        for (size_t b = a + 1; b < renders.size(); ++b)
            EXPECT_GT(largestDifference(renders[a], renders[b]), 0.01f) << models[a] << " vs " << models[b];
}

// The demo's own WAV writer must produce files that JUCE's reader (and so vor38-render) takes.
TEST_F(RenderTest, DemoWavFilesReadBackWithinOneStep)
{
    std::vector<float> samples;
    for (int n = 0; n < 1000; ++n)
        samples.push_back(static_cast<float>(std::sin(n * 0.05)) * 0.9f);
    // These two samples lie beyond full scale, and the writer is expected to store them as +1 and
    // -1.
    samples.push_back(1.5f); // clipped to full scale
    samples.push_back(-1.5f);
    ASSERT_TRUE(WavFileWriter::writeMono24(path("demo.wav").toStdString(), samples, 48000));

    const auto contents = readAudioFile(file("demo.wav"));
    EXPECT_EQ(contents.sampleRate, 48000.0);
    EXPECT_EQ(contents.bitsPerSample, 24);
    ASSERT_EQ(contents.channels.size(), 1u);
    ASSERT_EQ(contents.length(), static_cast<juce::int64>(samples.size()));
    for (size_t n = 0; n < 1000; ++n)
        ASSERT_NEAR(contents.channels[0][n], samples[n], 1.0 / 8388608.0) << n;
    EXPECT_NEAR(contents.channels[0][1000], 1.0f, 1.0 / 8388608.0);
    EXPECT_NEAR(contents.channels[0][1001], -1.0f, 1.0 / 8388608.0);
}
