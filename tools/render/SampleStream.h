#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// A source of consecutive blocks of audio for the renderer. Reading past its end yields silence,
// which is what the latency compensation feeds in after the last sample.
class SampleStream
{
public:
    virtual ~SampleStream() = default;

    virtual int getNumChannels() const = 0;
    virtual double getSampleRate() const = 0;
    virtual juce::int64 getLengthInSamples() const = 0;

    // Fills numSamples samples of each of getNumChannels() channels.
    virtual void read(float* const* channels, int numSamples) = 0;
};

// Reads an audio file front to back.
class ReaderStream final : public SampleStream
{
public:
    explicit ReaderStream(juce::AudioFormatReader& readerToUse) : reader(readerToUse) {}

    int getNumChannels() const override { return static_cast<int>(reader.numChannels); }
    double getSampleRate() const override { return reader.sampleRate; }
    juce::int64 getLengthInSamples() const override { return reader.lengthInSamples; }
    void read(float* const* channels, int numSamples) override;

private:
    juce::AudioFormatReader& reader;
    juce::int64 position = 0;
};
