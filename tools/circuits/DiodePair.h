#pragma once

#include <cmath>

namespace vor38::circuits
{

// Two silicon diodes in antiparallel, each following the Shockley equation
// I = Is (exp(V / (n Vt)) - 1), so the pair carries I(V) = 2 Is sinh(V / (n Vt)).
// Default parameters are those of the 1N914/1N4148 used by Yeh, Abel and Smith, "Simulation of the
// diode limiter in guitar distortion circuits by numerical solution of ordinary differential
// equations", DAFx 2007: Is = 2.52 nA, n = 1.752, Vt = 25.85 mV (kT/q at 300 K).
class DiodePair
{
public:
    static constexpr double thermalVoltage = 0.02585; // V

    explicit DiodePair(double saturationCurrent = 2.52e-9, double emission = 1.752)
        : is(saturationCurrent), nVt(emission * thermalVoltage)
    {
    }

    // Current in amperes for a voltage in volts across the pair.
    double current(double volts) const { return 2.0 * is * std::sinh(volts / nVt); }
    // dI/dV in siemens.
    double slope(double volts) const { return 2.0 * is / nVt * std::cosh(volts / nVt); }

private:
    double is;
    double nVt;
};

} // namespace vor38::circuits
