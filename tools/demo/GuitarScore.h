#pragma once

#include <optional>
#include <vector>

// A bend or slide within a note, timed from the note's start.
struct PitchGlide
{
    double after = 0.0;   // seconds after the pick
    double seconds = 0.1; // time to reach the new pitch
    double semitones = 2.0;
    bool fretByFret = false; // a slide (semitone steps) rather than a bend
};

// One picked note: string 0 is the low E, 5 the high E; fret 0 is the open string.
struct NoteEvent
{
    double start = 0.0;
    double duration = 0.25; // until the fretting hand damps it
    int string = 0;
    int fret = 0;
    float velocity = 0.8f;
    bool palmMuted = false;
    std::optional<PitchGlide> glide;
};

// The demo phrase: about ten seconds of rock guitar at 120 beats per minute in E: palm-muted
// chugs, power chords, a single-note line with a whole-tone bend and a two-fret slide, and a full
// open E major chord to close.
class GuitarScore
{
public:
    static std::vector<NoteEvent> demoPhrase();
    static constexpr double lengthSeconds = 10.8;

    // Standard tuning E2 A2 D3 G3 B3 E4.
    static double frequencyOf(int string, int fret);
};
