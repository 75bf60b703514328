#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// The file to process, opened with JUCE's readers for WAV, AIFF and FLAC (and Ogg Vorbis).
// Only mono and stereo files are accepted, as the plug-in has no other channel layouts.
class InputAudioFile
{
public:
    // Throws RenderError with the reason when the file is missing, unreadable, of an unknown or
    // damaged format, or has more than two channels.
    explicit InputAudioFile(const juce::File& file);

    juce::AudioFormatReader& getReader() { return *reader; }
    int getNumChannels() const { return static_cast<int>(reader->numChannels); }
    double getSampleRate() const { return reader->sampleRate; }
    juce::int64 getLengthInSamples() const { return reader->lengthInSamples; }

private:
    juce::AudioFormatManager formats;
    std::unique_ptr<juce::AudioFormatReader> reader;
};
