#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A WAV file that appears under its name only when it is complete: the samples go to a hidden
// temporary file in the same folder, which commit() renames over the target. Destroyed without a
// commit (an error, an interruption), it removes the temporary file and leaves the target as it was.
class WavOutputFile
{
public:
    // 24-bit integer samples, or 32-bit float ones. Throws RenderError when the folder cannot
    // take the file.
    WavOutputFile(const juce::File& target, double sampleRate, int numChannels, bool floatSamples);
    ~WavOutputFile();

    void write(const float* const* channels, int numSamples);
    void commit();

private:
    juce::File target;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* fileStream = nullptr; // owned by the writer
};
