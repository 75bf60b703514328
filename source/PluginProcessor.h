/*
 * Declares the processor with its parameter handles, A/B snapshot blobs, meter level and
 * oversampling flag as public members; the editor reads them directly through these members. The
 * handles stay null until the constructor's call to lookUpParameterHandles fills them. meterLevel
 * is atomic so that it can be written and read from different threads, while oversamplingActive is
 * a plain int that the editor's status line reads.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// One instance of the VOR38 drive per host plug-in slot: parameters, host answers and saved state.
class QuarvelAudioProcessor : public juce::AudioProcessor
{
public:
    QuarvelAudioProcessor();
    ~QuarvelAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Static, so the apvts initialiser can call it while the object is still being built.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Model index 0..3 chosen by the two switches (overdrive on/off, zener on/off).
    static int modelIndexForSwitches(bool overdriveOn, bool zenerOn) noexcept;

    // Typed handles for lock-free reads of real parameter values (audio thread and editor).
    juce::AudioParameterFloat* driveParam = nullptr;
    juce::AudioParameterFloat* toneParam = nullptr;
    juce::AudioParameterFloat* highpassFreqParam = nullptr;
    juce::AudioParameterFloat* lowpassFreqParam = nullptr;
    juce::AudioParameterBool* overdriveSwitchParam = nullptr;
    juce::AudioParameterBool* zenerSwitchParam = nullptr;
    juce::AudioParameterInt* driveModelParam = nullptr;
    juce::AudioParameterBool* autoGainParam = nullptr;
    juce::AudioParameterBool* bypassParam = nullptr;
    juce::AudioParameterFloat* inputTrimParam = nullptr;
    juce::AudioParameterFloat* outputTrimParam = nullptr;
    juce::AudioParameterFloat* mixParam = nullptr;

    juce::AudioProcessorValueTreeState apvts;

    // A/B compare snapshots: each holds a complete state blob.
    juce::MemoryBlock stateA;
    // hasA and hasB record whether each blob is filled; the constructor fills only A.
    bool hasA = false;
    juce::MemoryBlock stateB;
    bool hasB = false;
    bool activeIsA = true;

    // feedMeters loads this with relaxed ordering, because it needs no ordering with any other
    // data.
    std::atomic<float> meterLevel{0.0f};
    // A value of 1 or more shows as ON in the editor's status line.
    int oversamplingActive = 0;

private:
    void lookUpParameterHandles();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvelAudioProcessor)
};
