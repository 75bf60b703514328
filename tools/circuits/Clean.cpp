/*
 * Runs model 1 per sample: input high-pass, linear gain stage, soft rail limit, output high-pass
 * and scaling.
 */
#include "circuits/Clean.h"

namespace vor38::circuits
{

Clean::Clean()
    : inputCoupling(1e6, 100e-9, simulationRate),
      stage({.gainOhms = 10e3, .gainFarads = 10e-6, .feedbackOhms = 47e3, .feedbackFarads = 100e-12},
            simulationRate, LinearFeedback{}),
      outputCoupling(10e3, 10e-6, simulationRate)
{
}

double Clean::tick(double inputVolts)
{
    // The rails bend only the output; the stage's state never sees the limiting.
    const double opAmpOut = rails.apply(stage.process(inputCoupling.highPass(inputVolts)));
    return outputCoupling.highPass(opAmpOut) * outputUnitsPerVolt;
}

void Clean::resetCircuit()
{
    inputCoupling.reset();
    stage.reset();
    outputCoupling.reset();
}

} // namespace vor38::circuits
