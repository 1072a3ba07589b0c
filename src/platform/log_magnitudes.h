// LogMagnitudes: ln |X| of a run of complex values, to the bit as std::log(std::sqrt(re * re +
// im * im)) computes it, several values at a time where the processor allows.
//
// On processors with AVX2 and FMA the C library's logarithm runs a short table-driven sequence of
// fused multiply-adds; the vector path carries out that same sequence four values at a time (the
// same table, coefficients, operations and roundings), and hands every value outside its main
// range (near 1, zero, subnormal) to std::log itself. Before the vector path is used for the first
// time it is compared with std::log on values from every table interval; any difference (another
// C library) leaves std::log in charge for the life of the process.
#pragma once

#include <cmath>
#include <complex>

namespace pitchloom {

// re * re + im * im: the one expression every magnitude is taken from.
inline double SquaredMagnitude(const std::complex<double>& x) {
    return x.real() * x.real() + x.imag() * x.imag();
}

// ln |x| = std::log(std::sqrt(SquaredMagnitude(x))), one value: what every path must give.
inline double LogMagnitude(const std::complex<double>& x) {
    return std::log(std::sqrt(SquaredMagnitude(x)));
}

// out[i] = LogMagnitude(x[i]), i = 0 ... count-1. A magnitude of 0 gives -infinity.
void LogMagnitudes(const std::complex<double>* x, int count, double* out);

// True when LogMagnitudes takes the vector path on this machine.
bool VectorLogInUse();

}  // namespace pitchloom
