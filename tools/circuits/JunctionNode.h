#pragma once

#include "circuits/BracketedNewton.h"

#include <algorithm>
#include <utility>

namespace vor38::circuits
{

struct NewtonStats
{
    int worstIterations = 0;
    long long failures = 0;
};

// A circuit node held by a capacitor C, a resistor R and a nonlinear junction to a reference, fed by
// a current i(t):  C dV/dt = i - V / R - I(V).
// The trapezoidal rule (V_n - V_n-1) = T / 2C (f_n + f_n-1) turns each step into the scalar equation
//   (1 + b) V + a I(V) = c,   a = T / 2C,  b = a / R,  c = V_n-1 + a (i_n + f_n-1),
// whose left side increases with V, so its root lies between 0 and c / (1 + b), and the bracketed
// Newton iteration always finds it. This is the form Yeh, Abel and Smith solve for the diode clipper
// (DAFx 2007); here it serves the op-amp feedback clipper and the shunt zener clipper alike.
template <typename Junction> class JunctionNode
{
public:
    static constexpr double toleranceVolts = 1e-10;

    JunctionNode(double farads, double ohms, double sampleRate, Junction junctionModel)
        : a(0.5 / (sampleRate * farads)), b(a / ohms), conductance(1.0 / ohms),
          junction(std::move(junctionModel))
    {
    }

    // Advances one step with the current i fed into the node (amperes); returns V in volts.
    double step(double currentIn)
    {
        const double c = volts + a * (currentIn + lastDerivative);
        const double linearRoot = c / (1.0 + b);
        const auto g = [&](double v) {
            return std::pair{(1.0 + b) * v + a * junction.current(v) - c, 1.0 + b + a * junction.slope(v)};
        };
        // The bracket is widened by the tolerance so that a root on its edge (exactly linearRoot when
        // the junction does not conduct) is reached by a Newton step, not by bisection.
        const auto result = solveBracketed(g, std::min(0.0, linearRoot) - toleranceVolts,
                                           std::max(0.0, linearRoot) + toleranceVolts, volts, toleranceVolts);
        stats.worstIterations = std::max(stats.worstIterations, result.iterations);
        stats.failures += result.converged ? 0 : 1;
        volts = result.root;
        lastDerivative = currentIn - volts * conductance - junction.current(volts);
        return volts;
    }

    void reset()
    {
        volts = 0.0;
        lastDerivative = 0.0;
    }

    const NewtonStats& newtonStats() const { return stats; }

private:
    double a;
    double b;
    double conductance;
    Junction junction;
    double volts = 0.0;
    double lastDerivative = 0.0;
    NewtonStats stats;
};

} // namespace vor38::circuits
