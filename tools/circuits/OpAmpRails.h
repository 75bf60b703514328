#pragma once

#include <cmath>

namespace vor38::circuits
{

// Output swing of an op-amp on a single 9 V supply biased at 4.5 V (an RC4558/TL072 class part):
// the output follows its ideal value and bends softly into the rails at about +-3.6 V around the
// bias point. Modelled as a static curve v / (1 + |v / Vsat|^p)^(1/p) (p = 5: 0.6 % compression at
// half the rail, flat at the rail); the feedback network still evolves as if the loop were closed,
// which is the usual simplification for a stage that only grazes its rails.
class OpAmpRails
{
public:
    explicit OpAmpRails(double saturationVolts = 3.6, double sharpness = 5.0)
        : vsat(saturationVolts), p(sharpness)
    {
    }

    double apply(double volts) const
    {
        return volts / std::pow(1.0 + std::pow(std::abs(volts) / vsat, p), 1.0 / p);
    }

private:
    double vsat;
    double p;
};

} // namespace vor38::circuits
