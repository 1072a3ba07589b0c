#include "platform/max_search.h"

#include <cstring>

namespace pitchloom {

namespace {

// Four doubles, and the comparison masks of four doubles (GCC vector types: two SSE2 registers
// each in the baseline code, one AVX register where AVX2 is enabled).
using Lanes = double __attribute__((vector_size(32)));
using LaneMask = long long __attribute__((vector_size(32)));
constexpr int kLaneWidth = 4;

// Lane j of a block holds position i + j (A) and i + 4 + j (B): each lane sees its positions in
// increasing order and keeps the first of its largest (a strict comparison), so the lowest index
// among the lanes whose best equals the largest best is the first maximum of the whole. Positions
// are counted in doubles, exact far beyond any int. Every lane starts from v[0]: a NaN there is
// never beaten, so that every lane ends with it; elsewhere a NaN never wins.
[[gnu::always_inline]] inline double SearchLanes(const double* v, int n, int* index) {
    const Lanes first = {v[0], v[0], v[0], v[0]};
    Lanes bestA = first;
    Lanes bestB = first;
    Lanes atA = {0.0, 0.0, 0.0, 0.0};
    Lanes atB = atA;
    Lanes positionA = {1.0, 2.0, 3.0, 4.0};
    Lanes positionB = {5.0, 6.0, 7.0, 8.0};
    constexpr Lanes kStep = {8.0, 8.0, 8.0, 8.0};
    int i = 1;
    for (; i + 2 * kLaneWidth <= n; i += 2 * kLaneWidth) {
        Lanes xA;
        Lanes xB;
        std::memcpy(&xA, v + i, sizeof xA);
        std::memcpy(&xB, v + i + kLaneWidth, sizeof xB);
        const LaneMask greaterA = xA > bestA;
        const LaneMask greaterB = xB > bestB;
        bestA = greaterA ? xA : bestA;
        bestB = greaterB ? xB : bestB;
        atA = greaterA ? positionA : atA;
        atB = greaterB ? positionB : atB;
        positionA += kStep;
        positionB += kStep;
    }
    if (i + kLaneWidth <= n) {  // positionA holds i ... i + 3 here
        Lanes x;
        std::memcpy(&x, v + i, sizeof x);
        const LaneMask greater = x > bestA;
        bestA = greater ? x : bestA;
        atA = greater ? positionA : atA;
        i += kLaneWidth;
    }
    if (i < n && n - kLaneWidth >= 1) {
        // The last four elements, some of them seen before: a lane that sees a position again, or
        // out of order, may keep a later one of equal value, but the lane that saw the first
        // position of the maximum in order still holds it, and the lowest position wins below.
        Lanes x;
        std::memcpy(&x, v + n - kLaneWidth, sizeof x);
        const double last = n - kLaneWidth;
        const Lanes position = {last, last + 1.0, last + 2.0, last + 3.0};
        const LaneMask greater = x > bestB;
        bestB = greater ? x : bestB;
        atB = greater ? position : atB;
        i = n;
    }

    // The largest best, spread to every lane, then the lowest position holding it (none when
    // every lane holds the NaN of v[0]).
    Lanes largest = bestB > bestA ? bestB : bestA;
    Lanes swapped = __builtin_shufflevector(largest, largest, 2, 3, 0, 1);
    largest = swapped > largest ? swapped : largest;
    swapped = __builtin_shufflevector(largest, largest, 1, 0, 3, 2);
    largest = swapped > largest ? swapped : largest;
    constexpr double kNone = 1e300;
    constexpr Lanes kNoPosition = {kNone, kNone, kNone, kNone};
    const Lanes atLargestA = bestA == largest ? atA : kNoPosition;
    const Lanes atLargestB = bestB == largest ? atB : kNoPosition;
    Lanes lowest = atLargestB < atLargestA ? atLargestB : atLargestA;
    swapped = __builtin_shufflevector(lowest, lowest, 2, 3, 0, 1);
    lowest = swapped < lowest ? swapped : lowest;
    swapped = __builtin_shufflevector(lowest, lowest, 1, 0, 3, 2);
    lowest = swapped < lowest ? swapped : lowest;

    int bestIndex = lowest[0] < kNone ? static_cast<int>(lowest[0]) : 0;
    double best = v[bestIndex];
    for (; i < n; ++i) {
        if (v[i] > best) {
            best = v[i];
            bestIndex = i;
        }
    }
    *index = bestIndex;
    return best;
}

}  // namespace

double MaxSearchInOrder(const double* v, int n, int* index) {
    double best = v[0];
    int bestIndex = 0;
    for (int i = 1; i < n; ++i) {
        if (v[i] > best) {
            best = v[i];
            bestIndex = i;
        }
    }
    *index = bestIndex;
    return best;
}

double MaxSearchInLanes(const double* v, int n, int* index) { return SearchLanes(v, n, index); }

__attribute__((target("avx2"))) double MaxSearchInLanesAvx2(const double* v, int n, int* index) {
    return SearchLanes(v, n, index);
}

}  // namespace pitchloom
