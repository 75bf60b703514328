// Time and memory to decode the editor's pictures from the embedded PNG data, as the first editor of a
// process does, and the cost of later look-ups and of painting one knob frame.
//   build/benchmarks/ui/vor38_picture_benchmark

#include "ui/FilmstripSlider.h"

#include "VOR38Pictures.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <unistd.h>

namespace
{
struct Picture
{
    const char* name;
    const char* data;
    int size;
};

const Picture pictures[] = {
    {"panelBackground", VOR38Pictures::panelBackground_png, VOR38Pictures::panelBackground_pngSize},
    {"logoGlyph", VOR38Pictures::logoGlyph_png, VOR38Pictures::logoGlyph_pngSize},
    {"driveKnobStrip", VOR38Pictures::driveKnobStrip_png, VOR38Pictures::driveKnobStrip_pngSize},
    {"toneKnobStrip", VOR38Pictures::toneKnobStrip_png, VOR38Pictures::toneKnobStrip_pngSize},
    {"modelTypeSwitchStrip", VOR38Pictures::modelTypeSwitchStrip_png,
     VOR38Pictures::modelTypeSwitchStrip_pngSize},
    {"zModeSwitchStrip", VOR38Pictures::zModeSwitchStrip_png, VOR38Pictures::zModeSwitchStrip_pngSize},
    {"powerLampStrip", VOR38Pictures::powerLampStrip_png, VOR38Pictures::powerLampStrip_pngSize},
};

// Resident set size of this process in MiB (Linux).
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double)resident * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

juce::Image decode(const Picture& p)
{
    return juce::ImageFileFormat::loadFrom(p.data, (size_t)p.size);
}

void decodeOnePicture(benchmark::State& state)
{
    const auto& picture = pictures[state.range(0)];
    state.SetLabel(picture.name);
    double grown = 0.0;
    for (auto _ : state)
    {
        const auto before = residentMiB();
        auto image = decode(picture);
        grown = residentMiB() - before;
        benchmark::DoNotOptimize(image);
    }
    state.counters["rss_growth_MiB"] = grown;
    state.counters["png_KiB"] = picture.size / 1024.0;
}
BENCHMARK(decodeOnePicture)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

// All seven pictures held at once, as an open editor holds them.
void decodeAllPictures(benchmark::State& state)
{
    double grown = 0.0, held = 0.0;
    for (auto _ : state)
    {
        const auto before = residentMiB();
        std::vector<juce::Image> images;
        for (const auto& p : pictures)
            images.push_back(decode(p));
        grown = residentMiB() - before;
        held = 0.0;
        for (const auto& image : images)
            held += image.getWidth() * (double)image.getHeight() * 4.0 / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(images);
    }
    state.counters["rss_growth_MiB"] = grown;
    state.counters["argb_pixels_MiB"] = held;
}
BENCHMARK(decodeAllPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// A second editor finds every picture in the image cache.
void cachedLookUp(benchmark::State& state)
{
    for (const auto& p : pictures)
        juce::ImageCache::getFromMemory(p.data, p.size);
    for (auto _ : state)
        for (const auto& p : pictures)
            benchmark::DoNotOptimize(juce::ImageCache::getFromMemory(p.data, p.size));
}
BENCHMARK(cachedLookUp)->Unit(benchmark::kMicrosecond);

// One repaint of the drive knob at its natural size: one frame copied out of the strip.
void paintDriveFrame(benchmark::State& state)
{
    FilmstripSlider knob(decode(pictures[2]), 128);
    knob.setRange(0.0, 1.0);
    juce::Image target(juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    double value = 0.0;
    for (auto _ : state)
    {
        value = value > 0.99 ? 0.0 : value + 0.01;
        knob.setValue(value, juce::dontSendNotification);
        juce::Graphics g(target);
        knob.paint(g);
    }
}
BENCHMARK(paintDriveFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
