/*
 * Builds the demo phrase as a list of NoteEvents: picked fills in one note, withGlide attaches a
 * bend or slide, strum staggers a chord across the strings, and chug lays palm-muted eighths on
 * the open low string. frequencyOf turns a string and fret into hertz in equal temperament from
 * each open string's MIDI note.
 */
#include "GuitarScore.h"

#include <array>
#include <cmath>

namespace
{
constexpr double eighth = 0.25; // seconds at 120 beats per minute
constexpr int muted = -1;

NoteEvent picked(double start, double duration, int string, int fret, float velocity, bool palmMuted = false)
{
    NoteEvent note;
    note.start = start;
    note.duration = duration;
    note.string = string;
    note.fret = fret;
    note.velocity = velocity;
    note.palmMuted = palmMuted;
    return note;
}

NoteEvent withGlide(NoteEvent note, const PitchGlide& glide)
{
    note.glide = glide;
    return note;
}

// A down-strum from the low string up, each string a little later than the one before.
void strum(std::vector<NoteEvent>& notes, double start, double duration, const std::array<int, 6>& frets,
           float velocity)
{
    // 11 ms between strings; a muted string is skipped without advancing the stagger.
    constexpr double perString = 0.011;
    double at = start;
    for (int string = 0; string < 6; ++string)
    {
        if (frets[static_cast<size_t>(string)] == muted)
            continue;
        // Each later string starts later but is shortened by the same amount, so all end together:
        // E5 at 1.5 s for 1.0 s starts strings at 1.500, 1.511 and 1.522 s, all stopping at 2.5 s.
        notes.push_back(
            picked(at, duration - (at - start), string, frets[static_cast<size_t>(string)], velocity));
        at += perString;
    }
}

// Each chug lasts 0.9 of an eighth (0.225 s), leaving a gap before the next; only the first gets
// accent, the rest 0.75.
void chug(std::vector<NoteEvent>& notes, double start, int count, float accent)
{
    for (int i = 0; i < count; ++i)
        notes.push_back(picked(start + i * eighth, 0.9 * eighth, 0, 0, i == 0 ? accent : 0.75f, true));
}
} // namespace

double GuitarScore::frequencyOf(int string, int fret)
{
    constexpr std::array<int, 6> openStringMidiNotes{40, 45, 50, 55, 59, 64};
    const int note = openStringMidiNotes[static_cast<size_t>(string)] + fret;
    // Open low E is MIDI 40: 440 * 2^((40 - 69) / 12) ≈ 82.41 Hz; string 3, fret 9 gives 64, about
    // 329.63 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<NoteEvent> GuitarScore::demoPhrase()
{
    std::vector<NoteEvent> notes;

    chug(notes, 0.0, 6, 1.0f);
    strum(notes, 1.5, 1.0, {0, 2, 2, muted, muted, muted}, 0.9f); // E5
    chug(notes, 2.5, 2, 0.9f);
    strum(notes, 3.0, 0.5, {3, 5, 5, muted, muted, muted}, 0.9f);  // G5
    strum(notes, 3.5, 1.0, {muted, 0, 2, 2, muted, muted}, 0.95f); // A5

    // The line: D, E bent up a whole tone to F#, G, A slid up to B, B, G, E.
    notes.push_back(picked(4.50, eighth, 3, 7, 0.8f));
    // Bend starts 0.12 s into the note and reaches +2 semitones 0.18 s later.
    notes.push_back(withGlide(picked(4.75, 4 * eighth, 3, 9, 0.9f), PitchGlide{0.12, 0.18, 2.0, false}));
    notes.push_back(picked(5.75, eighth, 4, 8, 0.8f));
    // Slide starts 0.25 s in and climbs two frets within 0.09 s.
    notes.push_back(withGlide(picked(6.00, 3 * eighth, 4, 10, 0.85f), PitchGlide{0.25, 0.09, 2.0, true}));
    notes.push_back(picked(6.75, eighth, 5, 7, 0.8f));
    notes.push_back(picked(7.00, eighth, 4, 8, 0.75f));
    notes.push_back(picked(7.25, 3 * eighth, 3, 9, 0.85f));

    strum(notes, 8.0, 2.3, {0, 2, 2, 1, 0, 0}, 1.0f); // E major
    return notes;
}
