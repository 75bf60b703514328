/*
 * Checks what vor38-render writes when it succeeds: channel count, length, rate and sample format
 * for each option; latency compensation and its absence; bypass; that each parameter and a preset
 * reach the processor; the output trim's exact gain; resampling quality; the one-line summary; and
 * the progress bar. Each test writes a synthetic input with the support helpers, runs the program
 * and reads the output back. latencyReportedAt builds a processor in the same channel layout to
 * learn the latency the summary should name. summaryValue pulls numbers out of that summary with a
 * regex.
 */
#include "processor/PluginProcessor.h"
#include "RenderTestSupport.h"

#include <cmath>
#include <numbers>
#include <regex>

namespace
{
// Prepares a processor with matching input and output layout at the given rate and a 512-sample
// block, and returns the latency it then reports, the number the summary text is compared against.
int latencyReportedAt(double sampleRate, int numChannels)
{
    QuarvelAudioProcessor processor;
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    processor.setBusesLayout(layout);
    processor.prepareToPlay(sampleRate, 512);
    return processor.getLatencySamples();
}

// Returns the pattern's first capture group as a double; when the pattern is missing it records a
// non-fatal failure and returns 0, so the caller's EXPECT_NEAR fails too and the test goes on.
double summaryValue(const juce::String& summary, const std::string& pattern)
{
    std::smatch match;
    const auto text = summary.toStdString();
    if (!std::regex_search(text, match, std::regex(pattern)))
    {
        ADD_FAILURE() << "'" << pattern << "' not in: " << text;
        return 0.0;
    }
    return std::stod(match[1]);
}

// Largest absolute sample over all channels; 0 for empty channels.
float peakOf(const Channels& channels)
{
    float peak = 0.0f;
    for (const auto& channel : channels)
        for (float x : channel)
            peak = std::max(peak, std::abs(x));
    return peak;
}
} // namespace

struct ShapeCase
{
    const char* name;
    const char* inputName;
    int channels;
    double inputRate;
    juce::StringArray options;
    double outputRate;
    int bitsPerSample;
};

// Whatever the options, the output has the input's channels and duration and the asked-for rate
// and sample format.
TEST_F(RenderTest, OutputHasTheInputsChannelsAndLengthAtTheRequestedRate)
{
    // Options without --float give 24-bit integer output, --float gives 32-bit float; the output
    // rate equals the input rate unless --sample-rate is given.
    const ShapeCase cases[] = {
        {"mono 48 kHz, defaults", "in.wav", 1, 48000, {}, 48000, 24},
        {"stereo 44.1 kHz, float, small blocks",
         "in.wav",
         2,
         44100,
         {"--float", "--block-size", "64"},
         44100,
         32},
        {"stereo 96 kHz, odd blocks", "in.wav", 2, 96000, {"--block-size", "1000"}, 96000, 24},
        {"mono 44.1 kHz up to 48 kHz", "in.wav", 1, 44100, {"--sample-rate", "48000"}, 48000, 24},
        {"stereo 96 kHz down to 48 kHz",
         "in.wav",
         2,
         96000,
         {"--sample-rate", "48000", "--float"},
         48000,
         32},
        {"stereo 48 kHz, blocks longer than the file",
         "in.wav",
         2,
         48000,
         {"--block-size", "65536"},
         48000,
         24},
        {"stereo FLAC", "in.flac", 2, 44100, {}, 44100, 24},
        {"mono AIFF", "in.aiff", 1, 48000, {"--float"}, 48000, 32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 0.37 s does not fill whole blocks: at 44.1 kHz it is 16317 frames, about 254.95 blocks
        // of 64, so the last block is partial.
        const auto input = testSignal(c.channels, c.inputRate, 0.37);
        // Written as 24-bit integers whatever the case's output format.
        writeAudioFile(file(c.inputName), input, c.inputRate, 24);
        juce::StringArray arguments{path(c.inputName), path("out.wav")};
        arguments.addArray(c.options);

        const auto run = runRender(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.text;

        const auto output = readAudioFile(file("out.wav"));
        EXPECT_EQ(output.sampleRate, c.outputRate);
        EXPECT_EQ(output.channels.size(), static_cast<size_t>(c.channels));
        EXPECT_EQ(output.bitsPerSample, c.bitsPerSample);
        EXPECT_EQ(output.floatingPoint, c.bitsPerSample == 32);
        // Length follows the output rate, not the input: 44.1 kHz to 48 kHz gives 0.37 × 48000 =
        // 17760 frames, from 16317 in.
        EXPECT_EQ(output.length(), std::llround(0.37 * c.outputRate));
        // Three sines of amplitude 0.2 give a mean square near 3 × 0.02 = 0.06, about -12 dBFS, so
        // -40 dB only rules out silence.
        EXPECT_GT(rmsDecibels(output.channels), -40.0);
    }
    // Nothing but the inputs and the output: no temporary file stays behind.
    juce::StringArray names;
    // Non-recursive, file names only; in.wav is rewritten by several cases, so four names are
    // expected.
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        names.add(entry.getFile().getFileName());
    names.sort(false);
    EXPECT_EQ(names.joinIntoString(" "), "in.aiff in.flac in.wav out.wav");
}

struct AlignmentCase
{
    int channels;
    double sampleRate;
    const char* blockSize;
};

// With the mix at 0 the processor passes the dry signal, delayed through the same oversampling
// round trip as the wet path; after the compensation it lines up with the input again.
TEST_F(RenderTest, LatencyCompensationLinesTheOutputUpWithTheInput)
{
    // Block sizes such as 37 make block edges fall at uneven points in the render.
    const AlignmentCase cases[] = {{1, 48000, "512"}, {2, 48000, "37"}, {2, 44100, "512"}, {2, 96000, "256"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.channels) + " channels at " + juce::String(c.sampleRate) +
                     " Hz, blocks of " + c.blockSize);
        const auto input = testSignal(c.channels, c.sampleRate, 0.5);
        writeAudioFile(file("in.wav"), input, c.sampleRate);

        const auto run = runRender(
            {path("in.wav"), path("out.wav"), "--mix", "0", "--float", "--block-size", c.blockSize});
        ASSERT_EQ(run.exitCode, 0);
        // Compared with the summary text: a positive latency must be named with its sample count,
        // zero as "no latency".
        const int latency = latencyReportedAt(c.sampleRate, c.channels);
        EXPECT_EQ(latency > 0, c.sampleRate <= 48000) << "oversampled, and so delayed, at 48 kHz and below";
        EXPECT_TRUE(latency == 0
                        ? run.text.contains("no latency")
                        : run.text.contains("latency " + juce::String(latency) + " samples compensated"))
            << run.text;

        const auto output = readAudioFile(file("out.wav"));
        // With compensation the output keeps the input's exact length.
        ASSERT_EQ(output.length(), static_cast<juce::int64>(input[0].size()));
        // What remains is the half-band filters' passband ripple, about 5e-5 here; a sample out of
        // line would leave differences near 0.09.
        EXPECT_LT(largestDifference(input, output.channels), 2e-4f);
    }
}

TEST_F(RenderTest, WithoutCompensationTheOutputKeepsTheReportedLatency)
{
    const auto input = testSignal(2, 48000, 0.5);
    writeAudioFile(file("in.wav"), input, 48000);

    const auto run =
        runRender({path("in.wav"), path("out.wav"), "--mix", "0", "--float", "--no-latency-compensation"});
    ASSERT_EQ(run.exitCode, 0);
    const int latency = latencyReportedAt(48000, 2);
    EXPECT_TRUE(run.text.contains("latency " + juce::String(latency) + " samples not compensated"))
        << run.text;

    const auto output = readAudioFile(file("out.wav"));
    ASSERT_EQ(output.length(), static_cast<juce::int64>(input[0].size()));
    // Shifting by the latency compares input[n] with output[n + latency]; samples past the
    // output's end are left out.
    EXPECT_LT(largestDifference(input, output.channels, latency), 2e-4f);
    // Unshifted, the difference is large, which shows the delay really stays in the file.
    EXPECT_GT(largestDifference(input, output.channels), 0.05f);
}

TEST_F(RenderTest, BypassPassesTheInputThroughUntouchedAndUndelayed)
{
    const auto input = testSignal(2, 48000, 0.3);
    writeAudioFile(file("in.wav"), input, 48000);

    const auto run =
        runRender({path("in.wav"), path("out.wav"), "--bypass", "on", "--drive", "1", "--float"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.text.contains("bypassed, no latency")) << run.text;
    // Exactly zero: the float output must equal the input sample for sample.
    EXPECT_EQ(largestDifference(input, readAudioFile(file("out.wav")).channels), 0.0f);
}

// Every parameter given on the command line must reach the processor: each of these changes the
// sound compared with the defaults.
TEST_F(RenderTest, EachParameterChangesTheSound)
{
    const juce::StringArray settings[] = {
        {"--drive", "0.9"},        {"--tone", "10"},      {"--overdriveSwitch", "1"},
        {"--zenerSwitch", "true"}, {"--autoGain", "off"}, {"--inputTrim", "6"},
        {"--outputTrim", "-3"},    {"--mix", "50"},       {"--highpassFreq", "300"},
        {"--lowpassFreq", "8000"}, {"--bypass", "1"},
    };
    // Louder than the default amplitude, so the drive and level stages have more to change.
    const auto input = testSignal(1, 48000, 0.3, 0.3f);
    writeAudioFile(file("in.wav"), input, 48000);
    // The reference render uses only defaults; each setting below must differ from it by more than
    // 1e-3.
    ASSERT_EQ(runRender({path("in.wav"), path("default.wav"), "--float"}).exitCode, 0);
    const auto reference = readAudioFile(file("default.wav")).channels;

    for (const auto& setting : settings)
    {
        SCOPED_TRACE(setting.joinIntoString(" "));
        juce::StringArray arguments{path("in.wav"), path("out.wav"), "--float"};
        arguments.addArray(setting);
        ASSERT_EQ(runRender(arguments).exitCode, 0);
        EXPECT_GT(largestDifference(reference, readAudioFile(file("out.wav")).channels), 1e-3f);
    }
}

// The output trim is the last stage, so -6 dB of it scales the whole output by exactly 10^(-6/20).
TEST_F(RenderTest, OutputTrimScalesTheSettledOutputExactly)
{
    writeAudioFile(file("in.wav"), testSignal(2, 44100, 0.3, 0.3f), 44100);
    ASSERT_EQ(runRender({path("in.wav"), path("a.wav"), "--float", "--drive", "0.7"}).exitCode, 0);
    // 10^(-6/20) is about 0.501; the same drive in both renders means only the trim differs.
    ASSERT_EQ(runRender({path("in.wav"), path("b.wav"), "--float", "--drive", "0.7", "--outputTrim", "-6"})
                  .exitCode,
              0);

    auto scaled = readAudioFile(file("a.wav")).channels;
    for (auto& channel : scaled)
        for (auto& x : channel)
            x *= std::pow(10.0f, -6.0f / 20.0f);
    // 1e-6 leaves room only for float rounding, so the trim must be a pure gain on the final
    // signal.
    EXPECT_LT(largestDifference(scaled, readAudioFile(file("b.wav")).channels), 1e-6f);
}

class PresetRenderTest : public RenderTest
{
protected:
    // A preset is the processor's saved state; this one has the mix at 0 and the drive at 1.
    void writeDryPreset(const juce::File& presetFile)
    {
        QuarvelAudioProcessor processor;
        // Values are given in the parameters' own units and converted to 0 .. 1 before they are
        // set.
        for (const auto& [id, value] : {std::pair{"mix", 0.0f}, std::pair{"drive", 1.0f}})
        {
            auto* parameter = processor.apvts.getParameter(id);
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
        }
        juce::MemoryBlock state;
        // The saved state bytes go to the file unchanged; this is what --preset is expected to
        // read.
        processor.getStateInformation(state);
        ASSERT_TRUE(presetFile.replaceWithData(state.getData(), state.getSize()));
    }
};

TEST_F(PresetRenderTest, PresetIsAppliedAndCommandLineParametersOverrideIt)
{
    const auto input = testSignal(2, 48000, 0.3);
    writeAudioFile(file("in.wav"), input, 48000);
    writeDryPreset(file("dry.mvpreset"));

    ASSERT_EQ(
        runRender({path("in.wav"), path("preset.wav"), "--preset", path("dry.mvpreset"), "--float"}).exitCode,
        0);
    // Mix 0 from the preset gives the dry, latency-compensated input, within the same 2e-4 as the
    // alignment test.
    EXPECT_LT(largestDifference(input, readAudioFile(file("preset.wav")).channels), 2e-4f);

    // --mix before --preset on the command line still wins over the preset's mix.
    ASSERT_EQ(runRender({path("in.wav"), path("wet.wav"), "--mix", "100", "--preset", path("dry.mvpreset"),
                         "--float"})
                  .exitCode,
              0);
    EXPECT_GT(largestDifference(input, readAudioFile(file("wet.wav")).channels), 0.05f);
}

struct ResampleCase
{
    double from;
    double to;
    double inaudibleTone; // Hz, above the lower Nyquist frequency; 0 for none
};

// Bypassed, the output is the resampled input alone: a 1 kHz tone must come out as the same tone
// at the new rate, and a tone above the new Nyquist frequency must be gone.
TEST_F(RenderTest, ResamplingKeepsTheToneAndRemovesWhatCannotBeRepresented)
{
    // The extra tones lie above the target's Nyquist frequency: 23000 Hz above 22050 Hz, 30000 Hz
    // above 24000 Hz.
    const ResampleCase cases[] = {
        {44100, 48000, 0}, {48000, 44100, 23000}, {96000, 48000, 30000}, {48000, 96000, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.from) + " Hz to " + juce::String(c.to) + " Hz");
        auto tone = [](double rate, double seconds, double frequency, double extra)
        {
            // Frame count is seconds × rate rounded, so the expected signal at the new rate has
            // the length the output must have.
            Channels x(1, std::vector<float>(static_cast<size_t>(std::lround(seconds * rate))));
            for (size_t n = 0; n < x[0].size(); ++n)
            {
                const double t = static_cast<double>(n) / rate;
                x[0][n] =
                    static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * t) +
                                       (extra > 0 ? 0.3 * std::sin(2 * std::numbers::pi * extra * t) : 0.0));
            }
            return x;
        };
        // A 1 kHz sine of amplitude 0.5, plus a 0.3 tone at the extra frequency when one is given.
        writeAudioFile(file("in.wav"), tone(c.from, 0.5, 1000, c.inaudibleTone), c.from);

        const auto run = runRender({path("in.wav"), path("out.wav"), "--bypass", "1", "--float",
                                    "--sample-rate", juce::String(c.to, 0)});
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.text.contains("resampled from " + juce::String(c.from, 0) + " Hz")) << run.text;

        const auto output = readAudioFile(file("out.wav"));
        const auto expected = tone(c.to, 0.5, 1000, 0);
        ASSERT_EQ(output.length(), static_cast<juce::int64>(expected[0].size()));
        // Away from the abrupt start and end, within -90 dB of the tone.
        float largest = 0.0f;
        // Only the middle 80% is compared, from a tenth of the length to nine tenths.
        for (size_t n = expected[0].size() / 10; n < expected[0].size() * 9 / 10; ++n)
            largest = std::max(largest, std::abs(output.channels[0][n] - expected[0][n]));
        // 3.2e-5 is about 10^(-90/20), scaled by the tone's amplitude of 0.5.
        EXPECT_LT(largest, 0.5f * 3.2e-5f);
    }
}

// The summary line's levels are those of the files, not estimates.
TEST_F(RenderTest, SummaryReportsTheLevelsOfInputAndOutput)
{
    const auto input = testSignal(2, 48000, 0.4, 0.25f);
    writeAudioFile(file("in.wav"), input, 48000);
    const auto run =
        runRender({path("in.wav"), path("out.wav"), "--float", "--drive", "0.8", "--overdriveSwitch", "1"});
    ASSERT_EQ(run.exitCode, 0);
    // After trimming, no newline may remain: the summary is a single line.
    EXPECT_EQ(run.text.trim().indexOfChar('\n'), -1) << "one line: " << run.text;

    const auto output = readAudioFile(file("out.wav")).channels;
    // Converts a linear peak to dBFS.
    const auto decibels = [](float x) { return 20.0 * std::log10(static_cast<double>(x)); };
    EXPECT_NEAR(summaryValue(run.text, R"(input RMS (-?[\d.]+) dBFS)"), rmsDecibels(input), 0.05);
    // [^;]* lets the match run from "input RMS" to its peak value without leaving that part of the
    // line.
    EXPECT_NEAR(summaryValue(run.text, R"(input RMS [^;]*peak (-?[\d.]+) dBFS)"), decibels(peakOf(input)),
                0.05);
    EXPECT_NEAR(summaryValue(run.text, R"(output RMS (-?[\d.]+) dBFS)"), rmsDecibels(output), 0.05);
    EXPECT_NEAR(summaryValue(run.text, R"(output RMS [^;]*peak (-?[\d.]+) dBFS)"), decibels(peakOf(output)),
                0.05);
}

// The progress bar is for people watching a terminal: in a pipe it appears only when asked for.
TEST_F(RenderTest, ProgressBarOnlyWhenAskedForOutsideATerminal)
{
    writeAudioFile(file("in.wav"), testSignal(1, 48000, 0.2), 48000);

    // stderr goes to a pipe, not a terminal, so with no --progress nothing at all may appear.
    const auto quiet = runRender({path("in.wav"), path("out.wav")}, true);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.text.isEmpty()) << quiet.text;

    const auto shown = runRender({path("in.wav"), path("out.wav"), "--progress"}, true);
    EXPECT_EQ(shown.exitCode, 0);
    // The bar must reach 100% once the render is done.
    EXPECT_TRUE(shown.text.contains("100%")) << shown.text;
}
