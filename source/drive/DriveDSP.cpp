#include "drive/DriveDSP.h"

#include "core/ScopedFlushDenormals.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>

namespace
{

constexpr float dcBlockerCutoffHz = 10.0f;
constexpr float dcBlockerResonance = 0.7071f;
constexpr double gainRampSeconds = 0.02;
constexpr double offsetRampSeconds = 0.05;
constexpr int offsetMeasureLength = 32;
constexpr double warmupToneHz = 100.0;
constexpr float warmupToneLevel = 0.001f; // -60 dBFS
constexpr float warmupPassGain = 0.5f;

// Raised-cosine gains of the switch sequence: fade-out over steps 12..7, fade-in over 5..1.
float fadeOutGain(int step)
{
    return static_cast<float>(0.5 * (1.0 + std::cos(std::numbers::pi * (12 - step) / 6.0)));
}

float fadeInGain(int step)
{
    return static_cast<float>(0.5 * (1.0 - std::cos(std::numbers::pi * (6 - step) / 6.0)));
}

void scale(float* const* channels, int numChannels, int numSamples, float gain)
{
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < numSamples; ++n)
            channels[c][n] *= gain;
}

bool isSilent(const float* samples, int numSamples)
{
    bool sound = false;
    for (int n = 0; n < numSamples; ++n)
        sound |= samples[n] != 0.0f;
    return !sound;
}

float peakOf(const float* samples, int numSamples)
{
    float peak = 0.0f;
    for (int n = 0; n < numSamples; ++n)
        peak = std::max(peak, std::abs(samples[n]));
    return peak;
}

bool isFinite(const float* samples, int numSamples)
{
    // x * 0 is 0 for finite x and NaN for NaN and infinities.
    float probe = 0.0f;
    for (int n = 0; n < numSamples; ++n)
        probe += samples[n] * 0.0f;
    return probe == 0.0f;
}

} // namespace

DriveDSP::DriveDSP()
{
    fillWarmupTone();
}

void DriveDSP::loadModel(int index, const void* json, std::size_t size)
{
    leftModels.at(static_cast<std::size_t>(index)).load_json(json, size);
    rightModels.at(static_cast<std::size_t>(index)).load_json(json, size);
}

float DriveDSP::makeupGainFor(int index) const noexcept
{
    const auto i = static_cast<std::size_t>(index);
    return leftModels[i].getMetadata().makeupGain.value_or(modelMakeupGains[i]);
}

double DriveDSP::getModelSampleRate() const noexcept
{
    return leftModels[0].getMetadata().sampleRate;
}

void DriveDSP::selectInitialModel()
{
    std::scoped_lock guard(lock);
    currentLeft = pendingLeft = &leftModels[0];
    currentRight = pendingRight = &rightModels[0];
    conditioned.store(leftModels[0].getInputSize() >= 2);
    transitionStep.store(0);
    modelIndex = 0;
    active.store(true);
}

void DriveDSP::prepare(double newSampleRate, const vor38::SampleGrid& newStepGrid)
{
    sampleRate = newSampleRate;
    stepGrid = newStepGrid;
    stepGrid.restart();
    for (auto& channel : silence)
        channel.assign(static_cast<std::size_t>(stepGrid.longestStep()), 0.0f);

    for (auto* stage : {&preDc1, &preDc2, &postDc1, &postDc2})
        for (auto& filter : *stage)
        {
            filter.setType(vor38::TptSvf::Type::highpass);
            filter.setCutoffFrequency(dcBlockerCutoffHz);
            filter.setResonance(dcBlockerResonance);
            filter.prepare(sampleRate);
        }

    driveRamp.reset(sampleRate, gainRampSeconds);
    makeupRamp.reset(sampleRate, gainRampSeconds);
    offsetRamp.reset(sampleRate, offsetRampSeconds);
    driveRamp.setCurrentAndTargetValue(drive);
    makeupRamp.setCurrentAndTargetValue(1.0f);
    offsetRamp.setCurrentAndTargetValue(0.0f);

    if (currentLeft != nullptr)
        currentLeft->reset();
    if (currentRight != nullptr)
        currentRight->reset();

    fillWarmupTone();
    clearRest();
}

void DriveDSP::warmUp()
{
    // Warming up is silence, but it must run the networks all the way.
    const bool allowed = restAllowed;
    restAllowed = false;
    for (int done = 0; done < settleLength;)
    {
        const int length = stepGrid.samplesToStepEnd();
        for (auto& channel : silence)
            std::fill_n(channel.begin(), length, 0.0f);
        float* channels[2] = {silence[0].data(), silence[1].data()};
        processBlock(channels, 2, length);
        done += length;
    }
    stepGrid.restart();
    restAllowed = allowed;
    clearRest();
}

void DriveDSP::release()
{
    if (currentLeft != nullptr)
        currentLeft->reset();
    if (currentRight != nullptr)
        currentRight->reset();
    clearDcBlockers();
    clearRest();
}

void DriveDSP::requestModel(int newModelIndex)
{
    if (newModelIndex < 0 || newModelIndex >= numModels || newModelIndex == modelIndex)
        return;

    std::scoped_lock guard(lock);
    pendingLeft = &leftModels[static_cast<std::size_t>(newModelIndex)];
    pendingRight = &rightModels[static_cast<std::size_t>(newModelIndex)];
    if (active.load() && currentLeft != nullptr)
        blendActive.store(true);
    transitionStep.store(lastChannelCount.load() == 1 ? 12 : 8);
    modelIndex = newModelIndex;
    active.store(true);
}

void DriveDSP::setDrive(float newDrive)
{
    drive = newDrive > 1.0f ? 1.0f : (newDrive >= 0.0f ? newDrive : 0.0f);
    driveRamp.setTargetValue(drive);
}

void DriveDSP::processBlock(float* const* channels, int numChannels, int numSamples)
{
    if (!active.load() || currentLeft == nullptr || currentRight == nullptr)
        return;

    const vor38::ScopedFlushDenormals flushDenormals;
    lastChannelCount.store(numChannels);

    // The block is cut where a step ends (and where the DC measurement ends), so that every
    // change of the switch sequence falls on the same sample whatever the block lengths.
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min(numSamples - start, samplesToNextEvent());
        processPiece({channels, numChannels, start, length});
        start += length;
        advanceGrid(length);
    }
}

void DriveDSP::advanceGrid(int numSamples)
{
    if (!stepGrid.advance(numSamples))
        return;
    finishStep();
    updateRest();
}

void DriveDSP::skipWhileResting(int numSamples)
{
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min(numSamples - start, stepGrid.samplesToStepEnd());
        start += length;
        advanceGrid(length);
    }
}

void DriveDSP::setRestAllowed(bool allowed)
{
    restAllowed = allowed;
    clearRest();
}

// What wakes a resting engine besides sound: a drive ramp (the conditioned networks hear the drive
// even in silence), any part of a model switch, a make-up or offset ramp.
bool DriveDSP::settingsMoving() const noexcept
{
    return driveRamp.isSmoothing() || makeupRamp.isSmoothing() || offsetRamp.isSmoothing() ||
           transitionStep.load() != 0 || blendActive.load();
}

bool DriveDSP::preNetworkStatesQuiet() const noexcept
{
    for (const auto* stage : {&preDc1, &preDc2})
        for (const auto& filter : *stage)
            if (filter.heldMagnitude() > restLevel)
                return false;
    return true;
}

// At the end of each step: rest begins after enough silent steps that left nothing audible.
void DriveDSP::updateRest()
{
    if (!resting)
    {
        silentSteps = stepSilent ? silentSteps + 1 : 0;
        resting = restAllowed && silentSteps >= silentStepsBeforeRest && stepPeak <= restLevel &&
                  !settingsMoving() && preNetworkStatesQuiet();
    }
    stepSilent = true;
    stepPeak = 0.0f;
}

void DriveDSP::clearRest() noexcept
{
    resting = false;
    silentSteps = 0;
    stepSilent = true;
    stepPeak = 0.0f;
}

int DriveDSP::samplesToNextEvent() const noexcept
{
    const int toWindowEnd = transitionStep.load() == 8 && !blendActive.load()
                                ? offsetWindow() - stepGrid.positionInStep()
                                : INT_MAX;
    return toWindowEnd > 0 ? std::min(toWindowEnd, stepGrid.samplesToStepEnd()) : stepGrid.samplesToStepEnd();
}

void DriveDSP::processPiece(const Piece& piece)
{
    const Piece modelled{piece.channels, std::min(piece.numChannels, 2), piece.start, piece.numSamples};
    bool silent = true;
    for (int c = 0; c < piece.numChannels && silent; ++c)
        silent = isSilent(piece.channel(c), piece.numSamples);
    if (resting)
    {
        // Silence in, silence out, every state held.
        if (silent && !settingsMoving())
            return;
        resting = false;
        silentSteps = 0;
    }
    stepSilent = stepSilent && silent;

    applyDriveGain(piece);
    runDcBlockers(preDc1, preDc2, modelled);
    runModels(piece);
    applyMakeupGain(piece);
    runDcBlockers(postDc1, postDc2, modelled);
    recoverFromNonFinite(modelled);
    runTransition(piece);

    if (stepSilent)
        for (int c = 0; c < piece.numChannels; ++c)
            stepPeak = std::max(stepPeak, peakOf(piece.channel(c), piece.numSamples));
}

void DriveDSP::prewarmModel(RT_LSTM& left, RT_LSTM& right, float driveValue)
{
    left.reset();
    right.reset();

    alignas(64) std::array<float, warmupLength> leftBuffer = warmupTone;
    alignas(64) std::array<float, warmupLength> rightBuffer = warmupTone;
    float* buffers[2] = {leftBuffer.data(), rightBuffer.data()};

    for (int pass = 0; pass < warmupPasses; ++pass)
    {
        runPair(left, right, buffers[0], buffers[1], warmupLength, driveValue);
        scale(buffers, 2, warmupLength, warmupPassGain);
    }
}

int DriveDSP::getCurrentModelIndex() const
{
    for (int i = 0; i < numModels; ++i)
        if (currentLeft == &leftModels[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

void DriveDSP::setSimdPath(vor38::SimdPath path)
{
    for (auto* models : {&leftModels, &rightModels})
        for (auto& model : *models)
            model.setSimdPath(path);
}

void DriveDSP::applyDriveGain(const Piece& piece)
{
    for (int n = 0; n < piece.numSamples; ++n)
    {
        const float gain = driveRamp.getNextValue();
        for (int c = 0; c < piece.numChannels; ++c)
            piece.channel(c)[n] *= gain;
    }
}

void DriveDSP::applyMakeupGain(const Piece& piece)
{
    makeupRamp.setTargetValue(makeupGainFor(modelIndex));
    for (int n = 0; n < piece.numSamples; ++n)
    {
        const float gain = makeupRamp.getNextValue();
        for (int c = 0; c < piece.numChannels; ++c)
            piece.channel(c)[n] *= gain;
    }
}

void DriveDSP::runDcBlockers(std::array<vor38::TptSvf, 2>& first, std::array<vor38::TptSvf, 2>& second,
                             const Piece& piece)
{
    if (piece.numChannels == 2)
    {
        // Both channels in one loop: each sample waits on the one before it through both filters,
        // and the other channel's chain fills that wait.
        float* left = piece.channel(0);
        float* right = piece.channel(1);
        for (int n = 0; n < piece.numSamples; ++n)
        {
            left[n] = second[0].processSample(first[0].processSample(left[n]));
            right[n] = second[1].processSample(first[1].processSample(right[n]));
        }
        return;
    }
    for (int c = 0; c < piece.numChannels; ++c)
    {
        auto& a = first[static_cast<std::size_t>(c)];
        auto& b = second[static_cast<std::size_t>(c)];
        float* samples = piece.channel(c);
        for (int n = 0; n < piece.numSamples; ++n)
            samples[n] = b.processSample(a.processSample(samples[n]));
    }
}

void DriveDSP::runModels(const Piece& piece)
{
    const bool isConditioned = conditioned.load();
    const int numSamples = piece.numSamples;
    if (piece.numChannels == 1)
    {
        if (isConditioned)
            currentLeft->processConditioned(piece.channel(0), numSamples, drive);
        else
            currentLeft->process(piece.channel(0), numSamples);
    }
    else if (piece.numChannels >= 2)
    {
        if (isConditioned)
            RT_LSTM::processStereoConditioned(*currentLeft, *currentRight, piece.channel(0), piece.channel(1),
                                              numSamples, drive);
        else
            RT_LSTM::processStereo(*currentLeft, *currentRight, piece.channel(0), piece.channel(1),
                                   numSamples);
    }
}

// A NaN or an infinity from the host would stay in the DC blockers' state (and could reach the
// network's) for good. The affected channel's state is cleared and its non-finite samples muted,
// so the output is finite again at once.
void DriveDSP::recoverFromNonFinite(const Piece& piece)
{
    for (int c = 0; c < piece.numChannels; ++c)
    {
        float* samples = piece.channel(c);
        if (isFinite(samples, piece.numSamples))
            continue;

        for (int n = 0; n < piece.numSamples; ++n)
            if (!std::isfinite(samples[n]))
                samples[n] = 0.0f;

        (c == 0 ? currentLeft : currentRight)->reset();
        for (auto* stage : {&preDc1, &preDc2, &postDc1, &postDc2})
            (*stage)[static_cast<std::size_t>(c)].reset();
    }
}

// While a blend is armed, the rest of the step in which the request came plays on unchanged (the
// old model at full level); the fade-out starts with the next step.
void DriveDSP::runTransition(const Piece& piece)
{
    if (blendActive.load())
        return;
    if (const int step = transitionStep.load(); step > 0)
        performStep(step, piece);
}

void DriveDSP::finishStep()
{
    if (blendActive.exchange(false))
        return;

    int step = transitionStep.load();
    if (step <= 0)
        return;
    if (step == swapStep)
        swapModels();
    // A request made meanwhile (it restarts the sequence) wins over the decrement.
    transitionStep.compare_exchange_strong(step, step - 1);
}

void DriveDSP::performStep(int step, const Piece& piece)
{
    // A line runs over the whole step: sample p of a step of N samples is multiplied by
    // from + p * (to - from) / N, whichever block it arrives in.
    const int offset = stepGrid.positionInStep();
    const auto scaleByLine = [&](float from, float to)
    {
        const float slope = (to - from) / static_cast<float>(stepGrid.stepLength());
        for (int c = 0; c < piece.numChannels; ++c)
            for (int n = 0; n < piece.numSamples; ++n)
                piece.channel(c)[n] *= from + static_cast<float>(offset + n) * slope;
    };
    const auto scaleBy = [&](float gain)
    {
        for (int c = 0; c < piece.numChannels; ++c)
            for (int n = 0; n < piece.numSamples; ++n)
                piece.channel(c)[n] *= gain;
    };

    switch (step)
    {
    case 12:
    case 11:
    case 10:
    case 9:
    case 7:
        scaleBy(fadeOutGain(step));
        addOffset(piece);
        break;
    case 8:
    {
        // The DC is measured before the line scales the samples; the ramp to its correction starts
        // right after the last sample measured.
        const bool measured = measureOffset(piece);
        scaleByLine(1.0f, fadeOutGain(8));
        addOffset(piece);
        if (measured)
            startOffsetCorrection(piece.numChannels);
        break;
    }
    case swapStep:
        scaleBy(0.0f);
        break;
    case 5:
        scaleByLine(0.0f, fadeInGain(5));
        break;
    case 4:
    case 3:
    case 2:
        scaleBy(fadeInGain(step));
        break;
    case 1:
        scaleByLine(fadeInGain(1), 1.0f);
        break;
    default:
        break;
    }
}

// At the end of the silent step: the pending models are warmed up and take over, so the new model
// starts the next step from its warm-up state with fresh DC blockers.
void DriveDSP::swapModels()
{
    RT_LSTM* newLeft = nullptr;
    RT_LSTM* newRight = nullptr;
    {
        std::scoped_lock guard(lock);
        newLeft = pendingLeft;
        newRight = pendingRight;
    }
    if (newLeft != nullptr && newRight != nullptr)
    {
        prewarmModel(*newLeft, *newRight, drive);
        std::scoped_lock guard(lock);
        currentLeft = newLeft;
        currentRight = newRight;
        conditioned.store(newLeft->getInputSize() >= 2);
    }

    offsetRamp.setCurrentAndTargetValue(0.0f);
    clearDcBlockers();
}

// The DC left by the old model at the start of the fade: the sum of the first 32 samples of the
// step over all channels. processBlock never lets a piece straddle the end of that window, so the
// correction starts at the same sample whatever the block lengths. True when the window is full.
bool DriveDSP::measureOffset(const Piece& piece)
{
    const int offset = stepGrid.positionInStep();
    if (offset >= offsetWindow())
        return false;
    if (offset == 0)
        offsetSum = 0.0f;

    for (int c = 0; c < piece.numChannels; ++c)
        for (int n = 0; n < piece.numSamples; ++n)
            offsetSum += piece.channel(c)[n];
    return offset + piece.numSamples == offsetWindow();
}

// The mean of the measured samples, negated, becomes the target of the offset ramp.
void DriveDSP::startOffsetCorrection(int numChannels)
{
    const int total = offsetWindow() * numChannels;
    const float measured = total > 0 ? -offsetSum / static_cast<float>(total) : 0.0f;
    offsetRamp.setTargetValue(std::isfinite(measured) ? measured : 0.0f);
}

int DriveDSP::offsetWindow() const noexcept
{
    return std::min(offsetMeasureLength, stepGrid.stepLength());
}

void DriveDSP::addOffset(const Piece& piece)
{
    for (int n = 0; n < piece.numSamples; ++n)
    {
        const float offset = offsetRamp.getNextValue();
        for (int c = 0; c < piece.numChannels; ++c)
            piece.channel(c)[n] += offset;
    }
}

void DriveDSP::clearDcBlockers()
{
    for (auto* stage : {&preDc1, &preDc2, &postDc1, &postDc2})
        for (auto& filter : *stage)
            filter.reset();
}

void DriveDSP::fillWarmupTone()
{
    for (int n = 0; n < warmupLength; ++n)
        warmupTone[static_cast<std::size_t>(n)] =
            warmupToneLevel *
            static_cast<float>(std::sin(2.0 * std::numbers::pi * warmupToneHz * n / sampleRate));
}

void DriveDSP::runPair(RT_LSTM& left, RT_LSTM& right, float* leftSamples, float* rightSamples, int numSamples,
                       float conditioning)
{
    const bool leftConditioned = left.getInputSize() >= 2;
    const bool rightConditioned = right.getInputSize() >= 2;
    if (leftConditioned && rightConditioned)
        RT_LSTM::processStereoConditioned(left, right, leftSamples, rightSamples, numSamples, conditioning);
    else if (!leftConditioned && !rightConditioned)
        RT_LSTM::processStereo(left, right, leftSamples, rightSamples, numSamples);
    else
    {
        const auto runOne = [numSamples, conditioning](RT_LSTM& model, float* samples)
        {
            if (model.getInputSize() >= 2)
                model.processConditioned(samples, numSamples, conditioning);
            else
                model.process(samples, numSamples);
        };
        runOne(left, leftSamples);
        runOne(right, rightSamples);
    }
}
