// lstm-bench: runs one drive model over N samples and prints a checksum of the output, so the
// inference cost can be counted with callgrind and the SIMD paths compared on one machine.
//
//   lstm-bench MODEL.json N [--stereo] [--path avx512|avx2|baseline|neon|plain|auto]
//
// Instructions per channel-sample: run twice with different N under callgrind and divide the
// difference of the totals by the difference of N (times 2 with --stereo).

#include "core/ScopedFlushDenormals.h"
#include "drive/RT_LSTM.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr int blockSize = 512;
constexpr float conditioning = 0.5f;

int usage()
{
    std::fputs("usage: lstm-bench MODEL.json N [--stereo] [--path avx512|avx2|baseline|neon|plain|auto]\n",
               stderr);
    return 2;
}

// A guitar-like test signal: two detuned partials and a little noise from a fixed-seed generator.
float testSignal(long n, unsigned& noiseState)
{
    noiseState = noiseState * 1664525u + 1013904223u;
    const float noise = static_cast<float>(noiseState >> 8) / 16777216.0f - 0.5f;
    const double t = static_cast<double>(n) / 48000.0;
    return static_cast<float>(0.4 * std::sin(2.0 * 3.14159265358979 * 110.0 * t) +
                              0.2 * std::sin(2.0 * 3.14159265358979 * 331.0 * t)) +
           0.01f * noise;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();

    const std::string modelPath = argv[1];
    long numSamples = 0;
    const std::string_view countText = argv[2];
    if (std::from_chars(countText.data(), countText.data() + countText.size(), numSamples).ec !=
            std::errc{} ||
        numSamples < 0)
        return usage();

    bool stereo = false;
    vor38::SimdPath path = vor38::defaultSimdPath();
    for (int i = 3; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--stereo")
            stereo = true;
        else if (arg == "--path" && i + 1 < argc)
        {
            const auto parsed = vor38::parseSimdPath(argv[++i]);
            if (!parsed)
                return usage();
            if (!vor38::simdPathAvailable(*parsed))
            {
                std::fprintf(stderr, "lstm-bench: this CPU has no %s kernels\n", argv[i]);
                return 1;
            }
            path = *parsed;
        }
        else
            return usage();
    }

    std::ifstream file(modelPath, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "lstm-bench: cannot read %s\n", modelPath.c_str());
        return 1;
    }
    const std::vector<char> json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    auto left = std::make_unique<RT_LSTM>();
    auto right = std::make_unique<RT_LSTM>();
    for (auto* model : {left.get(), right.get()})
    {
        model->load_json(json.data(), json.size());
        model->setSimdPath(path);
    }
    const bool conditioned = left->getInputSize() >= 2;

    const vor38::ScopedFlushDenormals flushDenormals;
    // The channels differ in their noise, so that --stereo runs the stereo kernels rather than one
    // channel for both.
    std::vector<float> l(blockSize), r(blockSize);
    unsigned noiseLeft = 1, noiseRight = 2;
    double checksum = 0.0;
    for (long start = 0; start < numSamples; start += blockSize)
    {
        const int n = static_cast<int>(std::min<long>(blockSize, numSamples - start));
        for (int k = 0; k < n; ++k)
        {
            l[static_cast<std::size_t>(k)] = testSignal(start + k, noiseLeft);
            r[static_cast<std::size_t>(k)] = testSignal(start + k, noiseRight);
        }

        if (stereo && conditioned)
            RT_LSTM::processStereoConditioned(*left, *right, l.data(), r.data(), n, conditioning);
        else if (stereo)
            RT_LSTM::processStereo(*left, *right, l.data(), r.data(), n);
        else if (conditioned)
            left->processConditioned(l.data(), n, conditioning);
        else
            left->process(l.data(), n);

        for (int k = 0; k < n; ++k)
            checksum += l[static_cast<std::size_t>(k)] + (stereo ? r[static_cast<std::size_t>(k)] : 0.0f);
    }

    std::printf("path %s, %s, %ld samples, checksum %.9g\n", vor38::simdPathName(left->getSimdPath()),
                stereo ? "stereo" : "mono", numSamples, checksum);
    return 0;
}
