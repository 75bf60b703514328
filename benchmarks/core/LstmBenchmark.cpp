// Inference cost of one LSTM-40 + dense step with the skip connection, per channel-sample, on every
// SIMD path this CPU runs, mono and stereo. Items processed = channel-samples, so the reported rate compares
// directly across mono and stereo.
#include "core/ScopedFlushDenormals.h"
#include "drive/RT_LSTM.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifndef VOR38_MODEL_FILE
#error "VOR38_MODEL_FILE must name a model file"
#endif

namespace
{

constexpr int blockSize = 512;

std::vector<char> modelFile()
{
    std::ifstream file(VOR38_MODEL_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::unique_ptr<RT_LSTM> loadedModel(vor38::SimdPath path)
{
    static const auto json = modelFile();
    auto model = std::make_unique<RT_LSTM>();
    model->load_json(json.data(), json.size());
    model->setSimdPath(path);
    return model;
}

std::vector<float> signal(float radiansPerSample = 0.0314f)
{
    std::vector<float> x(blockSize);
    for (int n = 0; n < blockSize; ++n)
        x[static_cast<std::size_t>(n)] = 0.5f * std::sin(radiansPerSample * static_cast<float>(n));
    return x;
}

void lstmMono(benchmark::State& state, vor38::SimdPath path)
{
    const vor38::ScopedFlushDenormals flush;
    auto model = loadedModel(path);
    const auto input = signal();
    auto buffer = input;
    for (auto _ : state)
    {
        buffer = input;
        model->process(buffer.data(), blockSize);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// Different left and right input, so the stereo kernel runs; with `sameInput` a mono source on a
// stereo track, which runs as one channel.
void lstmStereo(benchmark::State& state, vor38::SimdPath path, bool sameInput)
{
    const vor38::ScopedFlushDenormals flush;
    auto left = loadedModel(path);
    auto right = loadedModel(path);
    const auto inputLeft = signal();
    const auto inputRight = sameInput ? inputLeft : signal(0.0271f);
    auto l = inputLeft, r = inputRight;
    for (auto _ : state)
    {
        l = inputLeft;
        r = inputRight;
        RT_LSTM::processStereo(*left, *right, l.data(), r.data(), blockSize);
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * blockSize);
}

} // namespace

int main(int argc, char** argv)
{
    for (const auto path : vor38::availableSimdPaths())
    {
        const std::string name = vor38::simdPathName(path);
        benchmark::RegisterBenchmark(("lstmMono/" + name).c_str(), lstmMono, path);
        benchmark::RegisterBenchmark(("lstmStereo/" + name).c_str(), lstmStereo, path, false);
        benchmark::RegisterBenchmark(("lstmStereo/" + name + "_same_input").c_str(), lstmStereo, path, true);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
