#pragma once

#include <string>
#include <vector>

// Writes mono 24-bit PCM WAV files (RIFF, little-endian), the usual format of a recorded guitar DI.
class WavFileWriter
{
public:
    // Samples are clipped to [-1, 1] and rounded. Returns false when the file cannot be written.
    static bool writeMono24(const std::string& path, const std::vector<float>& samples, int sampleRate);
};
