// Loads the built VST3 and LV2 bundles through JUCE's hosting classes, as a DAW would, and checks
// parameters, audio at several rates, layouts and block sizes, and the state round trip.
#include <gtest/gtest.h>
// The editor test below needs JUCE's X11 access to ignore the errors of a bare X server.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_audio_processors/juce_audio_processors.h>

#include "HostedBundle.h"

#include <cmath>

namespace
{
using Format = HostedFormat;

const char* const kParameterNames[] = {"Drive",       "Tone",      "Overdrive Switch", "Zener Switch",
                                       "Drive Model", "Auto Gain", "Bypass",           "Input Trim",
                                       "Output Trim", "Mix",       "Highpass",         "Lowpass"};

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName(100) == name)
            return p;
    return nullptr;
}

class RealHost : public ::testing::TestWithParam<Format>
{
};

TEST_P(RealHost, LoadsAndExposesTheTwelveParameters)
{
    auto plugin = loadBundle(GetParam(), 48000.0, 512);
    ASSERT_NE(plugin, nullptr) << formatName(GetParam());
    EXPECT_EQ(plugin->getName(), "VOR38");
    for (const auto* name : kParameterNames)
        EXPECT_NE(findParameter(*plugin, name), nullptr) << name;
}

// LV2 ports are fixed in the bundle's description (stereo), so only VST3 can be switched to mono.
std::vector<int> channelCountsFor(Format format)
{
    return format == Format::vst3 ? std::vector<int>{1, 2} : std::vector<int>{2};
}

TEST_P(RealHost, ProcessesAudioAtEveryRateLayoutAndBlockSize)
{
    for (const double sampleRate : {44100.0, 48000.0, 96000.0})
        for (const int channels : channelCountsFor(GetParam()))
            for (const int blockSize : {1, 7, 64, 512, 4096})
            {
                SCOPED_TRACE(juce::String(sampleRate) + " Hz, " + juce::String(channels) + " ch, block " +
                             juce::String(blockSize));
                auto plugin = loadBundle(GetParam(), sampleRate, blockSize);
                ASSERT_NE(plugin, nullptr);
                const auto set =
                    channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add(set);
                layout.outputBuses.add(set);
                ASSERT_TRUE(plugin->setBusesLayout(layout));
                plugin->prepareToPlay(sampleRate, blockSize);

                juce::AudioBuffer<float> buffer(channels, blockSize);
                juce::MidiBuffer midi;
                const int totalSamples = std::max(blockSize, static_cast<int>(sampleRate / 10));
                double phase = 0.0;
                float peak = 0.0f;
                for (int done = 0; done < totalSamples; done += blockSize)
                {
                    for (int n = 0; n < blockSize;
                         ++n, phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / sampleRate)
                        for (int c = 0; c < channels; ++c)
                            buffer.setSample(c, n, 0.5f * static_cast<float>(std::sin(phase)));
                    plugin->processBlock(buffer, midi);
                    for (int c = 0; c < channels; ++c)
                        for (int n = 0; n < blockSize; ++n)
                        {
                            const auto y = buffer.getSample(c, n);
                            ASSERT_TRUE(std::isfinite(y));
                            peak = std::max(peak, std::abs(y));
                        }
                }
                EXPECT_GT(peak, 0.01f) << "the plug-in produced silence";
                EXPECT_LT(peak, 4.0f);
                plugin->releaseResources();
            }
}

TEST_P(RealHost, StateRoundTripReturnsToTheSavedValues)
{
    auto plugin = loadBundle(GetParam(), 48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    auto runBlock = [&]
    {
        buffer.clear();
        plugin->processBlock(buffer, midi);
    };

    const std::pair<const char*, float> saved[] = {
        {"Drive", 0.7f}, {"Tone", 0.3f}, {"Overdrive Switch", 1.0f}, {"Mix", 0.5f}, {"Lowpass", 0.25f}};
    for (auto [name, value] : saved)
        findParameter(*plugin, name)->setValueNotifyingHost(value);
    runBlock();

    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    ASSERT_GT(state.getSize(), 0u);

    for (auto [name, value] : saved)
        findParameter(*plugin, name)->setValueNotifyingHost(value > 0.5f ? 0.0f : 1.0f);
    runBlock();

    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    runBlock();
    runBlock();

    for (auto [name, value] : saved)
        EXPECT_NEAR(findParameter(*plugin, name)->getValue(), value, 0.002f) << name;

    juce::MemoryBlock restored;
    plugin->getStateInformation(restored);
    EXPECT_EQ(restored, state) << "the plug-in's own state differs from the one it was given";
}

INSTANTIATE_TEST_SUITE_P(Formats, RealHost, ::testing::Values(Format::vst3, Format::lv2),
                         [](const auto& info) { return std::string(formatName(info.param)); });

// Opens the plug-in's window in the host, lets it run its timers with audio flowing, and closes it,
// several times over. Leaks are reported by the sanitizer run of the suite; here a crash, a window
// left behind on the desktop or a window of the wrong shape fails.
TEST(RealHostEditor, Vst3EditorOpensAndClosesRepeatedly)
{
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display (tools/run-tests.sh starts Xvfb)";
#if JUCE_LINUX || JUCE_BSD
    // A bare X server without a window manager lacks atoms (WM_PROTOCOLS, ...) that windows name;
    // hosts ignore the resulting errors, as JUCE's own standalone apps do.
    if (juce::XWindowSystem::getInstance()->getDisplay() != nullptr)
        juce::X11Symbols::getInstance()->xSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
#endif

    auto plugin = loadBundle(Format::vst3, 48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    plugin->prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;

    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);

        for (int block = 0; block < 20; ++block)
        {
            buffer.clear();
            plugin->processBlock(buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }

        EXPECT_GT(editor->getWidth(), 0);
        EXPECT_NEAR(editor->getWidth() / (double)editor->getHeight(), 2300.0 / 2725.0, 0.01);
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windowsBefore);
        EXPECT_EQ(plugin->getActiveEditor(), nullptr);
    }
    plugin->releaseResources();
}
} // namespace
