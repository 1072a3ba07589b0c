// The squared magnitudes re * re + im * im of four complex values in one AVX2 vector, each rounded
// as the one-value form rounds it: two products, then their sum (no fused multiply-add, which
// the horizontal add cannot take part in). Only for code compiled for AVX2 on a processor with it.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>

namespace pitchloom {

// The squared magnitudes of the complex values k ... k+3 of `in` (re, im pairs), in order.
__attribute__((target("avx2"), always_inline)) inline __m256d Avx2Squares(const double* in, int k) {
    const __m256d a = _mm256_loadu_pd(in + 2 * k);      // re0 im0 re1 im1
    const __m256d b = _mm256_loadu_pd(in + 2 * k + 4);  // re2 im2 re3 im3
    // hadd adds the two squares of each value: re0^2 + im0^2, re2^2 + im2^2, ...
    const __m256d mixed = _mm256_hadd_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b));
    return _mm256_permute4x64_pd(mixed, _MM_SHUFFLE(3, 1, 2, 0));
}

}  // namespace pitchloom

#endif
