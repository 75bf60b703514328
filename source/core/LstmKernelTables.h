#pragma once

#include "core/LstmKernels.h"

// The per-instruction-set kernel tables, each defined in its own translation unit compiled for its
// instruction set; a build holds those of its target only (see CMakeLists.txt). Only
// LstmKernels.cpp chooses between them.
namespace vor38::detail
{

const LstmKernels& baselineLstmKernels() noexcept;
const LstmKernels& avx2LstmKernels() noexcept;
const LstmKernels& avx512LstmKernels() noexcept;
const LstmKernels& neonLstmKernels() noexcept;
const LstmKernels& plainLstmKernels() noexcept;

} // namespace vor38::detail
