/*
 * Writes float samples as a mono 24-bit PCM WAV: a 44-byte RIFF header, then three little-endian
 * bytes per sample; put emits the low bytes of a value, lowest first.
 */
#include "WavFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace
{
void put(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}
} // namespace

bool WavFileWriter::writeMono24(const std::string& path, const std::vector<float>& samples, int sampleRate)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;

    constexpr std::uint32_t bytesPerSample = 3;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: "WAVE" (4) plus the format chunk (24)
    // plus the data chunk header (8) gives 36, plus the samples.
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);                    // format chunk size
    put(out, 1, 2);                     // PCM
    put(out, 1, 2);                     // channels
    put(out, rate, 4);                  // sample rate
    put(out, rate * bytesPerSample, 4); // bytes per second
    put(out, bytesPerSample, 2);        // block align
    put(out, 24, 2);                    // bits per sample
    out.write("data", 4);
    put(out, dataBytes, 4);

    constexpr double fullScale = 8388607.0;
    for (float x : samples)
    {
        // 0.5 scales to 4194303.5 and rounds to 4194304; negative values keep their two's
        // complement low three bytes through the unsigned cast.
        const auto value =
            static_cast<std::int32_t>(std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * fullScale));
        put(out, static_cast<std::uint32_t>(value), 3);
    }
    out.flush();
    return static_cast<bool>(out);
}
