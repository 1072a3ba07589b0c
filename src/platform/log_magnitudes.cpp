#include "platform/log_magnitudes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#define PITCHLOOM_VECTOR_LOG 1
#endif

#include "platform/avx2_squares.h"

namespace pitchloom {

namespace {

// Never inlined: inside the vector path's function the compiler would fuse re * re + im * im into
// one multiply-add, whose rounding differs from the one-value form's.
__attribute__((noinline)) void ScalarLogMagnitudes(const std::complex<double>* x, int count,
                                                   double* out) {
    for (int i = 0; i < count; ++i) out[i] = LogMagnitude(x[i]);
}

#ifdef PITCHLOOM_VECTOR_LOG

// The C library's logarithm (glibc 2.28 and later, from Arm's optimized-routines): x = 2^k z with
// z in [0x1.6p-1, 0x1.6p0) split into 128 intervals; for interval i, c ~ 1 / invc and
// log(x) = k ln2 + log(c) + log1p(z / c - 1), the last by a polynomial in r = z invc - 1.
struct LogInterval {
    double invc;
    double logc;
};
constexpr LogInterval kLogTable[128] = {
    {0x1.734f0c3e0de9fp+0, -0x1.7cc7f79e69000p-2}, {0x1.713786a2ce91fp+0, -0x1.76feec20d0000p-2},
    {0x1.6f26008fab5a0p+0, -0x1.713e31351e000p-2}, {0x1.6d1a61f138c7dp+0, -0x1.6b85b38287800p-2},
    {0x1.6b1490bc5b4d1p+0, -0x1.65d5590807800p-2}, {0x1.69147332f0cbap+0, -0x1.602d076180000p-2},
    {0x1.6719f18224223p+0, -0x1.5a8ca86909000p-2}, {0x1.6524f99a51ed9p+0, -0x1.54f4356035000p-2},
    {0x1.63356aa8f24c4p+0, -0x1.4f637c36b4000p-2}, {0x1.614b36b9ddc14p+0, -0x1.49da7fda85000p-2},
    {0x1.5f66452c65c4cp+0, -0x1.445923989a800p-2}, {0x1.5d867b5912c4fp+0, -0x1.3edf439b0b800p-2},
    {0x1.5babccb5b90dep+0, -0x1.396ce448f7000p-2}, {0x1.59d61f2d91a78p+0, -0x1.3401e17bda000p-2},
    {0x1.5805612465687p+0, -0x1.2e9e2ef468000p-2}, {0x1.56397cee76bd3p+0, -0x1.2941b3830e000p-2},
    {0x1.54725e2a77f93p+0, -0x1.23ec58cda8800p-2}, {0x1.52aff42064583p+0, -0x1.1e9e129279000p-2},
    {0x1.50f22dbb2bddfp+0, -0x1.1956d2b48f800p-2}, {0x1.4f38f4734ded7p+0, -0x1.141679ab9f800p-2},
    {0x1.4d843cfde2840p+0, -0x1.0edd094ef9800p-2}, {0x1.4bd3ec078a3c8p+0, -0x1.09aa518db1000p-2},
    {0x1.4a27fc3e0258ap+0, -0x1.047e65263b800p-2}, {0x1.4880524d48434p+0, -0x1.feb224586f000p-3},
    {0x1.46dce1b192d0bp+0, -0x1.f474a7517b000p-3}, {0x1.453d9d3391854p+0, -0x1.ea4443d103000p-3},
    {0x1.43a2744b4845ap+0, -0x1.e020d44e9b000p-3}, {0x1.420b54115f8fbp+0, -0x1.d60a22977f000p-3},
    {0x1.40782da3ef4b1p+0, -0x1.cc00104959000p-3}, {0x1.3ee8f5d57fe8fp+0, -0x1.c202956891000p-3},
    {0x1.3d5d9a00b4ce9p+0, -0x1.b81178d811000p-3}, {0x1.3bd60c010c12bp+0, -0x1.ae2c9ccd3d000p-3},
    {0x1.3a5242b75dab8p+0, -0x1.a45402e129000p-3}, {0x1.38d22cd9fd002p+0, -0x1.9a877681df000p-3},
    {0x1.3755bc5847a1cp+0, -0x1.90c6d69483000p-3}, {0x1.35dce49ad36e2p+0, -0x1.87120a645c000p-3},
    {0x1.34679984dd440p+0, -0x1.7d68fb4143000p-3}, {0x1.32f5cceffcb24p+0, -0x1.73cb83c627000p-3},
    {0x1.3187775a10d49p+0, -0x1.6a39a9b376000p-3}, {0x1.301c8373e3990p+0, -0x1.60b3154b7a000p-3},
    {0x1.2eb4ebb95f841p+0, -0x1.5737d76243000p-3}, {0x1.2d50a0219a9d1p+0, -0x1.4dc7b8fc23000p-3},
    {0x1.2bef9a8b7fd2ap+0, -0x1.4462c51d20000p-3}, {0x1.2a91c7a0c1babp+0, -0x1.3b08abc830000p-3},
    {0x1.293726014b530p+0, -0x1.31b996b490000p-3}, {0x1.27dfa5757a1f5p+0, -0x1.2875490a44000p-3},
    {0x1.268b39b1d3bbfp+0, -0x1.1f3b9f879a000p-3}, {0x1.2539d838ff5bdp+0, -0x1.160c8252ca000p-3},
    {0x1.23eb7aac9083bp+0, -0x1.0ce7f57f72000p-3}, {0x1.22a012ba940b6p+0, -0x1.03cdc49fea000p-3},
    {0x1.2157996cc4132p+0, -0x1.f57bdbc4b8000p-4}, {0x1.201201dd2fc9bp+0, -0x1.e370896404000p-4},
    {0x1.1ecf4494d480bp+0, -0x1.d17983ef94000p-4}, {0x1.1d8f5528f6569p+0, -0x1.bf9674ed8a000p-4},
    {0x1.1c52311577e7cp+0, -0x1.adc79202f6000p-4}, {0x1.1b17c74cb26e9p+0, -0x1.9c0c3e7288000p-4},
    {0x1.19e010c2c1ab6p+0, -0x1.8a646b372c000p-4}, {0x1.18ab07bb670bdp+0, -0x1.78d01b3ac0000p-4},
    {0x1.1778a25efbcb6p+0, -0x1.674f145380000p-4}, {0x1.1648d354c31dap+0, -0x1.55e0e6d878000p-4},
    {0x1.151b990275fddp+0, -0x1.4485cdea1e000p-4}, {0x1.13f0ea432d24cp+0, -0x1.333d94d6aa000p-4},
    {0x1.12c8b7210f9dap+0, -0x1.22079f8c56000p-4}, {0x1.11a3028ecb531p+0, -0x1.10e4698622000p-4},
    {0x1.107fbda8434afp+0, -0x1.ffa6c6ad20000p-5}, {0x1.0f5ee0f4e6bb3p+0, -0x1.dda8d4a774000p-5},
    {0x1.0e4065d2a9fcep+0, -0x1.bbcece4850000p-5}, {0x1.0d244632ca521p+0, -0x1.9a1894012c000p-5},
    {0x1.0c0a77ce2981ap+0, -0x1.788583302c000p-5}, {0x1.0af2f83c636d1p+0, -0x1.5715e67d68000p-5},
    {0x1.09ddb98a01339p+0, -0x1.35c8a49658000p-5}, {0x1.08cabaf52e7dfp+0, -0x1.149e364154000p-5},
    {0x1.07b9f2f4e28fbp+0, -0x1.e72c082eb8000p-6}, {0x1.06ab58c358f19p+0, -0x1.a55f152528000p-6},
    {0x1.059eea5ecf92cp+0, -0x1.63d62cf818000p-6}, {0x1.04949cdd12c90p+0, -0x1.228fb8caa0000p-6},
    {0x1.038c6c6f0ada9p+0, -0x1.c317b20f90000p-7}, {0x1.02865137932a9p+0, -0x1.419355daa0000p-7},
    {0x1.0182427ea7348p+0, -0x1.81203c2ec0000p-8}, {0x1.008040614b195p+0, -0x1.0040979240000p-9},
    {0x1.fe01ff726fa1ap-1, 0x1.feff384900000p-9},  {0x1.fa11cc261ea74p-1, 0x1.7dc41353d0000p-7},
    {0x1.f6310b081992ep-1, 0x1.3cea3c4c28000p-6},  {0x1.f25f63ceeadcdp-1, 0x1.b9fc114890000p-6},
    {0x1.ee9c8039113e7p-1, 0x1.1b0d8ce110000p-5},  {0x1.eae8078cbb1abp-1, 0x1.58a5bd001c000p-5},
    {0x1.e741aa29d0c9bp-1, 0x1.95c8340d88000p-5},  {0x1.e3a91830a99b5p-1, 0x1.d276aef578000p-5},
    {0x1.e01e009609a56p-1, 0x1.07598e598c000p-4},  {0x1.dca01e577bb98p-1, 0x1.253f5e30d2000p-4},
    {0x1.d92f20b7c9103p-1, 0x1.42edd8b380000p-4},  {0x1.d5cac66fb5ccep-1, 0x1.606598757c000p-4},
    {0x1.d272caa5ede9dp-1, 0x1.7da76356a0000p-4},  {0x1.cf26e3e6b2ccdp-1, 0x1.9ab434e1c6000p-4},
    {0x1.cbe6da2a77902p-1, 0x1.b78c7bb0d6000p-4},  {0x1.c8b266d37086dp-1, 0x1.d431332e72000p-4},
    {0x1.c5894bd5d5804p-1, 0x1.f0a3171de6000p-4},  {0x1.c26b533bb9f8cp-1, 0x1.067152b914000p-3},
    {0x1.bf583eeece73fp-1, 0x1.147858292b000p-3},  {0x1.bc4fd75db96c1p-1, 0x1.2266ecdca3000p-3},
    {0x1.b951e0c864a28p-1, 0x1.303d7a6c55000p-3},  {0x1.b65e2c5ef3e2cp-1, 0x1.3dfc33c331000p-3},
    {0x1.b374867c9888bp-1, 0x1.4ba366b7a8000p-3},  {0x1.b094b211d304ap-1, 0x1.5933928d1f000p-3},
    {0x1.adbe885f2ef7ep-1, 0x1.66acd2418f000p-3},  {0x1.aaf1d31603da2p-1, 0x1.740f8ec669000p-3},
    {0x1.a82e63fd358a7p-1, 0x1.815c0f51af000p-3},  {0x1.a5740ef09738bp-1, 0x1.8e92954f68000p-3},
    {0x1.a2c2a90ab4b27p-1, 0x1.9bb3602f84000p-3},  {0x1.a01a01393f2d1p-1, 0x1.a8bed1c2c0000p-3},
    {0x1.9d79f24db3c1bp-1, 0x1.b5b515c01d000p-3},  {0x1.9ae2505c7b190p-1, 0x1.c2967ccbcc000p-3},
    {0x1.9852ef297ce2fp-1, 0x1.cf635d5486000p-3},  {0x1.95cbaeea44b75p-1, 0x1.dc1bd3446c000p-3},
    {0x1.934c69de74838p-1, 0x1.e8c01b8cfe000p-3},  {0x1.90d4f2f6752e6p-1, 0x1.f5509c0179000p-3},
    {0x1.8e6528effd79dp-1, 0x1.00e6c121fb800p-2},  {0x1.8bfce9fcc007cp-1, 0x1.071b80e93d000p-2},
    {0x1.899c0dabec30ep-1, 0x1.0d46b9e867000p-2},  {0x1.87427aa2317fbp-1, 0x1.13687334bd000p-2},
    {0x1.84f00acb39a08p-1, 0x1.1980d67234800p-2},  {0x1.82a49e8653e55p-1, 0x1.1f8ffe0cc8000p-2},
    {0x1.8060195f40260p-1, 0x1.2595fd7636800p-2},  {0x1.7e22563e0a329p-1, 0x1.2b9300914a800p-2},
    {0x1.7beb377dcb5adp-1, 0x1.3187210436000p-2},  {0x1.79baa679725c2p-1, 0x1.377266dec1800p-2},
    {0x1.77907f2170657p-1, 0x1.3d54ffbaf3000p-2},  {0x1.756cadbd6130cp-1, 0x1.432eee32fe000p-2},
};
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kPoly[5] = {-0x1.0000000000001p-1, 0x1.555555551305bp-2, -0x1.fffffffeb4590p-3,
                             0x1.999b324f10111p-3, -0x1.55575e506c89fp-3};
constexpr std::int64_t kIntervalOrigin = 0x3fe6000000000000;  // the bits of 0x1.6p-1
// Values in [1 - 0x1p-4, 1 + 0x1.09p-4) take another polynomial; they go to std::log.
constexpr std::int64_t kNearOneLow = 0x3fee000000000000;
constexpr std::int64_t kNearOneHigh = 0x3ff1090000000000;
// Zero, subnormals, infinities, NaNs and negative values (top 16 bits outside 0x0010 ... 0x7fef)
// go to std::log as well.
constexpr std::int64_t kLowestNormalTop = 0x0010;
constexpr std::int64_t kHighestFiniteTop = 0x7fef;

// log of four positive doubles by the library's main path; `others` gets a bit per lane that the
// path does not cover.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d Log4(__m256d x, int& others) {
    const __m256i ix = _mm256_castpd_si256(x);
    const __m256i top = _mm256_srli_epi64(ix, 48);
    const __m256i special =
        _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(kLowestNormalTop), top),
                        _mm256_cmpgt_epi64(top, _mm256_set1_epi64x(kHighestFiniteTop)));
    const __m256i nearOne =
        _mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_set1_epi64x(kNearOneLow), ix),
                            _mm256_cmpgt_epi64(_mm256_set1_epi64x(kNearOneHigh), ix));
    others = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_or_si256(special, nearOne)));

    const __m256i tmp = _mm256_sub_epi64(ix, _mm256_set1_epi64x(kIntervalOrigin));
    const __m256i interval = _mm256_and_si256(_mm256_srli_epi64(tmp, 45), _mm256_set1_epi64x(127));
    // k = tmp >> 52 (arithmetic): the high 32 bits of each lane shifted by 20, then packed.
    const __m256i high = _mm256_srai_epi32(tmp, 20);
    const __m128i k = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(high, _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7)));
    const __m256d kd = _mm256_cvtepi32_pd(k);
    const __m256i iz = _mm256_sub_epi64(
        ix,
        _mm256_and_si256(tmp, _mm256_set1_epi64x(static_cast<std::int64_t>(0xfff0000000000000))));
    const __m256d z = _mm256_castsi256_pd(iz);
    // Each lane's interval as one 16-byte load of its {invc, logc} pair, then a transpose: on
    // the processors we run on this is cheaper than two gathers. Lanes that go to std::log may
    // index anywhere in 0 ... 127, always inside the table.
    alignas(32) std::int64_t slot[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(slot), interval);
    const double* table = &kLogTable[0].invc;
    const __m256d pairs02 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(table + 2 * slot[0])),
                             _mm_loadu_pd(table + 2 * slot[2]), 1);
    const __m256d pairs13 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(table + 2 * slot[1])),
                             _mm_loadu_pd(table + 2 * slot[3]), 1);
    const __m256d invc = _mm256_unpacklo_pd(pairs02, pairs13);
    const __m256d logc = _mm256_unpackhi_pd(pairs02, pairs13);

    const __m256d r = _mm256_fmadd_pd(z, invc, _mm256_set1_pd(-1.0));
    const __m256d w = _mm256_fmadd_pd(kd, _mm256_set1_pd(kLn2Hi), logc);
    const __m256d hi = _mm256_add_pd(r, w);
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d t = _mm256_add_pd(_mm256_sub_pd(w, hi), r);
    const __m256d lo = _mm256_fmadd_pd(kd, _mm256_set1_pd(kLn2Lo), t);
    const __m256d p1 = _mm256_fmadd_pd(r, _mm256_set1_pd(kPoly[2]), _mm256_set1_pd(kPoly[1]));
    const __m256d r3 = _mm256_mul_pd(r, r2);
    const __m256d p2 = _mm256_fmadd_pd(r, _mm256_set1_pd(kPoly[4]), _mm256_set1_pd(kPoly[3]));
    const __m256d lo2 = _mm256_fmadd_pd(r2, _mm256_set1_pd(kPoly[0]), lo);
    const __m256d p = _mm256_fmadd_pd(p2, r2, p1);
    return _mm256_add_pd(_mm256_fmadd_pd(r3, p, lo2), hi);
}

// Four values at a time: squared magnitudes as re * re + im * im, square roots, logarithms.
__attribute__((target("avx2,fma"))) void VectorLogMagnitudes(const std::complex<double>* x,
                                                             int count, double* out) {
    const double* in = reinterpret_cast<const double*>(x);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d magnitude = _mm256_sqrt_pd(Avx2Squares(in, i));
        int others = 0;
        _mm256_storeu_pd(out + i, Log4(magnitude, others));
        if (others != 0) {
            // A magnitude of +0 (silence) is -infinity, as std::log gives it without the detour
            // through its error handling.
            double m[4];
            _mm256_storeu_pd(m, magnitude);
            for (int lane = 0; lane < 4; ++lane) {
                if (others & (1 << lane))
                    out[i + lane] = m[lane] == 0.0 ? kMinusInfinity : std::log(m[lane]);
            }
        }
    }
    ScalarLogMagnitudes(x + i, count - i, out + i);
}

// Compares the vector path with std::log on values from every interval of the table, at many
// scales and positions, and on a spread of other values; true when every result has the same
// bits.
bool VectorPathAgrees() {
    constexpr int kValues = 4096;
    static_assert(kValues % 4 == 0);
    std::complex<double> input[kValues];
    double expected[kValues];
    double got[kValues];
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    for (int round = 0; round < 24; ++round) {
        for (int v = 0; v < kValues; ++v) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // A magnitude between 2^-60 and 2^60 in interval v % 128, at a varying position.
            const std::int64_t interval = v % 128;
            const std::int64_t exponent = static_cast<std::int64_t>(state % 121) - 60;
            const std::uint64_t bits = static_cast<std::uint64_t>(kIntervalOrigin) +
                                       (static_cast<std::uint64_t>(interval) << 45) +
                                       (state >> 23 & ((std::uint64_t{1} << 45) - 1)) +
                                       (static_cast<std::uint64_t>(exponent) << 52);
            double m;
            std::memcpy(&m, &bits, sizeof m);
            // Alternately a real value and one whose parts are spread over both components.
            input[v] =
                (v & 1) ? std::complex<double>(m, 0.0) : std::complex<double>(m * 0.6, m * 0.8);
        }
        input[round] = std::complex<double>(0.0, -0.0);  // silence
        ScalarLogMagnitudes(input, kValues, expected);
        VectorLogMagnitudes(input, kValues, got);
        if (std::memcmp(expected, got, sizeof expected) != 0) return false;
    }
    return true;
}

bool UseVectorPath() {
    static const bool use =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && VectorPathAgrees();
    return use;
}

#endif  // PITCHLOOM_VECTOR_LOG

}  // namespace

void LogMagnitudes(const std::complex<double>* x, int count, double* out) {
#ifdef PITCHLOOM_VECTOR_LOG
    if (UseVectorPath()) {
        VectorLogMagnitudes(x, count, out);
        return;
    }
#endif
    ScalarLogMagnitudes(x, count, out);
}

bool VectorLogInUse() {
#ifdef PITCHLOOM_VECTOR_LOG
    return UseVectorPath();
#else
    return false;
#endif
}

}  // namespace pitchloom
