#pragma once

namespace vor38::circuits
{

// No clipping element: the feedback network of a clean stage is only its resistor and capacitor.
class LinearFeedback
{
public:
    double current(double /*volts*/) const { return 0.0; }
    double slope(double /*volts*/) const { return 0.0; }
};

} // namespace vor38::circuits
