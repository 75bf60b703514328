#pragma once

#include "GuitarBody.h"
#include "GuitarScore.h"
#include "NoiseGenerator.h"
#include "PluckedString.h"

#include <array>
#include <cstdint>
#include <vector>

// Plays a score on six strings: each note picks its string (cutting off what that string was
// playing, as on a real guitar), bends or slides it, and damps it when the note ends.
class GuitarPlayer
{
public:
    GuitarPlayer(double sampleRate, std::uint32_t seed);

    // Mono samples, lengthSeconds long, scaled so that the highest peak is peakLevel.
    std::vector<float> play(const std::vector<NoteEvent>& score, double lengthSeconds, float peakLevel);

private:
    struct Action
    {
        enum class Kind
        {
            pluck,
            glide,
            damp
        };
        long long sample;
        Kind kind;
        const NoteEvent* note;
    };

    std::vector<Action> schedule(const std::vector<NoteEvent>& score) const;
    void perform(const Action& action);

    double sampleRate;
    NoiseGenerator noise;
    std::vector<PluckedString> strings;
    std::array<const NoteEvent*, 6> sounding{}; // the note each string plays
    GuitarBody body;
};
