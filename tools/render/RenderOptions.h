#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// What one run of vor38-render was asked to do, read from its command line.
struct RenderOptions
{
    static constexpr int defaultBlockSize = 512;
    static constexpr int maximumBlockSize = 65536;

    juce::File input;
    juce::File output;
    // Parameter ID and value text, in command-line order; applied after the preset.
    std::vector<std::pair<juce::String, juce::String>> parameterValues;
    // --at SECONDS ID=VALUE: a parameter change at a time from the start of the input.
    struct TimedChange
    {
        double seconds;
        juce::String parameterId;
        juce::String valueText;
    };
    // In command-line order; the IDs, values and times are checked later, against the processor
    // and the input.
    std::vector<TimedChange> timedChanges;
    std::optional<juce::File> preset;
    // Processing (and output) rate; the input's own rate when not given.
    std::optional<double> sampleRate;
    int blockSize = defaultBlockSize;
    bool floatOutput = false;
    bool compensateLatency = true;
    bool forceProgress = false;
    bool showHelp = false;

    // Throws UsageError for anything it cannot make sense of. Parameter IDs are checked later,
    // against the processor's own list.
    static RenderOptions parse(const juce::StringArray& arguments);

    static juce::String usage();
};
