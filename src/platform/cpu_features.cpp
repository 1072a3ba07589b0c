/*
 * Asks the processor about AVX2 on the first call only, then returns the stored answer.
 */
#include "platform/cpu_features.h"

namespace pitchloom {

bool CpuHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

}  // namespace pitchloom
