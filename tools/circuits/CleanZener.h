#pragma once

#include "circuits/Circuit.h"
#include "circuits/JunctionNode.h"
#include "circuits/LinearFeedback.h"
#include "circuits/NonInvertingStage.h"
#include "circuits/OpAmpRails.h"
#include "circuits/SeriesRcBranch.h"
#include "circuits/ZenerClipPair.h"

namespace vor38::circuits
{

// Model 3: the clean boost of model 1 followed by a shunt clipper: a series resistor into two
// back-to-back 2.4 V zeners with a capacitor across them. The node obeys
// Cs dV/dt = (vo - V) / Rs - I(V), solved like the feedback clipper.
//   boost            as model 1 (gain 5.7, rails +-3.6 V)
//   shunt clipper    Rs = 2.2 kOhm, Cs = 4.7 nF (low-pass 15.4 kHz), zener clip pair (knee ~2.85 V)
//   output coupling  10 uF into a buffered 10 kOhm          (high-pass, 1.6 Hz)
//   output scaling   0.14 model units per volt
class CleanZener final : public Circuit
{
public:
    static constexpr double outputUnitsPerVolt = 0.14;
    static constexpr double seriesOhms = 2.2e3;

    CleanZener();
    NewtonStats newtonStats() const override { return clipper.newtonStats(); }

private:
    double tick(double inputVolts) override;
    void resetCircuit() override;

    SeriesRcBranch inputCoupling;
    NonInvertingStage<LinearFeedback> stage;
    OpAmpRails rails;
    JunctionNode<ZenerClipPair> clipper;
    SeriesRcBranch outputCoupling;
};

} // namespace vor38::circuits
