#pragma once

#include <juce_core/juce_core.h>

// A one-line progress bar on stderr, redrawn in place at most ten times a second.
class ProgressBar
{
public:
    explicit ProgressBar(bool shouldShow) : enabled(shouldShow) {}
    // Ends an unfinished bar's line, so that an error message starts on a line of its own.
    ~ProgressBar();

    // Shown when asked for, or when stderr is a terminal and the file takes more than a moment.
    static bool wanted(bool forced, double audioSeconds);

    void update(double fractionDone);
    void finish();

private:
    void draw(double fractionDone);

    bool enabled;
    bool drawn = false;
    double lastDrawMs = 0.0;
};
