#include "processor/PluginProcessor.h"

#include "processor/ParameterIds.h"

#include <VOR38Models.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace
{
juce::ParameterID idFor(const char* id)
{
    return juce::ParameterID{id, 0};
}

template <typename Handle> Handle* handleFor(juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* handle = dynamic_cast<Handle*>(state.getParameter(id));
    jassert(handle != nullptr);
    return handle;
}
} // namespace

QuarvelAudioProcessor::QuarvelAudioProcessor()
    : AudioProcessor(BusesProperties()
                         .withInput("Input", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      apvts(*this, nullptr, "Parameters", createParameterLayout())
{
    loadEmbeddedModels();
    lookUpParameterHandles();
    presetManager =
        std::make_unique<ProcessorPresetManager>(*this, apvts, ProcessorPresetManager::defaultPresetFolder(),
                                                 ProcessorPresetManager::defaultPresetExtension);
    abCompare.captureInitialState();
}

QuarvelAudioProcessor::~QuarvelAudioProcessor() = default;

void QuarvelAudioProcessor::loadEmbeddedModels()
{
    // Model index order: overdrive, clean, overdrive + zener, clean + zener.
    const std::pair<const char*, int> models[] = {
        {VOR38Models::overdrive_json, VOR38Models::overdrive_jsonSize},
        {VOR38Models::clean_json, VOR38Models::clean_jsonSize},
        {VOR38Models::overdrive_zener_json, VOR38Models::overdrive_zener_jsonSize},
        {VOR38Models::clean_zener_json, VOR38Models::clean_zener_jsonSize}};
    for (int index = 0; index < DriveDSP::numModels; ++index)
    {
        const auto [data, size] = models[index];
        driveEngine.loadModel(index, data, static_cast<std::size_t>(size));
    }
    driveEngine.selectInitialModel();
}

juce::AudioProcessorValueTreeState::ParameterLayout QuarvelAudioProcessor::createParameterLayout()
{
    using Range = juce::NormalisableRange<float>;
    namespace ids = ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::drive), "Drive", Range{0.0f, 1.0f, 0.001f},
                                                    0.1f),
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::tone), "Tone", Range{-10.0f, 10.0f, 0.01f},
                                                    0.0f),
        std::make_unique<juce::AudioParameterBool>(idFor(ids::overdriveSwitch), "Overdrive Switch", false),
        std::make_unique<juce::AudioParameterBool>(idFor(ids::zenerSwitch), "Zener Switch", false),
        std::make_unique<juce::AudioParameterInt>(idFor(ids::driveModel), "Drive Model", 0, 3, 0),
        std::make_unique<juce::AudioParameterBool>(idFor(ids::autoGain), "Auto Gain", true),
        std::make_unique<juce::AudioParameterBool>(idFor(ids::bypass), "Bypass", false),
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::inputTrim), "Input Trim",
                                                    Range{-10.0f, 10.0f, 0.1f}, 0.0f),
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::outputTrim), "Output Trim",
                                                    Range{-10.0f, 10.0f, 0.1f}, 0.0f),
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::mix), "Mix", Range{0.0f, 100.0f, 0.1f},
                                                    100.0f),
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::highpassFreq), "Highpass",
                                                    Range{20.0f, 500.0f, 1.0f, 0.3f}, 20.0f),
        std::make_unique<juce::AudioParameterFloat>(idFor(ids::lowpassFreq), "Lowpass",
                                                    Range{8000.0f, 20000.0f, 1.0f, 0.5f}, 20000.0f));
    return layout;
}

void QuarvelAudioProcessor::lookUpParameterHandles()
{
    namespace ids = ParameterIds;
    driveParam = handleFor<juce::AudioParameterFloat>(apvts, ids::drive);
    toneParam = handleFor<juce::AudioParameterFloat>(apvts, ids::tone);
    overdriveSwitchParam = handleFor<juce::AudioParameterBool>(apvts, ids::overdriveSwitch);
    zenerSwitchParam = handleFor<juce::AudioParameterBool>(apvts, ids::zenerSwitch);
    driveModelParam = handleFor<juce::AudioParameterInt>(apvts, ids::driveModel);
    autoGainParam = handleFor<juce::AudioParameterBool>(apvts, ids::autoGain);
    bypassParam = handleFor<juce::AudioParameterBool>(apvts, ids::bypass);
    inputTrimParam = handleFor<juce::AudioParameterFloat>(apvts, ids::inputTrim);
    outputTrimParam = handleFor<juce::AudioParameterFloat>(apvts, ids::outputTrim);
    mixParam = handleFor<juce::AudioParameterFloat>(apvts, ids::mix);
    highpassFreqParam = handleFor<juce::AudioParameterFloat>(apvts, ids::highpassFreq);
    lowpassFreqParam = handleFor<juce::AudioParameterFloat>(apvts, ids::lowpassFreq);
}

int QuarvelAudioProcessor::modelIndexForSwitches(bool overdriveOn, bool zenerOn) noexcept
{
    // overdrive: 0, clean: 1, overdrive + zener: 2, clean + zener: 3
    return (overdriveOn ? 0 : 1) + (zenerOn ? 2 : 0);
}

const juce::String QuarvelAudioProcessor::getName() const
{
    return "VOR38";
}

void QuarvelAudioProcessor::prepareToPlay(double sampleRate, int /*maximumExpectedSamplesPerBlock*/)
{
    // The chain works through host blocks one step of its grid at a time, so it is prepared for
    // the longest step, whatever block size the host announces (some announce none).
    const int numChannels = std::clamp(getTotalNumInputChannels(), 1, 2);
    currentSampleRate = sampleRate;
    grid = vor38::SampleGrid(sampleRate);
    preparedBlockSize = grid.longestStep();

    // The networks run at the rate the model files say they were trained at.
    const double trainingRate = driveEngine.getModelSampleRate();
    driveStage.prepare(sampleRate, trainingRate, numChannels, preparedBlockSize);
    dryAligner.prepare(sampleRate, trainingRate, numChannels, preparedBlockSize);
    dryAlignerRunning = false;
    oversamplingActive = driveStage.getFactorExponent();

    // The engine's settings were voiced with it running 2x oversampled at 48 kHz, counted in host
    // samples. It runs near 96 kHz at every host rate now, so they count in half its rate.
    const double engineRate = driveStage.getStageRate();
    driveEngine.setDrive(driveParam->get());
    driveEngine.prepare(engineRate / 2.0, vor38::SampleGrid(engineRate));

    // Settle the models and the DC blockers on silence, then start on the last fade-in steps.
    driveEngine.setRestAllowed(silenceMode != SilenceMode::neverRest);
    driveEngine.warmUp();
    driveEngine.setTransitionStep(3);

    tiltEq.prepare(sampleRate);

    for (auto* ramp : {&inputTrimRamp, &outputTrimRamp, &mixRamp})
    {
        ramp->reset(sampleRate, 0.02);
        ramp->setCurrentAndTargetValue(1.0f);
    }

    for (auto& autoGain : autoGains)
        autoGain.prepare(sampleRate, driveParam->get());

    constexpr float butterworthResonance = 0.7071f;
    for (auto& filter : highpassFilters)
    {
        filter.setType(vor38::TptSvf::Type::highpass);
        filter.setResonance(butterworthResonance);
        filter.setCutoffFrequency(filterCutoffBelowNyquist(20.0f));
        filter.prepare(sampleRate);
    }
    for (auto& filter : lowpassFilters)
    {
        filter.setType(vor38::TptSvf::Type::lowpass);
        filter.setResonance(butterworthResonance);
        filter.setCutoffFrequency(filterCutoffBelowNyquist(20000.0f));
        filter.prepare(sampleRate);
    }

    meterLevel.store(0.0f);
    meterSumOfSquares = 0.0;
    meterSamples = 0;

    dryBuffer.setSize(numChannels, preparedBlockSize);
    dryBuffer.clear();

    idle = false;
    silentSteps = 0;
    stepSilent = true;
    controlsSteady = true;
    stepControls = readControls();

    reportedLatency = driveStage.getLatencyInSamples();
    if (reportedLatency != getLatencySamples())
        setLatencySamples(reportedLatency);
}

void QuarvelAudioProcessor::releaseResources()
{
    driveEngine.release();
    tiltEq.reset();
}

void QuarvelAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    for (auto channel = numInputs; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());

    if (bypassParam->get())
        return;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min({numInputs, buffer.getNumChannels(), 2});
    if (numSamples == 0 || numChannels == 0 || preparedBlockSize == 0)
        return;

    // The block is cut where a step of the grid ends, and what updates once per step does so
    // there: the output is the same whatever lengths the host cuts its blocks to.
    juce::dsp::AudioBlock<float> whole(buffer.getArrayOfWritePointers(), static_cast<size_t>(numChannels),
                                       static_cast<size_t>(numSamples));
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min(numSamples - start, grid.samplesToStepEnd());
        auto chunk = whole.getSubBlock(static_cast<size_t>(start), static_cast<size_t>(length));
        if (idle && !mayStayIdle(chunk))
        {
            idle = false;
            silentSteps = 0;
        }
        if (idle && silenceMode == SilenceMode::skip)
        {
            processIdleChunk(chunk);
        }
        else
        {
            stepSilent = stepSilent && isSilent(chunk);
            controlsSteady = controlsSteady && readControls() == stepControls;
            processChunk(chunk);
        }
        start += length;
        if (grid.advance(length))
        {
            finishStep();
            updateIdle();
        }
    }
}

QuarvelAudioProcessor::Controls QuarvelAudioProcessor::readControls() const
{
    return {overdriveSwitchParam->get(),
            zenerSwitchParam->get(),
            autoGainParam->get(),
            driveParam->get(),
            toneParam->get(),
            highpassFreqParam->get(),
            lowpassFreqParam->get(),
            inputTrimParam->get(),
            outputTrimParam->get(),
            mixParam->get()};
}

// Silent as processChunk takes it: a non-finite sample counts as silence there too.
bool QuarvelAudioProcessor::isSilent(const juce::dsp::AudioBlock<float>& block) noexcept
{
    // Without an early exit the loop runs vectorised; it is most of what an idle block costs.
    bool audible = false;
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const float* samples = block.getChannelPointer(channel);
        for (size_t n = 0; n < block.getNumSamples(); ++n)
        {
            const float magnitude = std::abs(samples[n]);
            audible |= magnitude > 0.0f && magnitude <= std::numeric_limits<float>::max();
        }
    }
    return !audible;
}

bool QuarvelAudioProcessor::mayStayIdle(const juce::dsp::AudioBlock<float>& block) const
{
    return isSilent(block) && readControls() == stepControls && rampsSettled() && driveEngine.isResting();
}

// What processChunk does to silence while idle, without the arithmetic that gives silence: the
// output is silence, the auto-gain and meter counters count it, the clocks move on.
void QuarvelAudioProcessor::processIdleChunk(juce::dsp::AudioBlock<float> block)
{
    const int numChannels = static_cast<int>(block.getNumChannels());
    const int numSamples = static_cast<int>(block.getNumSamples());
    block.clear();
    if (autoGainParam->get())
        for (int channel = 0; channel < numChannels; ++channel)
            autoGains[static_cast<size_t>(channel)].measureSilence(numSamples);
    driveStage.skipSilence(numSamples, &driveEngine);
    if (dryAlignerRunning)
        dryAligner.skipSilence(numSamples, nullptr);
    meterSamples += numChannels * numSamples;
}

// At the end of each step: idle begins after two silent steps with steady controls, once the engine
// rests, no ramp moves and nothing the filters hold is above the engine's rest level.
void QuarvelAudioProcessor::updateIdle()
{
    if (!idle)
    {
        silentSteps = stepSilent && controlsSteady ? silentSteps + 1 : 0;
        if (silenceMode != SilenceMode::neverRest && silentSteps >= 2 && driveEngine.isResting() &&
            rampsSettled() && largestHeldState() <= DriveDSP::restLevel)
        {
            clearHeldStates();
            idle = true;
        }
    }
    stepSilent = true;
    controlsSteady = true;
    stepControls = readControls();
}

bool QuarvelAudioProcessor::rampsSettled() const noexcept
{
    for (const auto* ramp : {&inputTrimRamp, &outputTrimRamp, &mixRamp})
        if (ramp->isSmoothing())
            return false;
    for (const auto& autoGain : autoGains)
        if (autoGain.isGainMoving())
            return false;
    return true;
}

float QuarvelAudioProcessor::largestHeldState() const noexcept
{
    float largest = std::max(static_cast<float>(tiltEq.heldMagnitude()), driveStage.largestHeld());
    if (dryAlignerRunning)
        largest = std::max(largest, dryAligner.largestHeld());
    for (const auto* filters : {&highpassFilters, &lowpassFilters})
        for (const auto& filter : *filters)
            largest = std::max(largest, filter.heldMagnitude());
    for (const auto& autoGain : autoGains)
        largest = std::max(largest, autoGain.heldMagnitude());
    return largest;
}

void QuarvelAudioProcessor::clearHeldStates() noexcept
{
    tiltEq.reset();
    driveStage.clearMemories();
    dryAligner.clearMemories();
    for (auto* filters : {&highpassFilters, &lowpassFilters})
        for (auto& filter : *filters)
            filter.reset();
    for (auto& autoGain : autoGains)
        autoGain.clearWeighting();
}

void QuarvelAudioProcessor::processChunk(juce::dsp::AudioBlock<float> block)
{
    const int numChannels = static_cast<int>(block.getNumChannels());
    const int numSamples = static_cast<int>(block.getNumSamples());
    const float mix = mixParam->get() / 100.0f;

    silenceNonFiniteSamples(block);

    inputTrimRamp.setTargetValue(juce::Decibels::decibelsToGain(inputTrimParam->get(), -1000.0f));
    outputTrimRamp.setTargetValue(juce::Decibels::decibelsToGain(outputTrimParam->get(), -1000.0f));
    mixRamp.setTargetValue(mix);

    applyGainRamp(inputTrimRamp, block);
    updateControls();

    // While the mix ramp still moves towards 100 % the blend keeps running, so reaching full wet
    // does not jump. The dry path starts from silence each time it starts again, so what it
    // remembers does not depend on where earlier blocks ended.
    const bool mixing = mix < 1.0f || mixRamp.isSmoothing();
    if (mixing && !dryAlignerRunning)
        dryAligner.reset();
    dryAlignerRunning = mixing;
    if (mixing)
        for (int channel = 0; channel < numChannels; ++channel)
            dryBuffer.copyFrom(channel, 0, block.getChannelPointer(static_cast<size_t>(channel)), numSamples);

    const bool autoGainOn = autoGainParam->get();
    if (autoGainOn)
        for (int channel = 0; channel < numChannels; ++channel)
            autoGains[static_cast<size_t>(channel)].measureInput(
                block.getChannelPointer(static_cast<size_t>(channel)), numSamples);

    driveStage.process(block, &driveEngine);

    if (autoGainOn)
        for (int channel = 0; channel < numChannels; ++channel)
            autoGains[static_cast<size_t>(channel)].measureOutputAndApply(
                block.getChannelPointer(static_cast<size_t>(channel)), numSamples);

    float* channels[2] = {block.getChannelPointer(0), numChannels > 1 ? block.getChannelPointer(1) : nullptr};
    tiltEq.process(channels, numChannels, numSamples);
    runFilters(block);
    if (mixing)
        mixWithDry(block);
    applyGainRamp(outputTrimRamp, block);
    measureMeter(block);
}

void QuarvelAudioProcessor::finishStep()
{
    const float drive = std::clamp(driveParam->get(), 0.0f, 1.0f);
    for (auto& autoGain : autoGains)
        autoGain.finishStep(drive);
    updateMeter();
}

void QuarvelAudioProcessor::silenceNonFiniteSamples(juce::dsp::AudioBlock<float>& block) noexcept
{
    // A NaN or infinity from the host would stay for good in every recursive stage (filters, level
    // followers, the networks' state); such samples are taken as silence instead.
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        float* samples = block.getChannelPointer(channel);
        for (size_t n = 0; n < block.getNumSamples(); ++n)
            if (!std::isfinite(samples[n]))
                samples[n] = 0.0f;
    }
}

void QuarvelAudioProcessor::applyGainRamp(vor38::LinearRamp& ramp, juce::dsp::AudioBlock<float>& block)
{
    const auto numChannels = block.getNumChannels();
    for (size_t n = 0; n < block.getNumSamples(); ++n)
    {
        const float gain = ramp.getNextValue();
        for (size_t channel = 0; channel < numChannels; ++channel)
            block.getChannelPointer(channel)[n] *= gain;
    }
}

void QuarvelAudioProcessor::updateControls()
{
    const int modelIndex = modelIndexForSwitches(overdriveSwitchParam->get(), zenerSwitchParam->get());
    if (driveModelParam->get() != modelIndex)
        *driveModelParam = modelIndex;
    if (modelIndex != lastModelIndex)
    {
        driveEngine.requestModel(modelIndex);
        lastModelIndex = modelIndex;
    }

    driveEngine.setDrive(std::clamp(driveParam->get(), 0.0f, 1.0f));
    tiltEq.setPosition(std::clamp(toneParam->get() / 10.0f, -1.0f, 1.0f));
}

float QuarvelAudioProcessor::filterCutoffBelowNyquist(float cutoffHz) const noexcept
{
    // The filters are tuned with tan(pi fc / fs); keep fc clear of Nyquist at low sample rates.
    return std::min(cutoffHz, static_cast<float>(0.45 * currentSampleRate));
}

void QuarvelAudioProcessor::runFilters(juce::dsp::AudioBlock<float>& block)
{
    constexpr float highpassOffAtOrBelow = 21.0f;
    constexpr float lowpassOffAtOrAbove = 19900.0f;
    const float highpassHz = highpassFreqParam->get();
    const float lowpassHz = lowpassFreqParam->get();
    const bool highpassOn = highpassHz > highpassOffAtOrBelow;
    const bool lowpassOn = lowpassHz < lowpassOffAtOrAbove;
    if (!highpassOn && !lowpassOn)
        return;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto& highpass = highpassFilters[channel];
        auto& lowpass = lowpassFilters[channel];
        if (highpassOn)
            highpass.setCutoffFrequency(filterCutoffBelowNyquist(highpassHz));
        if (lowpassOn)
            lowpass.setCutoffFrequency(filterCutoffBelowNyquist(lowpassHz));

        float* samples = block.getChannelPointer(channel);
        for (size_t n = 0; n < block.getNumSamples(); ++n)
        {
            float x = samples[n];
            if (highpassOn)
                x = highpass.processSample(x);
            if (lowpassOn)
                x = lowpass.processSample(x);
            samples[n] = x;
        }
    }
}

void QuarvelAudioProcessor::mixWithDry(juce::dsp::AudioBlock<float>& block)
{
    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();
    auto dry = juce::dsp::AudioBlock<float>(dryBuffer)
                   .getSubsetChannelBlock(0, numChannels)
                   .getSubBlock(0, numSamples);

    // The dry signal takes the same round trip through the rate conversions, so it arrives with
    // the wet path's delay and band limit and the two sum without comb filtering.
    dryAligner.process(dry, nullptr);

    for (size_t n = 0; n < numSamples; ++n)
    {
        const float wetShare = mixRamp.getNextValue();
        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            float& wet = block.getChannelPointer(channel)[n];
            wet = wetShare * wet + (1.0f - wetShare) * dry.getChannelPointer(channel)[n];
        }
    }
}

void QuarvelAudioProcessor::measureMeter(const juce::dsp::AudioBlock<float>& block)
{
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const float* samples = block.getChannelPointer(channel);
        for (size_t n = 0; n < block.getNumSamples(); ++n)
            meterSumOfSquares += static_cast<double>(samples[n]) * samples[n];
    }
    meterSamples += static_cast<int>(block.getNumChannels() * block.getNumSamples());
}

// Once per step: the RMS of the step's output, smoothed.
void QuarvelAudioProcessor::updateMeter()
{
    if (meterSamples == 0)
        return;
    const auto rms = static_cast<float>(std::sqrt(meterSumOfSquares / meterSamples));
    meterLevel.store(0.7f * rms + 0.3f * meterLevel.load());
    meterSumOfSquares = 0.0;
    meterSamples = 0;
}

void QuarvelAudioProcessor::AutoGainProcessor::prepare(double sampleRate, float drive)
{
    inputLevel = 0.001f;
    outputLevel = 0.001f;
    inputEnergy = {};
    outputEnergy = {};
    gainRamp.reset(sampleRate, 0.05);
    gainRamp.setCurrentAndTargetValue(fallbackGain(drive));
    for (auto* weighting : {&inputWeighting, &outputWeighting})
    {
        weighting->setType(vor38::TptSvf::Type::highpass);
        weighting->setCutoffFrequency(30.0f);
        weighting->setResonance(0.7071f);
        weighting->prepare(sampleRate);
    }
}

void QuarvelAudioProcessor::AutoGainProcessor::StepEnergy::add(vor38::TptSvf& weighting, const float* samples,
                                                               int count)
{
    for (int n = 0; n < count; ++n)
    {
        const double y = weighting.processSample(samples[n]);
        sumOfSquares += y * y;
    }
    numSamples += count;
}

float QuarvelAudioProcessor::AutoGainProcessor::heldMagnitude() const noexcept
{
    return std::max(inputWeighting.heldMagnitude(), outputWeighting.heldMagnitude());
}

void QuarvelAudioProcessor::AutoGainProcessor::clearWeighting() noexcept
{
    inputWeighting.reset();
    outputWeighting.reset();
}

void QuarvelAudioProcessor::AutoGainProcessor::measureSilence(int numSamples) noexcept
{
    // Cleared weighting filters turn silence into silence, which adds nothing to the sums.
    inputEnergy.numSamples += numSamples;
    outputEnergy.numSamples += numSamples;
}

float QuarvelAudioProcessor::AutoGainProcessor::StepEnergy::takeRms()
{
    const auto rms = static_cast<float>(std::sqrt(sumOfSquares / numSamples));
    sumOfSquares = 0.0;
    numSamples = 0;
    return rms;
}

void QuarvelAudioProcessor::AutoGainProcessor::measureInput(const float* samples, int numSamples)
{
    inputEnergy.add(inputWeighting, samples, numSamples);
}

void QuarvelAudioProcessor::AutoGainProcessor::measureOutputAndApply(float* samples, int numSamples)
{
    outputEnergy.add(outputWeighting, samples, numSamples);
    for (int n = 0; n < numSamples; ++n)
        samples[n] *= gainRamp.getNextValue();
}

void QuarvelAudioProcessor::AutoGainProcessor::finishStep(float drive)
{
    if (inputEnergy.numSamples == 0 || outputEnergy.numSamples == 0)
        return;
    // One-pole followers updated once per step: about ten steps (0.1 s) to settle.
    inputLevel += 0.1f * (inputEnergy.takeRms() - inputLevel);
    outputLevel += 0.1f * (outputEnergy.takeRms() - outputLevel);

    const bool nearSilence = outputLevel <= silenceLevel || inputLevel <= silenceLevel;
    gainRamp.setTargetValue(nearSilence ? fallbackGain(drive)
                                        : std::clamp(inputLevel / outputLevel, minimumGain, maximumGain));
}

double QuarvelAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool QuarvelAudioProcessor::acceptsMidi() const
{
    return false;
}

bool QuarvelAudioProcessor::producesMidi() const
{
    return false;
}

bool QuarvelAudioProcessor::isMidiEffect() const
{
    return false;
}

bool QuarvelAudioProcessor::hasEditor() const
{
    return true;
}

int QuarvelAudioProcessor::getNumPrograms()
{
    return 1;
}

int QuarvelAudioProcessor::getCurrentProgram()
{
    return 0;
}

void QuarvelAudioProcessor::setCurrentProgram(int index)
{
    if (juce::isPositiveAndBelow(index, getNumPrograms()))
        hostValueSync.programChanged();
}

const juce::String QuarvelAudioProcessor::getProgramName(int)
{
    return {};
}

void QuarvelAudioProcessor::changeProgramName(int, const juce::String&) {}

void QuarvelAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    if (const auto xml = state.createXml())
    {
        destData.reset();
        copyXmlToBinary(*xml, destData);
    }
}

namespace
{
// JUCE 7.0.5's XML reader has two faults that a damaged blob (a host's or a preset file's) reaches:
// it reads past the end of text that stops inside a UTF-8 sequence, and it never returns from an
// element whose content holds a processing instruction ("<?...?>") followed by text. A blob we write
// has neither (its one processing instruction is the declaration at the start), so such blobs are
// refused before they are parsed.
bool isSafeToParse(const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true; // too short to hold text; the reader refuses it by itself

    const auto* bytes = static_cast<const char*>(data);
    const auto storedLength = static_cast<juce::int64>(juce::ByteOrder::littleEndianInt(bytes + 4));
    const auto length = static_cast<int>(juce::jmin(storedLength, static_cast<juce::int64>(sizeInBytes - 8)));
    if (!juce::CharPointer_UTF8::isValidString(bytes + 8, length))
        return false;

    auto text = std::string_view(bytes + 8, static_cast<size_t>(length));
    text = text.substr(0, text.find('\0'));
    const auto declarationEnd = text.starts_with("<?") ? text.find("?>") : 0;
    return declarationEnd != std::string_view::npos &&
           text.find("<?", declarationEnd) == std::string_view::npos;
}
} // namespace

void QuarvelAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (!isSafeToParse(data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml != nullptr && xml->hasTagName(apvts.state.getType()))
    {
        const HostValueSync::ScopedRestore restore(hostValueSync);
        apvts.replaceState(juce::ValueTree::fromXml(*xml));
    }
}

void QuarvelAudioProcessor::setPlayHead(juce::AudioPlayHead* newPlayHead)
{
    AudioProcessor::setPlayHead(newPlayHead);
    // Every JUCE wrapper hands over its play head once it is attached; the LV2 wrapper does so right
    // after it starts listening to the processor, the first moment an LV2 host can be told anything.
    if (newPlayHead != nullptr)
        hostValueSync.wrapperAttached();
}

bool QuarvelAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarvelAudioProcessor();
}
