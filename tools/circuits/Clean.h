#pragma once

#include "circuits/Circuit.h"
#include "circuits/LinearFeedback.h"
#include "circuits/NonInvertingStage.h"
#include "circuits/OpAmpRails.h"
#include "circuits/SeriesRcBranch.h"

namespace vor38::circuits
{

// Model 1: low-gain, wide-band op-amp boost; its only non-linearity is the op-amp output bending
// into its rails (9 V supply, +-3.6 V), so it stays clean until the output nears the rails.
//   input coupling   100 nF into 1 MOhm                    (high-pass, 1.6 Hz)
//   gain leg         Rg = 10 kOhm + Cg = 10 uF             (corner 1.6 Hz)
//   feedback         Rf = 47 kOhm || Cf = 100 pF           (gain 5.7 = 15.1 dB, flat to 34 kHz)
//   output coupling  10 uF into 10 kOhm                     (high-pass, 1.6 Hz)
//   output scaling   0.14 model units per volt (small-signal gain 0.80 in model units)
class Clean final : public Circuit
{
public:
    static constexpr double outputUnitsPerVolt = 0.14;

    Clean();
    NewtonStats newtonStats() const override { return stage.newtonStats(); }

private:
    double tick(double inputVolts) override;
    void resetCircuit() override;

    SeriesRcBranch inputCoupling;
    NonInvertingStage<LinearFeedback> stage;
    OpAmpRails rails;
    SeriesRcBranch outputCoupling;
};

} // namespace vor38::circuits
