#pragma once

#include <cmath>

namespace vor38
{

// A value that moves linearly to its target over a fixed number of steps, one step per call of
// getNextValue(). Behaves like the linear smoothed value of common audio frameworks: a new target
// restarts the ramp from the current value, and only when it differs from the old target.
class LinearRamp
{
public:
    // Sets the ramp length in steps and snaps the current value to the target.
    void reset(int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTargetValue(target);
    }

    // Ramp length given in seconds: floor(seconds x sample rate) steps.
    void reset(double sampleRate, double rampLengthInSeconds) noexcept
    {
        reset(static_cast<int>(std::floor(rampLengthInSeconds * sampleRate)));
    }

    void setCurrentAndTargetValue(float newValue) noexcept
    {
        target = newValue;
        currentValue = newValue;
        countdown = 0;
    }

    void setTargetValue(float newValue) noexcept
    {
        if (newValue == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue(newValue);
            return;
        }

        target = newValue;
        countdown = stepsToTarget;
        step = (target - currentValue) / static_cast<float>(countdown);
    }

    float getNextValue() noexcept
    {
        if (!isSmoothing())
            return target;

        --countdown;
        currentValue = isSmoothing() ? currentValue + step : target;
        return currentValue;
    }

    // Same result as calling getNextValue() numSamples times.
    float skip(int numSamples) noexcept
    {
        if (numSamples >= countdown)
        {
            setCurrentAndTargetValue(target);
            return target;
        }

        currentValue += step * static_cast<float>(numSamples);
        countdown -= numSamples;
        return currentValue;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return currentValue; }
    float getTargetValue() const noexcept { return target; }

private:
    float currentValue = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int stepsToTarget = 0;
};

} // namespace vor38
