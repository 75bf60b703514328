/*
 * Draws a text bar on stderr, starting each redraw with a carriage return so that it overwrites
 * the last one. update throttles redraws, finish forces a full bar and ends the line, and the
 * destructor ends a line left open when the render stops early.
 */
#include "ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr int barWidth = 40;
constexpr double redrawIntervalMs = 100.0;
// Below this much audio the render is over before a bar would be read.
constexpr double longFileSeconds = 10.0;
} // namespace

ProgressBar::~ProgressBar()
{
    if (drawn)
        std::fputc('\n', stderr);
}

bool ProgressBar::wanted(bool forced, double audioSeconds)
{
    return forced || (isatty(STDERR_FILENO) == 1 && audioSeconds > longFileSeconds);
}

void ProgressBar::update(double fractionDone)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    // The first draw is never throttled, since drawn is still false then.
    if (!enabled || (drawn && now - lastDrawMs < redrawIntervalMs))
        return;
    lastDrawMs = now;
    draw(fractionDone);
}

void ProgressBar::finish()
{
    if (!enabled)
        return;
    draw(1.0);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // Cleared so that the destructor does not print a second newline.
    drawn = false;
}

void ProgressBar::draw(double fractionDone)
{
    const double fraction = juce::jlimit(0.0, 1.0, fractionDone);
    const int filled = static_cast<int>(fraction * barWidth);
    const auto bar =
        juce::String::repeatedString("#", filled) + juce::String::repeatedString("-", barWidth - filled);
    std::fprintf(stderr, "\rrendering [%s] %3d%%", bar.toRawUTF8(), static_cast<int>(fraction * 100.0));
    std::fflush(stderr);
    drawn = true;
}
