#pragma once

#include "core/LinearRamp.h"
#include "core/SampleGrid.h"
#include "core/TiltEq.h"
#include "core/TptSvf.h"
#include "drive/DriveDSP.h"
#include "presets/ProcessorPresetManager.h"
#include "processor/ABCompare.h"
#include "processor/HostValueSync.h"
#include "processor/TrainingRateStage.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// One instance of the VOR38 drive per host plug-in slot: parameters, host answers and saved state.
class QuarvelAudioProcessor : public juce::AudioProcessor
{
public:
    // Level compensation around the drive stage for one channel: the ratio of the (30 Hz high-passed)
    // RMS before and after the drive, measured over each step of the processor's grid (10.7 ms),
    // followed over about ten steps and applied through a 50 ms ramp.
    class AutoGainProcessor
    {
    public:
        void prepare(double sampleRate, float drive);
        // Add samples to the current step's measurements; the output samples get the gain, one
        // ramp step per sample.
        void measureInput(const float* samples, int numSamples);
        void measureOutputAndApply(float* samples, int numSamples);
        // At the end of a step: the levels follow what the step measured (nothing happens when it
        // measured nothing) and the gain ramp gets its new target.
        void finishStep(float drive);

        float getInputLevel() const noexcept { return inputLevel; }
        float getOutputLevel() const noexcept { return outputLevel; }
        float getTargetGain() const noexcept { return gainRamp.getTargetValue(); }
        float getCurrentGain() const noexcept { return gainRamp.getCurrentValue(); }
        bool isGainMoving() const noexcept { return gainRamp.isSmoothing(); }

        // For the chain's rest: what the weighting filters still hold, clearing them, and what
        // measuring numSamples of silence through cleared filters does (it counts them).
        float heldMagnitude() const noexcept;
        void clearWeighting() noexcept;
        void measureSilence(int numSamples) noexcept;

        static constexpr float silenceLevel = 0.0001f;
        static constexpr float minimumGain = 0.1f;
        static constexpr float maximumGain = 3.0f;

    private:
        // Sum of squares of the weighted samples of one step.
        struct StepEnergy
        {
            double sumOfSquares = 0.0;
            int numSamples = 0;

            void add(vor38::TptSvf& weighting, const float* samples, int count);
            float takeRms();
        };

        static float fallbackGain(float drive) noexcept { return 1.0f - 0.7f * drive; }

        StepEnergy inputEnergy;
        StepEnergy outputEnergy;
        float inputLevel = 0.0f;
        float outputLevel = 0.0f;
        vor38::LinearRamp gainRamp;
        vor38::TptSvf inputWeighting;
        vor38::TptSvf outputWeighting;
    };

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
    void setPlayHead(juce::AudioPlayHead* newPlayHead) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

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

    DriveDSP driveEngine;
    juce::AudioProcessorValueTreeState apvts;
    std::unique_ptr<ProcessorPresetManager> presetManager;

    // The A/B compare slots; slot A holds the state at the end of construction.
    ABCompare abCompare{*this};

    // Tells hosts the parameter values after instantiation, state restores and program changes.
    HostValueSync hostValueSync{*this};

    std::atomic<float> meterLevel{0.0f};
    // Octaves between the host rate and the rate the networks run at: 1 (2x oversampled at 44.1
    // and 48 kHz), 0 (88.2 and 96 kHz) or -1 (2x decimated at 176.4 and 192 kHz).
    int oversamplingActive = 0;

    // The longest stretch the chain processes in one go (one step of its grid); host blocks are
    // cut where a step ends.
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    // Digital silence: after two silent steps in which the drive engine came to rest and every
    // filter memory fell to -160 dBFS or below, the chain clears those memories and is idle: its
    // output is silence until a sample that is not zero arrives or a control moves. `skip` (the
    // plug-in) then only moves the clocks and counters on; `computeAtRest` runs every stage all the
    // same (same output: the reference for tests); `neverRest` never rests, the engine included
    // (the uninterrupted processing waking up is measured against).
    enum class SilenceMode
    {
        skip,
        computeAtRest,
        neverRest
    };
    // Call before prepareToPlay.
    void setSilenceMode(SilenceMode mode) noexcept { silenceMode = mode; }
    bool isIdle() const noexcept { return idle; }

private:
    // Every control processChunk reads, as the values it reads.
    struct Controls
    {
        bool overdrive, zener, autoGain;
        float drive, tone, highpass, lowpass, inputTrim, outputTrim, mix;

        bool operator==(const Controls&) const = default;
    };
    Controls readControls() const;
    static bool isSilent(const juce::dsp::AudioBlock<float>& block) noexcept;
    bool mayStayIdle(const juce::dsp::AudioBlock<float>& block) const;
    void processIdleChunk(juce::dsp::AudioBlock<float> block);
    void updateIdle();
    bool rampsSettled() const noexcept;
    float largestHeldState() const noexcept;
    void clearHeldStates() noexcept;

    void loadEmbeddedModels();
    void lookUpParameterHandles();
    void processChunk(juce::dsp::AudioBlock<float> block);
    void finishStep();
    static void silenceNonFiniteSamples(juce::dsp::AudioBlock<float>& block) noexcept;
    void applyGainRamp(vor38::LinearRamp& ramp, juce::dsp::AudioBlock<float>& block);
    void updateControls();
    void runFilters(juce::dsp::AudioBlock<float>& block);
    void mixWithDry(juce::dsp::AudioBlock<float>& block);
    void measureMeter(const juce::dsp::AudioBlock<float>& block);
    void updateMeter();
    float filterCutoffBelowNyquist(float cutoffHz) const noexcept;

    vor38::TiltEq tiltEq;
    std::array<AutoGainProcessor, 2> autoGains;
    juce::AudioBuffer<float> dryBuffer;
    TrainingRateStage driveStage;
    TrainingRateStage dryAligner;
    bool dryAlignerRunning = false;
    // Steps of fixed duration at absolute sample positions since prepareToPlay (bypassed blocks do
    // not count): the auto-gain followers and the meter update when one ends.
    vor38::SampleGrid grid;
    double meterSumOfSquares = 0.0;
    int meterSamples = 0;
    int reportedLatency = 0;
    vor38::LinearRamp inputTrimRamp;
    vor38::LinearRamp outputTrimRamp;
    vor38::LinearRamp mixRamp;
    std::array<vor38::TptSvf, 2> highpassFilters;
    std::array<vor38::TptSvf, 2> lowpassFilters;
    int lastModelIndex = -1;
    double currentSampleRate = 44100.0;
    int preparedBlockSize = 0;

    SilenceMode silenceMode = SilenceMode::skip;
    bool idle = false;
    int silentSteps = 0;
    bool stepSilent = true;     // every input sample of this step so far was zero
    bool controlsSteady = true; // no control moved during this step
    Controls stepControls{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvelAudioProcessor)
};
