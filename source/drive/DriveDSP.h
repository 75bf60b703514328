#pragma once

#include "core/LinearRamp.h"
#include "core/SampleGrid.h"
#include "core/SpinLock.h"
#include "core/TptSvf.h"
#include "drive/RT_LSTM.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

// The saturation stage: drive gain, DC blocking, one neural model instance per channel, the
// model's make-up gain, DC blocking again, and click-free model switching (fade-out over a few
// steps, one silent step in which the new model is reset and warmed up, fade-in).
// The switch sequence advances on a grid of fixed-duration steps (vor38::SampleGrid) at absolute
// sample positions, so how the caller cuts its blocks changes nothing in the output.
// Rest: after two steps of exact digital silence in which the output stayed at or below restLevel,
// the engine stops running its networks and writes silence, holding every state, until a sample
// that is not zero arrives or a setting moves. Left alone, the networks' constant output stays in
// the DC blockers for ever: float rounding stops the 10 Hz high-passes short of zero, in a constant
// (measured: 1.2e-8 at 88.2 kHz) or a small cycle (-1.6e-9..3.2e-9 at 96 kHz), and running that
// costs as much as music.
// About 650 kB (eight models by value): hold it by value in a heap object, never create it on the
// audio thread. processBlock accepts any block length and allocates nothing.
class DriveDSP
{
public:
    static constexpr int numModels = 4;
    // Linear output gains per model index (overdrive models 0 and 2, clean models 1 and 3) for model
    // files that carry no make-up gain of their own; the shipped files carry these same values.
    static constexpr std::array<float, numModels> modelMakeupGains{2.37f, 2.6f, 2.37f, 2.6f};
    static constexpr int warmupLength = 128;
    static constexpr int warmupPasses = 5;
    // At least this many samples of silence settle the models and DC blockers in warmUp().
    static constexpr int settleLength = 5000;
    // The step's place in the switch sequence: 12..7 fade out, 6 swaps, 5..1 fade in.
    static constexpr int swapStep = 6;
    // The largest output (and pre-network state) a silent step may leave for the engine to rest:
    // -150 dBFS, so what rest leaves out stays below 1e-6 after the gains the chain can add (auto
    // gain 3x, trim, tone); the residues measured lie between 3e-9 and 1.2e-8.
    static constexpr float restLevel = 3.0e-8f;
    static constexpr int silentStepsBeforeRest = 2;

    DriveDSP();

    // Loads one model file into the left and the right instance of that model index.
    void loadModel(int index, const void* json, std::size_t size);
    // The linear gain after model `index`: its file's make-up gain, else modelMakeupGains.
    float makeupGainFor(int index) const noexcept;
    // The rate the networks were trained at and must run at (Hz), from the model files.
    double getModelSampleRate() const noexcept;
    // After loading: model 0 current and pending, no transition, engine active.
    void selectInitialModel();

    // sampleRate: the rate the settings count in (DC-blocker tuning, ramp lengths, warm-up tone).
    // stepGrid: the grid of the samples processBlock receives, which sets the length of a step of
    // the switch sequence. The plug-in runs the engine at about 96 kHz and voiced it 2x oversampled
    // at a 48 kHz host, counting its settings in host samples: it passes half the running rate and
    // the grid of the running rate.
    void prepare(double sampleRate, const vor38::SampleGrid& stepGrid);
    void release();

    // Runs whole steps of stereo silence, at least settleLength samples, through the engine (which
    // settles the models and the DC blockers), then restarts the step grid at its first step.
    void warmUp();

    // Starts a switch to another model (nothing happens for the index already selected).
    void requestModel(int index);
    // 0..1; the drive ramp's target and the conditioning value of conditioned models.
    void setDrive(float newDrive);

    void processBlock(float* const* channels, int numChannels, int numSamples);

    // Resets a pair of models and runs five passes of a quiet 100 Hz tone through them.
    void prewarmModel(RT_LSTM& left, RT_LSTM& right, float driveValue);

    // True while the engine rests (see above).
    bool isResting() const noexcept { return resting; }
    // Moves the step grid on by numSamples of silence while resting, as processBlock would, for a
    // caller that skips the engine altogether then.
    void skipWhileResting(int numSamples);
    // On by default; off, the engine always runs everything (the reference rest is measured
    // against).
    void setRestAllowed(bool allowed);

    void setTransitionStep(int step) { transitionStep.store(step); }
    int getTransitionStep() const { return transitionStep.load(); }
    int getModelIndex() const { return modelIndex; }
    // Index of the model instances now processing audio, -1 before selectInitialModel().
    int getCurrentModelIndex() const;
    bool isActive() const { return active.load(); }
    bool isConditioned() const { return conditioned.load(); }
    bool isBlendActive() const { return blendActive.load(); }
    int getLastChannelCount() const { return lastChannelCount.load(); }
    float getDrive() const { return drive; }
    double getSampleRate() const { return sampleRate; }

    RT_LSTM& getLeftModel(int index) { return leftModels[static_cast<std::size_t>(index)]; }
    RT_LSTM& getRightModel(int index) { return rightModels[static_cast<std::size_t>(index)]; }
    // Chooses the SIMD kernels of all eight model instances.
    void setSimdPath(vor38::SimdPath path);

private:
    // The samples of one block that lie in one step: start .. start + numSamples of every channel.
    struct Piece
    {
        float* const* channels;
        int numChannels;
        int start;
        int numSamples;

        float* channel(int c) const noexcept { return channels[c] + start; }
    };

    int samplesToNextEvent() const noexcept;
    void advanceGrid(int numSamples);
    bool settingsMoving() const noexcept;
    bool preNetworkStatesQuiet() const noexcept;
    void updateRest();
    void clearRest() noexcept;
    void processPiece(const Piece& piece);
    void finishStep();
    void applyDriveGain(const Piece& piece);
    void applyMakeupGain(const Piece& piece);
    void runDcBlockers(std::array<vor38::TptSvf, 2>& first, std::array<vor38::TptSvf, 2>& second,
                       const Piece& piece);
    void runModels(const Piece& piece);
    void recoverFromNonFinite(const Piece& piece);
    void runTransition(const Piece& piece);
    void performStep(int step, const Piece& piece);
    void swapModels();
    bool measureOffset(const Piece& piece);
    void startOffsetCorrection(int numChannels);
    int offsetWindow() const noexcept;
    void addOffset(const Piece& piece);
    void clearDcBlockers();
    void fillWarmupTone();

    static void runPair(RT_LSTM& left, RT_LSTM& right, float* leftSamples, float* rightSamples,
                        int numSamples, float conditioning);

    std::atomic<int> transitionStep{0};
    std::atomic<bool> active{false};
    std::atomic<bool> conditioned{false};
    float drive = 1.0f;
    vor38::LinearRamp driveRamp;
    vor38::LinearRamp makeupRamp;
    double sampleRate = 44100.0;
    int modelIndex = 0;
    std::atomic<int> lastChannelCount{2};

    std::array<RT_LSTM, numModels> leftModels;
    std::array<RT_LSTM, numModels> rightModels;
    RT_LSTM* currentLeft = nullptr;
    RT_LSTM* currentRight = nullptr;
    RT_LSTM* pendingLeft = nullptr;
    RT_LSTM* pendingRight = nullptr;

    std::atomic<bool> blendActive{false};
    vor38::SpinLock lock;

    std::array<vor38::TptSvf, 2> preDc1, preDc2, postDc1, postDc2;
    vor38::LinearRamp offsetRamp;
    // Sum of the samples measured so far at the start of the DC-measuring step.
    float offsetSum = 0.0f;

    vor38::SampleGrid stepGrid;

    bool resting = false;
    bool restAllowed = true;
    int silentSteps = 0;
    bool stepSilent = true; // every input sample of this step so far was zero
    float stepPeak = 0.0f;  // the largest output magnitude of this step so far

    std::array<float, warmupLength> warmupTone{};
    // Two channels of one step of silence for warmUp(), sized by prepare().
    std::array<std::vector<float>, 2> silence;
};
