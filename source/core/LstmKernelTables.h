#pragma once

#include "core/LstmKernels.h"

// The per-instruction-set kernel tables, each defined in its own translation unit compiled for its
// instruction set. Only LstmKernels.cpp chooses between them.
namespace vor38::detail
{

const LstmKernels& baselineLstmKernels() noexcept;
const LstmKernels& avx2LstmKernels() noexcept;

} // namespace vor38::detail
