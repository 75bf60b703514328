/*
 * Defines twelve parameters, caches typed pointers to them, answers the host's fixed questions,
 * and saves and loads state as XML in binary form. The constructor's order matters: apvts is built
 * from createParameterLayout in the initialiser list, then lookUpParameterHandles fills the public
 * pointers, and then the fresh default state is captured into stateA. processBlock zeroes output
 * channels that have no matching input and returns early when bypassed. Saved state round-trips
 * through getStateInformation and setStateInformation, and the latter rejects XML whose root tag
 * differs from the tree's type.
 */
#include "PluginProcessor.h"

#include "ParameterIds.h"
#include "PluginEditor.h"

namespace
{
// Wraps an id with a version hint of 0 in a JUCE ParameterID.
juce::ParameterID idFor(const char* id)
{
    return juce::ParameterID{id, 0};
}

// Looks up a parameter by id and casts it to the requested type. A missing id or a wrong type
// gives nullptr, which the jassert catches only in debug builds.
template <typename Handle>
Handle* handleFor(juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* handle = dynamic_cast<Handle*>(state.getParameter(id));
    jassert(handle != nullptr);
    return handle;
}
} // namespace

// Stereo in and out by default; the value tree has no undo manager.
QuarvelAudioProcessor::QuarvelAudioProcessor()
    : AudioProcessor(BusesProperties()
                         .withInput("Input", juce::AudioChannelSet::stereo(), true)
                         .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      apvts(*this, nullptr, "Parameters", createParameterLayout())
{
    // Must run after apvts is constructed, because the handles point at parameters created along
    // with it.
    lookUpParameterHandles();
    // The defaults just created become snapshot A before any host state is loaded; B stays empty.
    getStateInformation(stateA);
    hasA = true;
}

QuarvelAudioProcessor::~QuarvelAudioProcessor() = default;

// Ranges are (start, end, step, skew). A skew below 1 gives more of the control's travel to the
// low end, so highpass with 0.3 favours values near 20 and lowpass with 0.5 favours values near
// 8000.
juce::AudioProcessorValueTreeState::ParameterLayout QuarvelAudioProcessor::createParameterLayout()
{
    using Range = juce::NormalisableRange<float>;
    namespace ids = ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<juce::AudioParameterFloat>(idFor(ids::drive), "Drive", Range{0.0f, 1.0f, 0.001f}, 0.1f),
               std::make_unique<juce::AudioParameterFloat>(idFor(ids::tone), "Tone", Range{-10.0f, 10.0f, 0.01f}, 0.0f),
               std::make_unique<juce::AudioParameterBool>(idFor(ids::overdriveSwitch), "Overdrive Switch", false),
               std::make_unique<juce::AudioParameterBool>(idFor(ids::zenerSwitch), "Zener Switch", false),
               std::make_unique<juce::AudioParameterInt>(idFor(ids::driveModel), "Drive Model", 0, 3, 0),
               std::make_unique<juce::AudioParameterBool>(idFor(ids::autoGain), "Auto Gain", true),
               std::make_unique<juce::AudioParameterBool>(idFor(ids::bypass), "Bypass", false),
               std::make_unique<juce::AudioParameterFloat>(idFor(ids::inputTrim), "Input Trim",
                                                           Range{-10.0f, 10.0f, 0.1f}, 0.0f),
               std::make_unique<juce::AudioParameterFloat>(idFor(ids::outputTrim), "Output Trim",
                                                           Range{-10.0f, 10.0f, 0.1f}, 0.0f),
               std::make_unique<juce::AudioParameterFloat>(idFor(ids::mix), "Mix", Range{0.0f, 100.0f, 0.1f}, 100.0f),
               std::make_unique<juce::AudioParameterFloat>(idFor(ids::highpassFreq), "Highpass",
                                                           Range{20.0f, 500.0f, 1.0f, 0.3f}, 20.0f),
               std::make_unique<juce::AudioParameterFloat>(idFor(ids::lowpassFreq), "Lowpass",
                                                           Range{8000.0f, 20000.0f, 1.0f, 0.5f}, 20000.0f));
    return layout;
}

void QuarvelAudioProcessor::lookUpParameterHandles()
{
    namespace ids = ParameterIds;
    // Each handle type must match the class used in createParameterLayout, or handleFor returns
    // nullptr.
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

// The overdrive switch sets the low bit and the zener switch the high bit, so the four
// combinations fill 0..3 with no gaps, the same span as the Drive Model parameter.
int QuarvelAudioProcessor::modelIndexForSwitches(bool overdriveOn, bool zenerOn) noexcept
{
    // overdrive: 0, clean: 1, overdrive + zener: 2, clean + zener: 3
    return (overdriveOn ? 0 : 1) + (zenerOn ? 2 : 0);
}

const juce::String QuarvelAudioProcessor::getName() const
{
    return "VOR38";
}

// The sample rate and block size are not used.
void QuarvelAudioProcessor::prepareToPlay(double, int) {}

void QuarvelAudioProcessor::releaseResources() {}

void QuarvelAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Denormals are flushed to zero until this call returns.
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    // isBusesLayoutSupported requires the input set to equal the output set, so the counts
    // normally match and this loop clears nothing.
    for (auto channel = numInputs; channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());

    // Reads the flag through the cached handle, without going through apvts.
    if (bypassParam->get())
        return;
}

double QuarvelAudioProcessor::getTailLengthSeconds() const
{
    // No tail is reported.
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

juce::AudioProcessorEditor* QuarvelAudioProcessor::createEditor()
{
    // The host takes ownership of the returned editor.
    return new QuarvelAudioProcessorEditor(*this);
}

bool QuarvelAudioProcessor::hasEditor() const
{
    return true;
}

// There is one fixed program with an empty name; changing or renaming programs does nothing.
int QuarvelAudioProcessor::getNumPrograms()
{
    return 1;
}

int QuarvelAudioProcessor::getCurrentProgram()
{
    return 0;
}

void QuarvelAudioProcessor::setCurrentProgram(int) {}

const juce::String QuarvelAudioProcessor::getProgramName(int)
{
    return {};
}

void QuarvelAudioProcessor::changeProgramName(int, const juce::String&) {}

void QuarvelAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // copyState returns a copy of the tree, so the XML is built from that copy rather than from
    // the live state.
    const auto state = apvts.copyState();
    // If XML creation fails, destData is left as it was; otherwise it is cleared before the binary
    // form is written.
    if (const auto xml = state.createXml())
    {
        destData.reset();
        copyXmlToBinary(*xml, destData);
    }
}

void QuarvelAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // getXmlFromBinary returns null for data it cannot parse. Both that case and a root tag other
    // than the tree's type leave the current state unchanged.
    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml != nullptr && xml->hasTagName(apvts.state.getType()))
        apvts.replaceState(juce::ValueTree::fromXml(*xml));
}

bool QuarvelAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Only mono or stereo outputs are allowed, and the input must equal the output, so mono in
    // with stereo out is refused.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

// Entry point that the JUCE plug-in wrapper calls to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarvelAudioProcessor();
}
