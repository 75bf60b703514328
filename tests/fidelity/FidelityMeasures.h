#pragma once

// What both fidelity suites measure with: the model files as shipped, error sums for the
// error-to-signal ratio, and the drive engine's DC blockers.
#include "core/TptSvf.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>

namespace vor38::fidelity
{
inline std::string modelFileText(const std::string& name)
{
    std::ifstream in(std::string(VOR38_MODEL_DIR) + "/" + name + ".json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ErrorSums
{
    double error = 0.0;
    double target = 0.0;
    double esr() const { return error / target; }
    void add(double y, double t)
    {
        error += (y - t) * (y - t);
        target += t * t;
    }
    void add(const ErrorSums& other)
    {
        error += other.error;
        target += other.target;
    }
};

// The drive engine's post-stage DC blockers: two 10 Hz high-pass sections in series, at the networks'
// 96 kHz.
class DcBlocker
{
public:
    DcBlocker()
    {
        for (auto& f : sections)
        {
            f.prepare(96000.0);
            f.setType(TptSvf::Type::highpass);
            f.setCutoffFrequency(10.0f);
            f.setResonance(0.70710678f);
        }
    }
    float process(float x)
    {
        for (auto& f : sections)
            x = f.processSample(x);
        return x;
    }

private:
    std::array<TptSvf, 2> sections;
};
} // namespace vor38::fidelity
