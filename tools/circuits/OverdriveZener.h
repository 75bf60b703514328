#pragma once

#include "circuits/Circuit.h"
#include "circuits/NonInvertingStage.h"
#include "circuits/OpAmpRails.h"
#include "circuits/SeriesRcBranch.h"
#include "circuits/ZenerClipPair.h"

namespace vor38::circuits
{

// Model 2: the overdrive of model 0 with each feedback clipping branch made of a 1N4148 and a 2.4 V
// zener in series, so the feedback voltage clips at a higher, harder knee (about 2.85 V instead of
// 0.6 V). The output vin + vf then swings close to the op-amp's rails, so the soft rail limit of a
// 9 V supply (+-3.6 V) shapes the loudest peaks.
//   input coupling   100 nF into 1 MOhm                       (high-pass, 1.6 Hz)
//   gain leg         Rg = 4.7 kOhm + Cg = 47 nF
//   feedback         Rf = 301 kOhm || Cf = 51 pF || zener clip pair (BV 2.4 V, see ZenerClipPair)
//   output coupling  10 uF into 10 kOhm                        (high-pass, 1.6 Hz)
//   output scaling   0.035 model units per volt
class OverdriveZener final : public Circuit
{
public:
    static constexpr double outputUnitsPerVolt = 0.035;

    OverdriveZener();
    NewtonStats newtonStats() const override { return stage.newtonStats(); }

private:
    double tick(double inputVolts) override;
    void resetCircuit() override;

    SeriesRcBranch inputCoupling;
    NonInvertingStage<ZenerClipPair> stage;
    OpAmpRails rails;
    SeriesRcBranch outputCoupling;
};

} // namespace vor38::circuits
