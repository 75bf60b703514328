/*
 * Renders a score: each note becomes timed pluck, glide and damp actions, sorted by sample. For
 * each output sample, the due actions run, the six strings are summed and the sum goes through the
 * body; the finished buffer is then scaled to peakLevel. sounding keeps the last note plucked on
 * each string, so a stale damp is ignored. The seeded noise varies each pluck.
 */
#include "GuitarPlayer.h"

#include <algorithm>
#include <cmath>

GuitarPlayer::GuitarPlayer(double rate, std::uint32_t seed)
    : sampleRate(rate), noise(seed), strings(6, PluckedString(rate)), body(rate)
{
}

std::vector<GuitarPlayer::Action> GuitarPlayer::schedule(const std::vector<NoteEvent>& score) const
{
    // Times are rounded to the nearest sample, so 1.25 s at 48 kHz gives sample 60000.
    auto toSample = [this](double seconds) { return std::llround(seconds * sampleRate); };
    std::vector<Action> actions;
    for (const auto& note : score)
    {
        // Actions point into the score's elements, which must stay alive and unmoved while the
        // actions are performed.
        actions.push_back({toSample(note.start), Action::Kind::pluck, &note});
        if (note.glide)
            actions.push_back({toSample(note.start + note.glide->after), Action::Kind::glide, &note});
        actions.push_back({toSample(note.start + note.duration), Action::Kind::damp, &note});
    }
    // A damp and the next pluck of the same string at the same sample: damp first.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const Action& a, const Action& b)
                     {
                         // Because stable_sort is used, ties other than a damp against a non-damp
                         // keep their score order.
                         return a.sample != b.sample
                                    ? a.sample < b.sample
                                    : a.kind == Action::Kind::damp && b.kind != Action::Kind::damp;
                     });
    return actions;
}

void GuitarPlayer::perform(const Action& action)
{
    const auto& note = *action.note;
    auto& string = strings[static_cast<size_t>(note.string)];
    switch (action.kind)
    {
    case Action::Kind::pluck:
    {
        PluckStyle style;
        // Small differences from note to note, as a player's hand makes them.
        style.velocity = std::clamp(note.velocity * noise.between(0.92f, 1.04f), 0.05f, 1.0f);
        style.pickPosition = noise.between(0.16f, 0.24f);
        style.palmMuted = note.palmMuted;
        // String 0 sustains 3.0 + 0.6 * 5 = 6 s, while string 5 sustains 3 s.
        style.sustainSeconds = 3.0 + 0.6 * (5 - note.string); // thicker strings ring longer
        string.pluck(GuitarScore::frequencyOf(note.string, note.fret), style, noise);
        sounding[static_cast<size_t>(note.string)] = &note;
        break;
    }
    case Action::Kind::glide:
        string.glide(note.glide->semitones, note.glide->seconds, note.glide->fretByFret);
        break;
    case Action::Kind::damp:
        // Only if the string still plays this note and has not been picked again since.
        if (sounding[static_cast<size_t>(note.string)] == &note)
            string.damp();
        break;
    }
}

std::vector<float> GuitarPlayer::play(const std::vector<NoteEvent>& score, double lengthSeconds,
                                      float peakLevel)
{
    const auto actions = schedule(score);
    const auto length = static_cast<size_t>(std::llround(lengthSeconds * sampleRate));
    std::vector<float> output(length);

    auto next = actions.begin();
    for (size_t n = 0; n < length; ++n)
    {
        // Every action due at or before n runs before this sample is computed. Actions at negative
        // samples run at n = 0, and any action past the end never runs.
        for (; next != actions.end() && next->sample <= static_cast<long long>(n); ++next)
            perform(*next);
        float sum = 0.0f;
        for (auto& string : strings)
            sum += string.process();
        output[n] = body.process(sum);
    }

    float peak = 0.0f;
    for (float x : output)
        peak = std::max(peak, std::abs(x));
    // A silent buffer leaves peak at 0, and skipping the scaling avoids a division by zero.
    if (peak > 0.0f)
        for (auto& x : output)
            x *= peakLevel / peak;
    return output;
}
