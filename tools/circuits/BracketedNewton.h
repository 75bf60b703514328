#pragma once

#include <algorithm>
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
// method safeguarded with bisection: every iterate narrows the bracket, and a Newton step that
// would leave it (or is not finite, as when an exponential overflows) is replaced by the midpoint.
// Convergence is therefore guaranteed; near the root it is quadratic ("rtsafe", Press et al.,
// Numerical Recipes, 3rd ed., section 9.4). g returns the pair (value, derivative).
template <typename Function>
NewtonResult solveBracketed(Function&& g, double lo, double hi, double guess, double tolerance,
                            int maxIterations = 80)
{
    NewtonResult result;
    double x = std::clamp(guess, lo, hi);
    for (result.iterations = 1; result.iterations <= maxIterations; ++result.iterations)
    {
        const auto [value, slope] = g(x);
        if (value == 0.0)
        {
            result.converged = true;
            break;
        }
        const double step = value / slope;
        if (std::abs(step) < tolerance)
        {
            x = std::clamp(x - step, lo, hi);
            result.converged = true;
            break;
        }
        (value < 0.0 ? lo : hi) = x;
        x = (x - step > lo && x - step < hi) ? x - step : 0.5 * (lo + hi);
        if (hi - lo < tolerance)
        {
            result.converged = true;
            break;
        }
    }
    result.iterations = std::min(result.iterations, maxIterations);
    result.root = x;
    return result;
}

} // namespace vor38::circuits
