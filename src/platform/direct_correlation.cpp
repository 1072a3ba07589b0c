#include "platform/direct_correlation.h"

#include <algorithm>

namespace pitchloom {

// Each out value sums its terms in increasing k, as the definition reads. Four k at a time: every
// lag that all four reach adds their four products in turn (one load and store of out for four
// terms, and the lags run in vectors); the few lags at the ends of their ranges that only some of
// them reach add those in turn, so that no out value sees its terms in another order.
__attribute__((target_clones("avx2", "default"))) void CrossCorrDirect(const double* a, int na,
                                                                       const double* b, int nb,
                                                                       double* out, int lowLag,
                                                                       int highLag) {
    // b[k + lag] exists for -k <= lag < nb - k.
    const auto firstLag = [&](int k) { return std::max(lowLag, -k); };
    const auto lastLag = [&](int k) { return std::min(highLag, nb - 1 - k); };
    const auto addTermsOfGroup = [&](int k, int fromLag, int toLag) {
        for (int lag = fromLag; lag <= toLag; ++lag) {
            for (int j = k; j < k + 4; ++j) {
                if (firstLag(j) <= lag && lag <= lastLag(j)) out[lag - lowLag] += a[j] * b[j + lag];
            }
        }
    };
    int k = 0;
    for (; k + 4 <= na; k += 4) {
        // Both ends of the lag range fall as k grows: every lag from first(k) to last(k + 3) has
        // all four terms.
        const int allFrom = firstLag(k);
        const int allTo = lastLag(k + 3);
        if (allTo < allFrom) {
            addTermsOfGroup(k, firstLag(k + 3), lastLag(k));
            continue;
        }
        addTermsOfGroup(k, firstLag(k + 3), allFrom - 1);
        const double a0 = a[k];
        const double a1 = a[k + 1];
        const double a2 = a[k + 2];
        const double a3 = a[k + 3];
        const double* __restrict terms = b + k + allFrom;    // terms[t + j] = b[k + j + lag]
        double* __restrict sums = out + (allFrom - lowLag);  // sums[t] is out's value of lag
        const int lags = allTo - allFrom + 1;
        for (int t = 0; t < lags; ++t) {
            double sum = sums[t];
            sum += a0 * terms[t];
            sum += a1 * terms[t + 1];
            sum += a2 * terms[t + 2];
            sum += a3 * terms[t + 3];
            sums[t] = sum;
        }
        addTermsOfGroup(k, allTo + 1, lastLag(k));
    }
    for (; k < na; ++k) {
        const double ak = a[k];
        for (int lag = firstLag(k); lag <= lastLag(k); ++lag) out[lag - lowLag] += ak * b[k + lag];
    }
}

}  // namespace pitchloom
