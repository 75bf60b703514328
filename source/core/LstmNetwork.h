#pragma once

#include "core/LstmWeights.h"

#include <cstdint>

namespace vor38
{

// One network instance: weights, recurrent state, and the weights' fingerprint (see fingerprint()).
template <int NumInputs> struct LstmNetwork
{
    LstmWeights<NumInputs> weights{};
    LstmState state{};
    std::uint64_t weightsFingerprint = fingerprint(weights);

    void resetState() noexcept { state = LstmState{}; }
};

} // namespace vor38
