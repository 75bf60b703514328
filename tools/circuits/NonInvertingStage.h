#pragma once

#include "circuits/JunctionNode.h"
#include "circuits/SeriesRcBranch.h"

#include <utility>

namespace vor38::circuits
{

// Non-inverting op-amp gain stage (ideal op-amp: V- follows V+ = vin). The gain leg Rg + Cg from V-
// to ground carries i = vin / (Rg + 1/(s Cg)); the same current flows through the feedback network
// Rf || Cf || junction between the output and V-, whose voltage vf therefore obeys
// Cf dvf/dt = i - vf / Rf - I(vf). The output is vin + vf. Gain above the leg's corner
// 1/(2 pi Rg Cg) is 1 + Rf / Rg, rolled off above 1/(2 pi Rf Cf); the junction limits vf.
// (Tube-Screamer-style clipping stage as analysed by Yeh, Abel and Smith, "Simplified, physically-
// informed models of distortion and overdrive guitar effects pedals", DAFx 2007.)
template <typename Junction> class NonInvertingStage
{
public:
    struct Parts
    {
        double gainOhms;
        double gainFarads;
        double feedbackOhms;
        double feedbackFarads;
    };

    NonInvertingStage(const Parts& parts, double sampleRate, Junction junction)
        : gainLeg(parts.gainOhms, parts.gainFarads, sampleRate),
          feedback(parts.feedbackFarads, parts.feedbackOhms, sampleRate, std::move(junction))
    {
    }

    // Input volts at V+, returns the ideal op-amp output in volts.
    double process(double volts) { return volts + feedback.step(gainLeg.current(volts)); }

    void reset()
    {
        gainLeg.reset();
        feedback.reset();
    }

    const NewtonStats& newtonStats() const { return feedback.newtonStats(); }

private:
    SeriesRcBranch gainLeg;
    JunctionNode<Junction> feedback;
};

} // namespace vor38::circuits
