#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Keeps what a host shows equal to what the plug-in holds. A host learns a value through the format
// wrapper's own path, a parameter notification: the VST3 wrapper turns it into an edit on the message
// thread (and during a host's own restore reads every value afterwards instead); the LV2 wrapper sends
// a patch:Set for every notified parameter at the end of its next run.
//
// - LV2 instantiation: an LV2 host learns the plug-in's values only from patch:Set messages (until
//   then it shows each parameter's lv2:default, or 0), so every value is told once the wrapper
//   listens.
// - State restore (host project, preset, A/B) and program change: every parameter is told exactly
//   once. The parameter container notifies only the values that changed, and an on/off parameter
//   keeps whatever raw value a host wrote (0.3 reads as off) while a host may show another raw value,
//   so the others are told here, on/off parameters first set to their legal 0 or 1.
class HostValueSync
{
public:
    explicit HostValueSync(juce::AudioProcessor& processor);

    // Brackets the replacement of the whole state.
    class ScopedRestore
    {
    public:
        explicit ScopedRestore(HostValueSync& owner);
        ~ScopedRestore();

    private:
        HostValueSync& sync;
        JUCE_DECLARE_NON_COPYABLE(ScopedRestore)
    };

    void programChanged();

    // A format wrapper has attached itself to the processor and listens to it.
    void wrapperAttached();

private:
    const juce::AudioProcessor& processor;
    const juce::Array<juce::AudioProcessorParameter*>& parameters;
    std::vector<float> valuesBeforeRestore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HostValueSync)
};
