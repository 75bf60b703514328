#pragma once

namespace vor38
{

// Instruction sets the kernels can use on this machine: the CPU has them and the operating system
// saves their registers on a context switch.
struct CpuFeatures
{
    bool avx2Fma = false; // AVX2 and FMA3, with the YMM state enabled
    bool avx512 = false;  // AVX-512F and DQ, with the opmask and full ZMM state enabled
};

// Probed once, on the first call; always false on CPUs other than x86-64.
const CpuFeatures& cpuFeatures() noexcept;

} // namespace vor38
