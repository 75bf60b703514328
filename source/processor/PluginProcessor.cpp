#include "processor/PluginProcessor.h"

#include "processor/ParameterIds.h"

#include <VOR38Models.h>

#include <cmath>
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

void QuarvelAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Some hosts announce no block size; prepare for a common one and split anything longer.
    constexpr int fallbackBlockSize = 512;
    const int samplesPerBlock =
        maximumExpectedSamplesPerBlock > 0 ? maximumExpectedSamplesPerBlock : fallbackBlockSize;
    const int numChannels = std::max(1, getTotalNumInputChannels());
    currentSampleRate = sampleRate;
    preparedBlockSize = samplesPerBlock;

    driveEngine.setDrive(driveParam->get());
    driveEngine.prepare(sampleRate, samplesPerBlock);

    // Settle the models and the DC blockers on silence, then start on the last fade-in steps.
    constexpr int warmupSamples = 5000;
    warmupBuffer.setSize(2, samplesPerBlock);
    for (int done = 0; done < warmupSamples; done += samplesPerBlock)
    {
        warmupBuffer.clear();
        driveEngine.processBlock(warmupBuffer.getArrayOfWritePointers(), 2, samplesPerBlock);
    }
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

    oversamplingActive = sampleRate <= 48000.0 ? 1 : 0;
    auto makeOversampler = [&]
    {
        auto o = std::make_unique<juce::dsp::Oversampling<float>>(
            static_cast<size_t>(numChannels), static_cast<size_t>(oversamplingActive),
            juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, false);
        o->initProcessing(static_cast<size_t>(samplesPerBlock));
        return o;
    };
    oversampler = makeOversampler();
    dryAligner = makeOversampler();

    dryBuffer.setSize(numChannels, samplesPerBlock);
    dryBuffer.clear();

    reportedLatency = oversamplingActive == 1 ? static_cast<int>(oversampler->getLatencyInSamples()) : 0;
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
    if (numSamples == 0 || numChannels == 0 || oversampler == nullptr)
        return;

    // Hosts may send more than they announced; the oversamplers and the dry buffer were sized for
    // the announced length, so longer blocks run through the chain in pieces of that length.
    juce::dsp::AudioBlock<float> whole(buffer.getArrayOfWritePointers(), static_cast<size_t>(numChannels),
                                       static_cast<size_t>(numSamples));
    for (int start = 0; start < numSamples; start += preparedBlockSize)
        processChunk(whole.getSubBlock(static_cast<size_t>(start),
                                       static_cast<size_t>(std::min(preparedBlockSize, numSamples - start))));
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
    // does not jump.
    const bool mixing = mix < 1.0f || mixRamp.isSmoothing();
    if (mixing)
        for (int channel = 0; channel < numChannels; ++channel)
            dryBuffer.copyFrom(channel, 0, block.getChannelPointer(static_cast<size_t>(channel)), numSamples);

    const bool autoGainOn = autoGainParam->get();
    if (autoGainOn)
        for (int channel = 0; channel < numChannels; ++channel)
            autoGains[static_cast<size_t>(channel)].measureInput(
                block.getChannelPointer(static_cast<size_t>(channel)), numSamples);

    float* channels[2] = {block.getChannelPointer(0), numChannels > 1 ? block.getChannelPointer(1) : nullptr};
    if (oversamplingActive == 0)
    {
        driveEngine.processBlock(channels, numChannels, numSamples);
    }
    else
    {
        auto upsampled = oversampler->processSamplesUp(block);
        float* upChannels[2] = {upsampled.getChannelPointer(0),
                                numChannels > 1 ? upsampled.getChannelPointer(1) : nullptr};
        driveEngine.processBlock(upChannels, numChannels, static_cast<int>(upsampled.getNumSamples()));
        oversampler->processSamplesDown(block);
    }

    if (autoGainOn)
        for (int channel = 0; channel < numChannels; ++channel)
            autoGains[static_cast<size_t>(channel)].measureOutputAndApply(
                block.getChannelPointer(static_cast<size_t>(channel)), numSamples,
                std::clamp(driveParam->get(), 0.0f, 1.0f));

    tiltEq.process(channels, numChannels, numSamples);
    runFilters(block);
    if (mixing)
        mixWithDry(block);
    applyGainRamp(outputTrimRamp, block);
    updateMeter(block);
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

    // The dry signal takes the same round trip through a second oversampler, so it arrives with
    // the wet path's delay and band limit and the two sum without comb filtering.
    if (oversamplingActive == 1)
    {
        dryAligner->processSamplesUp(dry);
        dryAligner->processSamplesDown(dry);
    }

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

void QuarvelAudioProcessor::updateMeter(const juce::dsp::AudioBlock<float>& block)
{
    double sumOfSquares = 0.0;
    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const float* samples = block.getChannelPointer(channel);
        for (size_t n = 0; n < block.getNumSamples(); ++n)
            sumOfSquares += static_cast<double>(samples[n]) * samples[n];
    }
    const auto count = static_cast<double>(block.getNumChannels() * block.getNumSamples());
    const auto rms = static_cast<float>(std::sqrt(sumOfSquares / count));
    meterLevel.store(0.7f * rms + 0.3f * meterLevel.load());
}

void QuarvelAudioProcessor::AutoGainProcessor::prepare(double sampleRate, float drive)
{
    inputLevel = 0.001f;
    outputLevel = 0.001f;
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

float QuarvelAudioProcessor::AutoGainProcessor::weightedRms(vor38::TptSvf& weighting, const float* samples,
                                                            int numSamples)
{
    double sumOfSquares = 0.0;
    for (int n = 0; n < numSamples; ++n)
    {
        const double y = weighting.processSample(samples[n]);
        sumOfSquares += y * y;
    }
    return static_cast<float>(std::sqrt(sumOfSquares / numSamples));
}

void QuarvelAudioProcessor::AutoGainProcessor::measureInput(const float* samples, int numSamples)
{
    if (numSamples <= 0)
        return;
    // One-pole follower updated once per block: about ten blocks to settle.
    inputLevel += 0.1f * (weightedRms(inputWeighting, samples, numSamples) - inputLevel);
}

void QuarvelAudioProcessor::AutoGainProcessor::measureOutputAndApply(float* samples, int numSamples,
                                                                     float drive)
{
    if (numSamples <= 0)
        return;
    outputLevel += 0.1f * (weightedRms(outputWeighting, samples, numSamples) - outputLevel);

    const bool nearSilence = outputLevel <= silenceLevel || inputLevel <= silenceLevel;
    gainRamp.setTargetValue(nearSilence ? fallbackGain(drive)
                                        : std::clamp(inputLevel / outputLevel, minimumGain, maximumGain));
    for (int n = 0; n < numSamples; ++n)
        samples[n] *= gainRamp.getNextValue();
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
    return declarationEnd != std::string_view::npos && text.find("<?", declarationEnd) == std::string_view::npos;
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
