#pragma once

#include <cmath>

namespace vor38::circuits
{

// Two clipping branches in antiparallel, each a forward-biased silicon junction in series with a
// zener in reverse breakdown (equivalently: two zeners back to back). The junction follows the
// Shockley equation, V = nd Vt ln(I / Isd); the breakdown follows the exponential law of the SPICE
// diode model, V = BV + nz Vt ln(I / Ibv) (parameters BV, IBV, NBV). Both carry the same current, so
// once the branch conducts its voltage is V = BV + (nd + nz) Vt ln(I / I0) with
// ln I0 = (nd ln Isd + nz ln Ibv) / (nd + nz): one exponential junction whose knee sits at about
// BV + 0.45 V. Below the knee the series pair blocks; the leakage term "- 1" makes the curve pass
// through zero. I(V) = sign(V) I0 exp(-BV / (N Vt)) (exp(|V| / (N Vt)) - 1), N = nd + nz.
// Defaults: 1N4148-like junction (Isd = 2.52 nA, nd = 1.752) and a 2.4 V zener with a sharp
// breakdown (BV = 2.4 V at Ibv = 50 uA, nz = 1.5), giving a knee near 2.85 V at 50 uA.
class ZenerClipPair
{
public:
    static constexpr double thermalVoltage = 0.02585; // V

    explicit ZenerClipPair(double breakdownVolts = 2.4, double breakdownCurrent = 50e-6,
                           double breakdownEmission = 1.5, double junctionSaturation = 2.52e-9,
                           double junctionEmission = 1.752)
        : nVt((junctionEmission + breakdownEmission) * thermalVoltage),
          leakage(std::exp((junctionEmission * std::log(junctionSaturation) +
                            breakdownEmission * std::log(breakdownCurrent)) /
                               (junctionEmission + breakdownEmission) -
                           breakdownVolts / nVt))
    {
    }

    double current(double volts) const
    {
        return std::copysign(leakage * std::expm1(std::abs(volts) / nVt), volts);
    }
    double slope(double volts) const { return leakage / nVt * std::exp(std::abs(volts) / nVt); }

private:
    double nVt;
    double leakage; // A, the I0 exp(-BV / (N Vt)) above
};

} // namespace vor38::circuits
