/*
 * Implements the end-to-end test helpers: reading and writing WAV, AIFF and FLAC through JUCE's
 * basic formats, building the three-tone test signal, measuring RMS level and the largest sample
 * difference, and running a program to collect its output and exit code. RenderTest gives each
 * test a fresh temporary folder that file() and path() resolve names in and that TearDown deletes.
 */
#include "RenderTestSupport.h"

#include <cmath>
#include <numbers>

AudioFileContents readAudioFile(const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    AudioFileContents contents;
    // An unreadable file yields a recorded failure and empty contents, whose length() is 0.
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return contents;
    }
    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = static_cast<int>(reader->bitsPerSample);
    contents.floatingPoint = reader->usesFloatingPointData;
    // One vector per channel, sized to the file's length, filled in place through the pointer
    // array by reader->read.
    contents.channels.assign(reader->numChannels,
                             std::vector<float>(static_cast<size_t>(reader->lengthInSamples)));
    std::vector<float*> pointers;
    for (auto& channel : contents.channels)
        pointers.push_back(channel.data());
    reader->read(pointers.data(), static_cast<int>(pointers.size()), 0,
                 static_cast<int>(reader->lengthInSamples));
    return contents;
}

void writeAudioFile(const juce::File& file, const Channels& channels, double sampleRate, int bitsPerSample)
{
    // Deleted first because a FileOutputStream on an existing file writes after its old contents.
    file.deleteFile();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    auto* format = formats.findFormatForFileExtension(file.getFileExtension());
    ASSERT_NE(format, nullptr) << file.getFileName();
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format->createWriterFor(new juce::FileOutputStream(file), sampleRate,
                                static_cast<unsigned int>(channels.size()), bitsPerSample, {}, 0));
    ASSERT_NE(writer, nullptr) << file.getFileName();
    std::vector<const float*> pointers;
    for (const auto& channel : channels)
        pointers.push_back(channel.data());
    // Needs at least one channel; every channel is written with the first channel's length.
    ASSERT_TRUE(writer->writeFromFloatArrays(pointers.data(), static_cast<int>(pointers.size()),
                                             static_cast<int>(channels[0].size())));
}

Channels testSignal(int numChannels, double sampleRate, double seconds, float amplitude)
{
    const auto length = static_cast<size_t>(std::lround(seconds * sampleRate));
    // 10 ms of fade: 480 frames at 48 kHz.
    const auto fadeLength = 0.01 * sampleRate;
    Channels channels(static_cast<size_t>(numChannels), std::vector<float>(length));
    for (size_t c = 0; c < channels.size(); ++c)
        for (size_t n = 0; n < length; ++n)
        {
            const double t = static_cast<double>(n) / sampleRate;
            // Each channel is shifted by 0.7 rad per index, with twice and three times that on the
            // higher tones, so channels differ.
            const double phase = 0.7 * static_cast<double>(c);
            const double tones = std::sin(2 * std::numbers::pi * 220 * t + phase) +
                                 std::sin(2 * std::numbers::pi * 1000 * t + 2 * phase) +
                                 std::sin(2 * std::numbers::pi * 3300 * t + 3 * phase);
            // Rises from 0 at the first frame and falls to 0 at the last; the three unit sines can
            // sum to as much as 3 × amplitude.
            const double fade = std::min(
                {1.0, static_cast<double>(n) / fadeLength, static_cast<double>(length - 1 - n) / fadeLength});
            channels[c][n] = static_cast<float>(amplitude * fade * tones);
        }
    return channels;
}

double rmsDecibels(const Channels& channels)
{
    double sum = 0.0;
    size_t count = 0;
    for (const auto& channel : channels)
    {
        for (float x : channel)
            sum += static_cast<double>(x) * x;
        count += channel.size();
    }
    // Mean square over every sample of every channel, in decibels.
    return 10.0 * std::log10(sum / static_cast<double>(count));
}

float largestDifference(const Channels& a, const Channels& b, juce::int64 offsetInB)
{
    float largest = 0.0f;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t n = 0; n < a[c].size(); ++n)
        {
            // Frames whose shifted index falls outside b are skipped, so a delayed b is compared
            // only where both overlap.
            const auto m = static_cast<juce::int64>(n) + offsetInB;
            if (m >= 0 && m < static_cast<juce::int64>(b[c].size()))
                largest = std::max(largest, std::abs(a[c][n] - b[c][static_cast<size_t>(m)]));
        }
    return largest;
}

ProgramRun runProgram(const juce::StringArray& commandLine, bool captureErrors)
{
    juce::ChildProcess process;
    ProgramRun run;
    if (!process.start(commandLine,
                       captureErrors ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "cannot start " << commandLine[0];
        return run;
    }
    // Reads until the stream closes, then waits at most 60 s for the exit code.
    run.text = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}

ProgramRun runRender(const juce::StringArray& arguments, bool captureErrors)
{
    juce::StringArray commandLine{VOR38_RENDER_PROGRAM};
    commandLine.addArray(arguments);
    return runProgram(commandLine, captureErrors);
}

void RenderTest::SetUp()
{
    // A temporary name that does not exist yet, made into the test's directory.
    folder = juce::File::createTempFile("vor38-render-test");
    ASSERT_TRUE(folder.createDirectory());
}

void RenderTest::TearDown()
{
    // Removes the folder with everything the test and the program left in it.
    folder.deleteRecursively();
}
