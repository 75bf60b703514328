/*
 * run parses the options, builds the processor, applies the preset and then the single parameters,
 * and opens the input. It wraps the input in a resampler when the rates differ, schedules the
 * timed changes, prepares and runs the renderer, and prints a one-line summary. main turns every
 * exception into a message on stderr and an exit status. SIGINT and SIGTERM only set a flag, which
 * the render loop polls once per block through shouldStop.
 */
#include "InputAudioFile.h"
#include "OfflineRenderer.h"
#include "ProcessorSettings.h"
#include "ProgressBar.h"
#include "RenderError.h"
#include "RenderOptions.h"
#include "ResamplingStream.h"
#include "WavOutputFile.h"

#include <csignal>
#include <iostream>
#include <optional>

namespace
{
// Set only by the signal handler; sig_atomic_t is the type a handler may write.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int exitInterrupted = 130;

// Bypass wins over any reported latency; otherwise zero latency, then whether render removed it.
juce::String describeLatency(const OfflineRenderer::Report& report)
{
    if (report.bypassed)
        return "bypassed, no latency";
    if (report.reportedLatency == 0)
        return "no latency";
    return "latency " + juce::String(report.reportedLatency) + " samples" +
           (report.latencyRemoved > 0 ? " compensated" : " not compensated");
}

juce::String summarise(const RenderOptions& options, const InputAudioFile& input, double sampleRate,
                       juce::int64 length, const OfflineRenderer::Report& report)
{
    const double audioSeconds = static_cast<double>(length) / sampleRate;
    juce::String line;
    line << options.input.getFileName() << " -> " << options.output.getFileName() << ": "
         << (input.getNumChannels() == 1 ? "mono" : "stereo") << ", " << juce::String(sampleRate, 0) << " Hz";
    if (sampleRate != input.getSampleRate())
        line << " (resampled from " << juce::String(input.getSampleRate(), 0) << " Hz)";
    line << ", " << juce::String(audioSeconds, 2) << " s"
         << "; input RMS " << SignalLevels::format(report.input.getRmsDecibels()) << ", peak "
         << SignalLevels::format(report.input.getPeakDecibels()) << "; output RMS "
         << SignalLevels::format(report.output.getRmsDecibels()) << ", peak "
         << SignalLevels::format(report.output.getPeakDecibels()) << "; " << describeLatency(report);
    // report.output measured the samples before they were written, so a peak above 1.0 is more
    // than integer output can hold.
    if (!options.floatOutput && report.output.getPeak() > 1.0f)
        line << "; clipped at 0 dBFS (--float keeps the overs)";
    // Guards the ratio against a zero duration; e.g. 10 s of audio rendered in 0.5 s prints 20.0x.
    if (report.secondsTaken > 0.0)
        line << "; " << juce::String(audioSeconds / report.secondsTaken, 1) << "x real time";
    return line;
}

int run(const juce::StringArray& arguments)
{
    const auto options = RenderOptions::parse(arguments);

    // Constructing the processor loads the models; its preset store keeps a Default preset in the
    // user's preset folder.
    QuarvelAudioProcessor processor;
    ProcessorSettings settings(processor);

    if (options.showHelp)
    {
        std::cout << RenderOptions::usage() << "\nParameters (ID, name, range, default):\n"
                  << settings.describeParameters()
                  << "driveModel only shows the model in use: the two switches choose it.\n";
        return 0;
    }

    // The preset goes first, so command-line values override it whatever their order; repeated IDs
    // are applied in turn, so the last one wins.
    if (options.preset)
        settings.applyPreset(*options.preset);
    for (const auto& [id, value] : options.parameterValues)
        settings.setParameter(id, value);

    InputAudioFile input(options.input);
    const double sampleRate = options.sampleRate.value_or(input.getSampleRate());
    ReaderStream fileStream(input.getReader());
    std::optional<ResamplingStream> resampled;
    // The resampler's length, not the file's, then sets the render's length and the --at limit.
    if (sampleRate != input.getSampleRate())
        resampled.emplace(fileStream, sampleRate);
    SampleStream& stream = resampled ? static_cast<SampleStream&>(*resampled) : fileStream;
    const auto length = stream.getLengthInSamples();
    const auto changes = settings.scheduleChanges(options.timedChanges, sampleRate, length);

    WavOutputFile output(options.output, sampleRate, input.getNumChannels(), options.floatOutput);

    OfflineRenderer renderer(processor, options.blockSize);
    // Prepared only after the settings are applied, because prepare runs silence until the model
    // switch and ramps reach them.
    renderer.prepare(input.getNumChannels(), sampleRate);

    ProgressBar progress(
        ProgressBar::wanted(options.forceProgress, static_cast<double>(length) / sampleRate));
    OfflineRenderer::Callbacks callbacks;
    callbacks.progress = [&](double done) { progress.update(done); };
    callbacks.shouldStop = [] { return interrupted != 0; };
    const auto report = renderer.render(stream, output, options.compensateLatency, callbacks, changes);
    progress.finish();
    // Reached only when render returns; an interruption or error throws past here and leaves the
    // output uncommitted.
    output.commit();

    std::cout << summarise(options, input, sampleRate, length, report) << std::endl;
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    // The parameter container and the preset store use the message manager.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    // UsageError derives from RenderError, so it must be caught first to get the hint and status
    // 2.
    try
    {
        return run(arguments);
    }
    catch (const UsageError& error)
    {
        std::cerr << "vor38-render: " << error.what() << "\n(vor38-render --help lists the options)"
                  << std::endl;
        return exitUsage;
    }
    catch (const std::exception& error)
    {
        std::cerr << "vor38-render: " << error.what() << std::endl;
        // An interruption arrives here as RenderError("interrupted"); the flag, not the message,
        // selects status 130.
        return interrupted != 0 ? exitInterrupted : exitFailure;
    }
}
