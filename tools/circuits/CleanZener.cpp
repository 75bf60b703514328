#include "circuits/CleanZener.h"

namespace vor38::circuits
{

CleanZener::CleanZener()
    : inputCoupling(1e6, 100e-9, simulationRate),
      stage({.gainOhms = 10e3, .gainFarads = 10e-6, .feedbackOhms = 47e3, .feedbackFarads = 100e-12},
            simulationRate, LinearFeedback{}),
      clipper(4.7e-9, seriesOhms, simulationRate, ZenerClipPair{}),
      outputCoupling(10e3, 10e-6, simulationRate)
{
}

double CleanZener::tick(double inputVolts)
{
    const double opAmpOut = rails.apply(stage.process(inputCoupling.highPass(inputVolts)));
    // Norton form of the series resistor: the source pushes vo / Rs into the node, and Rs itself
    // appears as the node's resistor to ground.
    const double clipped = clipper.step(opAmpOut / seriesOhms);
    return outputCoupling.highPass(clipped) * outputUnitsPerVolt;
}

void CleanZener::resetCircuit()
{
    inputCoupling.reset();
    stage.reset();
    clipper.reset();
    outputCoupling.reset();
}

} // namespace vor38::circuits
