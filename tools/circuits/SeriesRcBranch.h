#pragma once

namespace vor38::circuits
{

// A resistor R in series with a capacitor C, driven by a voltage v across the pair. The capacitor
// voltage follows C dvc/dt = (v - vc) / R, integrated with the trapezoidal rule; being linear, each
// step is solved exactly. Used as the gain-setting leg of an op-amp stage (its current) and as a
// coupling high-pass (the voltage across R).
class SeriesRcBranch
{
public:
    SeriesRcBranch(double ohms, double farads, double sampleRate)
        : resistance(ohms), halfStepOverC(0.5 / (sampleRate * farads))
    {
    }

    // Advances one step with v across the branch and returns the branch current in amperes.
    double current(double volts)
    {
        capacitorVolts = (capacitorVolts + halfStepOverC * (volts / resistance + lastCurrent)) /
                         (1.0 + halfStepOverC / resistance);
        lastCurrent = (volts - capacitorVolts) / resistance;
        return lastCurrent;
    }

    // Advances one step and returns the voltage across the resistor: a first-order high-pass with
    // its corner at 1 / (2 pi R C).
    double highPass(double volts) { return current(volts) * resistance; }

    void reset()
    {
        capacitorVolts = 0.0;
        lastCurrent = 0.0;
    }

private:
    double resistance;
    double halfStepOverC;
    double capacitorVolts = 0.0;
    double lastCurrent = 0.0;
};

} // namespace vor38::circuits
