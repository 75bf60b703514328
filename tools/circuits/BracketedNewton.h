#pragma once

#include <cmath>

namespace vor38::circuits
{

struct NewtonResult
{
    double root = 0.0;
    int iterations = 0;
    bool converged = false;
};

// Finds the root of an increasing function g on [lo, hi], given g(lo) <= 0 <= g(hi), by Newton's
// method safeguarded with bisection ("rtsafe", Press et al., Numerical Recipes, 3rd ed., section
// 9.4): every iterate narrows the bracket, and the midpoint replaces a Newton step that would leave
// the bracket, that does not at least halve the step before last (Newton crawling down the steep
// side of an exponential), or that is not finite (an exponential that overflowed). Convergence is
// guaranteed; near the root it is quadratic. g returns the pair (value, derivative).
template <typename Function>
NewtonResult solveBracketed(Function&& g, double lo, double hi, double guess, double tolerance,
                            int maxIterations = 100)
{
    NewtonResult result;
    double x = std::fmin(std::fmax(guess, lo), hi);
    double step = hi - lo;
    double stepBeforeLast = step;
    for (result.iterations = 1; result.iterations <= maxIterations; ++result.iterations)
    {
        const auto [value, slope] = g(x);
        if (value == 0.0)
        {
            result.converged = true;
            break;
        }
        (value < 0.0 ? lo : hi) = x;
        const bool finite = std::isfinite(value) && std::isfinite(slope);
        const bool leavesBracket = ((x - hi) * slope - value) * ((x - lo) * slope - value) > 0.0;
        const bool tooSlow = std::abs(2.0 * value) > std::abs(stepBeforeLast * slope);
        stepBeforeLast = step;
        if (!finite || leavesBracket || tooSlow)
        {
            step = 0.5 * (hi - lo);
            x = lo + step;
        }
        else
        {
            step = value / slope;
            x -= step;
        }
        if (std::abs(step) < tolerance)
        {
            result.converged = true;
            break;
        }
    }
    if (result.iterations > maxIterations)
        result.iterations = maxIterations;
    result.root = x;
    return result;
}

} // namespace vor38::circuits
