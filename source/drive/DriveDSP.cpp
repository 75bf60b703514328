#include "drive/DriveDSP.h"

#include "core/ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>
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

// Sample n is multiplied by from + n * (to - from) / numSamples.
void scaleByLine(float* const* channels, int numChannels, int numSamples, float from, float to)
{
    if (numSamples <= 0)
        return;
    const float slope = (to - from) / static_cast<float>(numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < numSamples; ++n)
            channels[c][n] *= from + static_cast<float>(n) * slope;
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

void DriveDSP::prepare(double newSampleRate, int /*maxBlockSize: any block length is accepted*/)
{
    sampleRate = newSampleRate;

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
}

void DriveDSP::release()
{
    if (currentLeft != nullptr)
        currentLeft->reset();
    if (currentRight != nullptr)
        currentRight->reset();
    clearDcBlockers();
}

void DriveDSP::requestModel(int newModelIndex)
{
    if (newModelIndex < 0 || newModelIndex >= numModels || newModelIndex == modelIndex)
        return;

    std::scoped_lock guard(lock);
    pendingLeft = &leftModels[static_cast<std::size_t>(newModelIndex)];
    pendingRight = &rightModels[static_cast<std::size_t>(newModelIndex)];
    if (active.load() && currentLeft != nullptr)
    {
        blendPosition.store(0);
        blendActive.store(true);
    }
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
    numSamples = std::max(numSamples, 0);
    const int modelled = std::min(numChannels, 2);

    applyDriveGain(channels, numChannels, numSamples);
    runDcBlockers(preDc1, preDc2, channels, modelled, numSamples);
    runModels(channels, numChannels, numSamples);
    applyMakeupGain(channels, numChannels, numSamples);
    runDcBlockers(postDc1, postDc2, channels, modelled, numSamples);
    recoverFromNonFinite(channels, modelled, numSamples);
    runTransition(channels, numChannels, numSamples);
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

void DriveDSP::applyDriveGain(float* const* channels, int numChannels, int numSamples)
{
    for (int n = 0; n < numSamples; ++n)
    {
        const float gain = driveRamp.getNextValue();
        for (int c = 0; c < numChannels; ++c)
            channels[c][n] *= gain;
    }
}

void DriveDSP::applyMakeupGain(float* const* channels, int numChannels, int numSamples)
{
    makeupRamp.setTargetValue(makeupGainFor(modelIndex));
    for (int n = 0; n < numSamples; ++n)
    {
        const float gain = makeupRamp.getNextValue();
        for (int c = 0; c < numChannels; ++c)
            channels[c][n] *= gain;
    }
}

void DriveDSP::runDcBlockers(std::array<vor38::TptSvf, 2>& first, std::array<vor38::TptSvf, 2>& second,
                             float* const* channels, int numChannels, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& a = first[static_cast<std::size_t>(c)];
        auto& b = second[static_cast<std::size_t>(c)];
        float* samples = channels[c];
        for (int n = 0; n < numSamples; ++n)
            samples[n] = b.processSample(a.processSample(samples[n]));
    }
}

void DriveDSP::runModels(float* const* channels, int numChannels, int numSamples)
{
    const bool isConditioned = conditioned.load();
    if (numChannels == 1)
    {
        if (isConditioned)
            currentLeft->processConditioned(channels[0], numSamples, drive);
        else
            currentLeft->process(channels[0], numSamples);
    }
    else if (numChannels >= 2)
    {
        if (isConditioned)
            RT_LSTM::processStereoConditioned(*currentLeft, *currentRight, channels[0], channels[1],
                                              numSamples, drive);
        else
            RT_LSTM::processStereo(*currentLeft, *currentRight, channels[0], channels[1], numSamples);
    }
}

// A NaN or an infinity from the host would stay in the DC blockers' state (and could reach the
// network's) for good. The affected channel's state is cleared and its non-finite samples muted,
// so the output is finite again at once.
void DriveDSP::recoverFromNonFinite(float* const* channels, int numChannels, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
    {
        float* samples = channels[c];
        if (isFinite(samples, numSamples))
            continue;

        for (int n = 0; n < numSamples; ++n)
            if (!std::isfinite(samples[n]))
                samples[n] = 0.0f;

        (c == 0 ? currentLeft : currentRight)->reset();
        for (auto* stage : {&preDc1, &preDc2, &postDc1, &postDc2})
            (*stage)[static_cast<std::size_t>(c)].reset();
    }
}

void DriveDSP::runTransition(float* const* channels, int numChannels, int numSamples)
{
    if (blendActive.load())
    {
        advanceBlend(numSamples);
        return;
    }

    int step = transitionStep.load();
    if (step <= 0)
        return;
    performStep(step, channels, numChannels, numSamples);
    // A request made meanwhile (it restarts the sequence) wins over the decrement.
    transitionStep.compare_exchange_strong(step, step - 1);
}

// The blend keeps the sequence's block timing (it delays the fade-out by 512 samples) but blends
// the request block's own output with itself: the old model plays on unchanged until the
// fade-out, and neither silence nor audio captured at an earlier switch is ever mixed in.
void DriveDSP::advanceBlend(int numSamples)
{
    const int position = blendPosition.load();
    const int count = std::min(blendLength - position, numSamples);
    if (position + count >= blendLength)
    {
        blendActive.store(false);
        blendPosition.store(0);
    }
    else
    {
        blendPosition.store(position + count);
    }
}

void DriveDSP::performStep(int step, float* const* channels, int numChannels, int numSamples)
{
    switch (step)
    {
    case 12:
    case 11:
    case 10:
    case 9:
    case 7:
        scale(channels, numChannels, numSamples, fadeOutGain(step));
        addOffset(channels, numChannels, numSamples);
        break;
    case 8:
        measureOffset(channels, numChannels, numSamples);
        scaleByLine(channels, numChannels, numSamples, 1.0f, fadeOutGain(8));
        addOffset(channels, numChannels, numSamples);
        break;
    case swapStep:
        swapModels(channels, numChannels, numSamples);
        break;
    case 5:
        scaleByLine(channels, numChannels, numSamples, 0.0f, fadeInGain(5));
        break;
    case 4:
    case 3:
    case 2:
        scale(channels, numChannels, numSamples, fadeInGain(step));
        break;
    case 1:
        scaleByLine(channels, numChannels, numSamples, fadeInGain(1), 1.0f);
        break;
    default:
        break;
    }
}

void DriveDSP::swapModels(float* const* channels, int numChannels, int numSamples)
{
    scale(channels, numChannels, numSamples, 0.0f);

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

// The DC left by the old model at the start of the fade: the mean of the first 32 samples of all
// channels, negated, becomes the target of the offset ramp.
void DriveDSP::measureOffset(float* const* channels, int numChannels, int numSamples)
{
    const int count = std::min(offsetMeasureLength, numSamples);
    float sum = 0.0f;
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < count; ++n)
            sum += channels[c][n];

    const int total = count * numChannels;
    const float offset = total > 0 ? -sum / static_cast<float>(total) : 0.0f;
    offsetRamp.setTargetValue(std::isfinite(offset) ? offset : 0.0f);
}

void DriveDSP::addOffset(float* const* channels, int numChannels, int numSamples)
{
    for (int n = 0; n < numSamples; ++n)
    {
        const float offset = offsetRamp.getNextValue();
        for (int c = 0; c < numChannels; ++c)
            channels[c][n] += offset;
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
