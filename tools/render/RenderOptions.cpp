/*
 * Turns the argument list into RenderOptions in one left-to-right pass. Arguments starting with
 * "--" are options, which take their value after "=" or from the next argument through
 * OptionReader; everything else, and everything after a bare "--", is positional. Names that are
 * not known options are kept as parameter assignments in command-line order and are checked
 * against the processor only later. After the pass, exactly two positional paths are required
 * unless help was asked for.
 */
#include "RenderOptions.h"

#include "NumberText.h"
#include "RenderError.h"

#include <cmath>

namespace
{
// Refuses trailing text such as "48k" or "512x", naming the option in the message.
double parseNumber(const juce::String& option, const juce::String& text)
{
    const auto value = parseWholeNumber(text);
    if (!value)
        throw UsageError("--" + option.toStdString() + " expects a number, not '" + text.toStdString() + "'");
    return *value;
}

// SECONDS ID=VALUE of --at: a time not before the start and one parameter assignment.
RenderOptions::TimedChange parseTimedChange(const juce::String& secondsText, const juce::String& assignment)
{
    const auto seconds = parseWholeNumber(secondsText);
    // Only the first "=" splits, so the value may itself contain "=".
    const auto id = assignment.upToFirstOccurrenceOf("=", false, false).trim();
    const auto value = assignment.fromFirstOccurrenceOf("=", false, false).trim();
    // A negative time is refused here, so scheduleChanges never sees one. An assignment without
    // "=", or with an empty side, fails too: "drive=" and "=0.6" are both refused.
    if (!seconds || *seconds < 0.0 || !assignment.containsChar('=') || id.isEmpty() || value.isEmpty())
        throw UsageError("--at expects SECONDS ID=VALUE (seconds from the start of the input), not '" +
                         (secondsText + " " + assignment).trim().toStdString() + "'");
    return {*seconds, id, value};
}

// Splits "--name=value" and "--name value"; advances `index` past what it used.
struct OptionReader
{
    const juce::StringArray& arguments;
    int index = 0;

    bool atEnd() const { return index >= arguments.size(); }
    juce::String next() { return arguments[index++]; }

    // Takes the inline value when there is one and clears it, otherwise the next argument, so
    // "--preset=a.mvpreset" and "--preset a.mvpreset" give the same result. A missing value at the
    // end of the list is a UsageError.
    juce::String valueFor(const juce::String& name, std::optional<juce::String>& inlineValue)
    {
        if (inlineValue)
            return *std::exchange(inlineValue, std::nullopt);
        if (atEnd())
            throw UsageError("--" + name.toStdString() + " needs a value");
        return next();
    }
};
} // namespace

RenderOptions RenderOptions::parse(const juce::StringArray& arguments)
{
    RenderOptions options;
    juce::StringArray positional;
    OptionReader reader{arguments};
    bool optionsEnded = false;

    while (!reader.atEnd())
    {
        const auto argument = reader.next();
        // A single-dash argument such as "-x" counts as positional, not as an option.
        if (optionsEnded || !argument.startsWith("--"))
        {
            positional.add(argument);
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        auto name = argument.substring(2);
        std::optional<juce::String> inlineValue;
        // For "--drive=0.6" name becomes "drive" and inlineValue "0.6"; for "--drive" inlineValue
        // stays empty and the value comes from the next argument.
        if (name.containsChar('='))
        {
            inlineValue = name.fromFirstOccurrenceOf("=", false, false);
            name = name.upToFirstOccurrenceOf("=", false, false);
        }
        // Flags take no value, so "--float=1" is refused instead of being ignored.
        auto flag = [&]
        {
            if (inlineValue)
                throw UsageError("--" + name.toStdString() + " takes no value");
            return true;
        };

        if (name == "help")
            options.showHelp = flag();
        else if (name == "float")
            options.floatOutput = flag();
        else if (name == "no-latency-compensation")
            options.compensateLatency = !flag();
        else if (name == "progress")
            options.forceProgress = flag();
        else if (name == "preset")
            options.preset =
                juce::File::getCurrentWorkingDirectory().getChildFile(reader.valueFor(name, inlineValue));
        else if (name == "sample-rate")
        {
            const double rate = parseNumber(name, reader.valueFor(name, inlineValue));
            // Checked after parsing, so "--sample-rate 4000" and "--sample-rate fast" get
            // different messages.
            if (rate < 8000.0 || rate > 768000.0)
                throw UsageError("--sample-rate must be between 8000 and 768000 Hz");
            options.sampleRate = rate;
        }
        else if (name == "at")
        {
            const auto seconds = reader.valueFor(name, inlineValue);
            // --at reads two arguments: the time, inline or next, and then always the following
            // argument as the assignment, so "--at=1.25 drive=0.6" works too. When nothing
            // follows, the empty assignment makes parseTimedChange refuse it.
            const auto assignment = reader.atEnd() ? juce::String() : reader.next();
            options.timedChanges.push_back(parseTimedChange(seconds, assignment));
        }
        else if (name == "block-size")
        {
            const double size = parseNumber(name, reader.valueFor(name, inlineValue));
            // Parsed as a double so that "512.5" is refused as not whole instead of being
            // truncated; 512 passes, while 0 and 512.5 fail.
            if (size != std::floor(size) || size < 1 || size > maximumBlockSize)
                throw UsageError("--block-size must be a whole number from 1 to " +
                                 std::to_string(maximumBlockSize));
            options.blockSize = static_cast<int>(size);
        }
        else
            options.parameterValues.emplace_back(name, reader.valueFor(name, inlineValue));
    }

    // Help needs no files, so it returns before the positional check.
    if (options.showHelp)
        return options;
    // With three or more, the third is named as unexpected.
    if (positional.size() != 2)
        throw UsageError(positional.size() < 2 ? "expected an INPUT and an OUTPUT file"
                                               : "unexpected argument '" + positional[2].toStdString() + "'");

    // Relative paths are resolved against the working directory.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    options.input = cwd.getChildFile(positional[0]);
    options.output = cwd.getChildFile(positional[1]);
    if (!options.output.hasFileExtension("wav"))
        throw UsageError("the output is written as WAV and its name must end in .wav: '" +
                         positional[1].toStdString() + "'");
    return options;
}

juce::String RenderOptions::usage()
{
    // run prints this text for --help, followed by the parameter table.
    return R"(Usage: vor38-render INPUT OUTPUT [--PARAMETER_ID VALUE ...] [options]

Runs INPUT (WAV, AIFF or FLAC; mono or stereo) through the VOR38 processor and writes OUTPUT as WAV.

Options:
  --preset FILE             load a preset (.mvpreset) first; parameters given on the command line
                            override it, whatever their order
  --sample-rate HZ          process and write at this rate; the input is resampled with a
                            windowed-sinc (Kaiser) resampler when its rate differs
                            (default: the input's rate)
  --block-size N            samples per processing block, 1 to 65536 (default 512)
  --at SECONDS ID=VALUE     change a parameter at that time of the input, as host automation does
                            (the block is cut at that sample); repeatable, e.g.
                            --at 1.25 drive=0.6 --at 2 overdriveSwitch=1
  --float                   write 32-bit float samples (default: 24-bit integer, clipped at 0 dBFS)
  --no-latency-compensation keep the plug-in's latency in the output instead of removing it
  --progress                show the progress bar even when stderr is not a terminal
  --help                    show this text

Values are in the parameter's own units (dB, Hz, percent, 0..1) and must lie in its range; switches
take 0/1, off/on or false/true. They are snapped to the parameter's step as a host would.
Times of --at count from the start of the input and may not lie beyond its end.
Before the file starts, the processor runs on silence until the model switch and every 20 ms / 50 ms
ramp have settled, so the output starts with the requested settings in place.
By default the reported latency is removed: the output has the input's length and lines up with it.
With bypass on, the input passes undelayed and nothing is removed.
A one-line summary goes to stdout; errors go to stderr with exit status 1 (2 for a bad command line).
The output is written beside its final name and moved into place only when complete.
)";
}
