#pragma once

#include "circuits/Circuit.h"
#include "circuits/DiodePair.h"
#include "circuits/NonInvertingStage.h"
#include "circuits/OpAmpRails.h"
#include "circuits/SeriesRcBranch.h"

namespace vor38::circuits
{

// Model 0: op-amp soft clipper with antiparallel silicon diodes in the feedback path.
//   input coupling   100 nF into 1 MOhm bias resistor        (high-pass, 1.6 Hz)
//   gain leg         Rg = 4.7 kOhm + Cg = 47 nF to ground     (gain rises above 720 Hz)
//   feedback         Rf = 51 kOhm + 250 kOhm (drive pot at half) || Cf = 51 pF || 2 x 1N4148
//                    (gain 1 + Rf/Rg = 65 above 720 Hz, rolled off above 10.4 kHz; clips at ~0.6 V)
//   op-amp           9 V supply, rails +-3.6 V (never reached here: the output is vin + vf)
//   output coupling  10 uF into 10 kOhm                         (high-pass, 1.6 Hz)
//   output scaling   0.12 model units per volt
class Overdrive final : public Circuit
{
public:
    static constexpr double outputUnitsPerVolt = 0.12;

    Overdrive();
    NewtonStats newtonStats() const override { return stage.newtonStats(); }

private:
    double tick(double inputVolts) override;
    void resetCircuit() override;

    SeriesRcBranch inputCoupling;
    NonInvertingStage<DiodePair> stage;
    OpAmpRails rails;
    SeriesRcBranch outputCoupling;
};

} // namespace vor38::circuits
