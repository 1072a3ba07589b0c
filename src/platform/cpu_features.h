// What the processor can run beyond plain x86-64, asked of it once: the vector passes that have
// an AVX2 form choose it by this.
#pragma once

namespace pitchloom {

// Whether this processor runs AVX2 instructions.
bool CpuHasAvx2();

}  // namespace pitchloom
