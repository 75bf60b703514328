#pragma once

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

// Helpers for the end-to-end tests: they run the real vor38-render program on files in a
// private temporary folder and read back what it wrote.

using Channels = std::vector<std::vector<float>>;

struct AudioFileContents
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    Channels channels;

    juce::int64 length() const { return channels.empty() ? 0 : static_cast<juce::int64>(channels[0].size()); }
};

AudioFileContents readAudioFile(const juce::File& file);
// WAV, AIFF or FLAC by the file's extension. In WAV 32 bits means IEEE float, as JUCE writes them;
// other widths are integer PCM.
void writeAudioFile(const juce::File& file, const Channels& channels, double sampleRate,
                    int bitsPerSample = 32);

// Sines at 220 Hz, 1 kHz and 3.3 kHz (a different phase on each channel), 10 ms fades at both ends.
Channels testSignal(int numChannels, double sampleRate, double seconds, float amplitude = 0.2f);

double rmsDecibels(const Channels& channels);
// Largest |a[n] - b[n + offsetInB]| over the samples both have.
float largestDifference(const Channels& a, const Channels& b, juce::int64 offsetInB = 0);

struct ProgramRun
{
    int exitCode = -1;
    juce::String text; // stdout, or stderr when that was asked for
};

// Runs vor38-render with the arguments and collects stdout (or stderr) until it ends.
ProgramRun runRender(const juce::StringArray& arguments, bool captureErrors = false);
ProgramRun runProgram(const juce::StringArray& commandLine, bool captureErrors = false);

// Each test gets an empty folder of its own, removed afterwards.
class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }
    juce::String path(const juce::String& name) const { return file(name).getFullPathName(); }

    juce::File folder;
};
