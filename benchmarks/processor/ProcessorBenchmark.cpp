// The whole processBlock at default settings, stereo, 512-sample blocks, and its main stages alone,
// on every SIMD path this CPU has (the others report an error and are skipped). Figures are per block; items
// per second are sample frames per second, so "x real time" is items_per_second / sample rate.
#include "processor/HalfBandOversampler.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
constexpr int kBlock = 512;

vor38::SimdPath pathOf(const benchmark::State& state)
{
    return static_cast<vor38::SimdPath>(state.range(1));
}

// False (and the case marked skipped) when this CPU lacks the case's kernels.
bool pathAvailable(benchmark::State& state)
{
    if (vor38::simdPathAvailable(pathOf(state)))
        return true;
    state.SkipWithError("this CPU lacks the path");
    return false;
}

// Two partials; the right channel's lower partial is a radian ahead, so the channels differ (a
// stereo source) unless `monoSource` puts the same signal on both.
void fillGuitarLike(juce::AudioBuffer<float>& buffer, int blockIndex, bool monoSource = false)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            const float t = float(blockIndex * buffer.getNumSamples() + n);
            const float phase = monoSource ? 0.0f : float(c);
            buffer.setSample(c, n, 0.3f * std::sin(0.0287f * t + phase) + 0.1f * std::sin(0.1313f * t));
        }
}

void setLabel(benchmark::State& state, double sampleRate, const std::string& suffix = {})
{
    state.SetLabel(std::string(vor38::simdPathName(pathOf(state))) + " @" + std::to_string(int(sampleRate)) +
                   " Hz" + suffix);
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
}

// A processor on the case's SIMD path, prepared for the rate and block size.
std::unique_ptr<QuarvelAudioProcessor> preparedProcessor(const benchmark::State& state, double sampleRate,
                                                         int blockSize)
{
    auto processor = std::make_unique<QuarvelAudioProcessor>();
    processor->driveEngine.setSimdPath(pathOf(state));
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

// Arguments: sample rate, path (a vor38::SimdPath) and, optionally, 1 for a mono source on both
// channels.
void WholeProcessBlock(benchmark::State& state)
{
    if (!pathAvailable(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    const bool monoSource = state.range(2) == 1;
    const double sampleRate = double(state.range(0));
    auto processor = preparedProcessor(state, sampleRate, kBlock);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    int block = 0;
    for (int i = 0; i < 32; ++i) // past the start-up model switch
    {
        fillGuitarLike(buffer, block++, monoSource);
        processor->processBlock(buffer, midi);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fillGuitarLike(buffer, block++, monoSource);
        state.ResumeTiming();
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    setLabel(state, sampleRate, monoSource ? ", mono source" : "");
}

// The whole processBlock on digital silence, once the chain has gone idle (after a second of it):
// what a silent track costs. Compare with WholeProcessBlock at the same rate and path.
void SilentProcessBlock(benchmark::State& state)
{
    if (!pathAvailable(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    const double sampleRate = double(state.range(0));
    auto processor = preparedProcessor(state, sampleRate, kBlock);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < int(sampleRate) / kBlock; ++i)
    {
        buffer.clear();
        processor->processBlock(buffer, midi);
    }
    if (!processor->isIdle())
        state.SkipWithError("the chain did not go idle");
    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.clear();
        state.ResumeTiming();
        processor->processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    setLabel(state, sampleRate, ", silence");
}

// The whole processBlock at 48 kHz, default settings, fed in host blocks of 1, 32 or 512 samples:
// what the per-block work and the cuts at the chain's 10.7 ms step grid cost at small blocks.
// Figures are per 512 sample frames whatever the block size, so the times compare directly.
void HostBlockSize(benchmark::State& state)
{
    if (!pathAvailable(state))
        return;
    const juce::ScopedJuceInitialiser_GUI juce;
    const int hostBlock = int(state.range(0));
    auto processor = preparedProcessor(state, 48000.0, hostBlock);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    int block = 0;
    const auto processInHostBlocks = [&]
    {
        for (int start = 0; start < kBlock; start += hostBlock)
        {
            juce::AudioBuffer<float> hostBuffer(buffer.getArrayOfWritePointers(), 2, start, hostBlock);
            processor->processBlock(hostBuffer, midi);
        }
    };
    for (int i = 0; i < 32; ++i) // past the start-up model switch
    {
        fillGuitarLike(buffer, block++);
        processInHostBlocks();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fillGuitarLike(buffer, block++);
        state.ResumeTiming();
        processInHostBlocks();
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    setLabel(state, 48000.0, ", host blocks of " + std::to_string(hostBlock));
}

// The network stage alone: the drive engine on a block of the rate it runs at (2x at 48 kHz).
void DriveEngineOnly(benchmark::State& state)
{
    if (!pathAvailable(state))
        return;
    const double sampleRate = double(state.range(0));
    const int factor =
        TrainingRateStage::factorExponentFor(sampleRate, vor38::ModelMetadata::defaultSampleRate) == 1 ? 2
                                                                                                       : 1;
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<QuarvelAudioProcessor>();
    auto& engine = processor->driveEngine;
    engine.setSimdPath(pathOf(state));
    engine.prepare(sampleRate * factor / 2.0, vor38::SampleGrid(sampleRate * factor));
    engine.requestModel(1);
    juce::AudioBuffer<float> buffer(2, kBlock * factor);
    int block = 0;
    for (int i = 0; i < 32; ++i)
    {
        fillGuitarLike(buffer, block++);
        engine.processBlock(buffer.getArrayOfWritePointers(), 2, kBlock * factor);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fillGuitarLike(buffer, block++);
        state.ResumeTiming();
        engine.processBlock(buffer.getArrayOfWritePointers(), 2, kBlock * factor);
    }
    setLabel(state, sampleRate);
}

// The 2x oversampler's round trip alone (the processor runs it once, and once more for the dry
// path when the mix is below 100 %): JUCE's at maximum quality (argument 0) against ours, which
// gives the same samples (argument 1).
void OversamplingRoundTrip(benchmark::State& state)
{
    const bool ours = state.range(0) == 1;
    juce::dsp::Oversampling<float> juceOversampler(
        2, 1, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, false);
    juceOversampler.initProcessing(kBlock);
    HalfBandOversampler oursOversampler;
    oursOversampler.prepare(2, kBlock);
    juce::AudioBuffer<float> buffer(2, kBlock);
    int block = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fillGuitarLike(buffer, block++);
        state.ResumeTiming();
        if (ours)
        {
            oursOversampler.processSamplesUp(buffer.getArrayOfReadPointers(), 2, kBlock);
            oursOversampler.processSamplesDown(buffer.getArrayOfWritePointers(), 2, kBlock);
        }
        else
        {
            juce::dsp::AudioBlock<float> audio(buffer);
            juceOversampler.processSamplesUp(audio);
            juceOversampler.processSamplesDown(audio);
        }
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetLabel(ours ? "ours @48000 Hz" : "JUCE @48000 Hz");
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
}

// Tilt EQ plus both filters switched in, stereo.
void ToneAndFilters(benchmark::State& state)
{
    vor38::TiltEq tilt;
    tilt.prepare(48000.0);
    tilt.setPosition(0.5f);
    std::array<vor38::TptSvf, 4> filters;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        filters[i].setType(i < 2 ? vor38::TptSvf::Type::highpass : vor38::TptSvf::Type::lowpass);
        filters[i].setCutoffFrequency(i < 2 ? 80.0f : 12000.0f);
        filters[i].prepare(48000.0);
    }
    juce::AudioBuffer<float> buffer(2, kBlock);
    int block = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fillGuitarLike(buffer, block++);
        state.ResumeTiming();
        tilt.process(buffer.getArrayOfWritePointers(), 2, kBlock);
        for (int c = 0; c < 2; ++c)
        {
            float* x = buffer.getWritePointer(c);
            for (int n = 0; n < kBlock; ++n)
                x[n] = filters[size_t(2 + c)].processSample(filters[size_t(c)].processSample(x[n]));
        }
    }
    setLabel(state, 48000.0);
}

constexpr vor38::SimdPath x86Paths[] = {vor38::SimdPath::avx512, vor38::SimdPath::avx2,
                                        vor38::SimdPath::baseline};

void ratesAndPaths(benchmark::internal::Benchmark* b)
{
    for (const auto path : x86Paths)
        for (const int rate : {44100, 48000, 96000, 192000})
            b->Args({rate, static_cast<int>(path), 0});
}

void monoSourceAt48k(benchmark::internal::Benchmark* b)
{
    for (const auto path : x86Paths)
        b->Args({48000, static_cast<int>(path), 1});
}
} // namespace

BENCHMARK(WholeProcessBlock)->Apply(ratesAndPaths)->Apply(monoSourceAt48k)->Unit(benchmark::kMicrosecond);
BENCHMARK(SilentProcessBlock)->Apply(ratesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(HostBlockSize)->Args({512, 1})->Args({32, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(DriveEngineOnly)->Apply(ratesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(OversamplingRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ToneAndFilters)->Args({48000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
