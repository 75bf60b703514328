/*
 * Runs model 2 per sample: input high-pass, the zener-clipped gain stage, soft rail limit, output
 * high-pass and scaling to model units.
 */
#include "circuits/OverdriveZener.h"

namespace vor38::circuits
{

OverdriveZener::OverdriveZener()
    : inputCoupling(1e6, 100e-9, simulationRate),
      stage({.gainOhms = 4.7e3, .gainFarads = 47e-9, .feedbackOhms = 51e3 + 250e3, .feedbackFarads = 51e-12},
            simulationRate, ZenerClipPair{}),
      outputCoupling(10e3, 10e-6, simulationRate)
{
}

double OverdriveZener::tick(double inputVolts)
{
    const double opAmpOut = rails.apply(stage.process(inputCoupling.highPass(inputVolts)));
    return outputCoupling.highPass(opAmpOut) * outputUnitsPerVolt;
}

void OverdriveZener::resetCircuit()
{
    // The rails hold no state, so only the three filters are cleared.
    inputCoupling.reset();
    stage.reset();
    outputCoupling.reset();
}

} // namespace vor38::circuits
