// The plug-in window's costs on the message thread: opening it and painting its first frame, with
// the pictures already decoded (warm) and decoded again (cold); one 33 ms timer tick with the repaint
// it causes; and the process memory while a window is open. The window is painted off-screen with
// JUCE's software renderer, the renderer its Linux windows use; the copy to the screen is not counted.

#include "editor/PluginEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
using Editor = QuarvelAudioProcessorEditor;

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

juce::File scratchHome()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory)
        .getChildFile("vor38-editor-benchmark-" + juce::String(getpid()));
}

// One processor for the whole run, kept away from the user's settings and presets; main() ends it
// while JUCE is still running.
std::unique_ptr<QuarvelAudioProcessor> sharedProcessor;

QuarvelAudioProcessor& processor()
{
    if (sharedProcessor == nullptr)
    {
        scratchHome().createDirectory();
        setenv("HOME", scratchHome().getFullPathName().toRawUTF8(), 1);
        setenv("XDG_CONFIG_HOME", scratchHome().getChildFile(".config").getFullPathName().toRawUTF8(), 1);
        sharedProcessor = std::make_unique<QuarvelAudioProcessor>();
        sharedProcessor->setRateAndBufferSizeDetails(48000.0, 256);
        sharedProcessor->prepareToPlay(48000.0, 256);
    }
    return *sharedProcessor;
}

// The window size every editor of this process opens at.
void storeSizeRatio(double ratio)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "VOR38";
    options.filenameSuffix = "settings";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings(options);
    settings.setValue("sizeRatio", ratio);
    settings.save();
}

double ratioOf(const benchmark::State& state)
{
    return (double)state.range(0) / 100.0;
}

juce::Image paintWhole(Editor& editor)
{
    juce::Image frame(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g(frame);
    editor.paintEntireComponent(g, true);
    return frame;
}

void openAndPaint(benchmark::State& state, bool decodePictures)
{
    storeSizeRatio(ratioOf(state));
    auto& p = processor();
    if (!decodePictures)
        Editor warmUp(p);

    for (auto _ : state)
    {
        if (decodePictures)
        {
            state.PauseTiming();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        auto editor = std::make_unique<Editor>(p);
        editor->setVisible(true);
        benchmark::DoNotOptimize(paintWhole(*editor));
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_OpenAndFirstPaintWarm(benchmark::State& state)
{
    openAndPaint(state, false);
}
void BM_OpenAndFirstPaintCold(benchmark::State& state)
{
    openAndPaint(state, true);
}

// A tick while audio plays: the level moves, both meters and the level readouts repaint.
void BM_TimerTickWithRepaint(benchmark::State& state)
{
    storeSizeRatio(ratioOf(state));
    auto& p = processor();
    Editor editor(p);
    editor.stopTimer();
    editor.setVisible(true);

    const auto scale = (float)editor.getWidth() / (float)Editor::baseWidth;
    // Meters and the readouts below them: what a tick marks for repainting.
    const auto dirty =
        (juce::Rectangle<float>(2000.0f, 390.0f, 200.0f, 2108.0f) * scale).getSmallestIntegerContainer();
    juce::Image frame(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    int tick = 0;
    for (auto _ : state)
    {
        p.meterLevel = 0.05f + 0.1f * (float)(tick++ % 7) / 7.0f;
        editor.timerCallback();
        juce::Graphics g(frame);
        g.reduceClipRegion(dirty);
        editor.paintEntireComponent(g, true);
    }
}

// Process memory with one window open (pictures decoded) and after it closed and the picture cache
// let them go.
void BM_MemoryWithEditorOpen(benchmark::State& state)
{
    auto& p = processor();
    juce::ImageCache::releaseUnusedImages();
    const auto before = residentMegabytes();
    double open = 0.0;
    for (auto _ : state)
    {
        Editor editor(p);
        editor.setVisible(true);
        paintWhole(editor);
        open = residentMegabytes();
    }
    juce::ImageCache::releaseUnusedImages();
    state.counters["rss_before_MB"] = before;
    state.counters["rss_open_MB"] = open;
    state.counters["rss_after_close_MB"] = residentMegabytes();
}
} // namespace

BENCHMARK(BM_MemoryWithEditorOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndFirstPaintCold)->Arg(25)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndFirstPaintWarm)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerTickWithRepaint)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        sharedProcessor.reset();
    }
    scratchHome().deleteRecursively();
    return 0;
}
