// vor38-demo-phrase OUTPUT.wav: writes the built-in demo, a synthesised guitar phrase, as a mono
// 24-bit 48 kHz WAV file. The same file comes out on every run.
#include "GuitarPlayer.h"
#include "GuitarScore.h"
#include "WavFileWriter.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0)
    {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "Usage: vor38-demo-phrase OUTPUT.wav\n"
                     "Writes the demo guitar phrase (%.1f s, 48 kHz mono, 24-bit, peaks at -6 dBFS).\n",
                     GuitarScore::lengthSeconds);
        return argc == 2 ? 0 : 2;
    }

    constexpr int sampleRate = 48000;
    constexpr std::uint32_t seed = 38;
    constexpr float peakLevel = 0.5f; // -6 dBFS, a healthy DI recording level
    GuitarPlayer player(sampleRate, seed);
    const auto samples = player.play(GuitarScore::demoPhrase(), GuitarScore::lengthSeconds, peakLevel);

    if (!WavFileWriter::writeMono24(argv[1], samples, sampleRate))
    {
        std::fprintf(stderr, "vor38-demo-phrase: cannot write '%s'\n", argv[1]);
        return 1;
    }
    std::printf("wrote %s: %.1f s, %d Hz mono, 24-bit\n", argv[1], GuitarScore::lengthSeconds, sampleRate);
    return 0;
}
