/*
 * Computes sixteen neighbouring rows together by multiplying each broadcast coefficient with four
 * unaligned vectors of x, so each lane adds up one row in the scalar loop's order. Processors
 * other than x86 get an empty body under the same name.
 */
#include "framework/dsp/ResampleDotRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace resamplewide {

// Four vectors in flight hide the multiply-add's latency.
void DotRows(const double* h, int32_t taps, const double* x, double* out, int32_t rows) noexcept {
  // Groups are stored whole: rows = 20 runs r = 0 and 16, writes out[0 .. 31] and reads x up to
  // index 31 + taps - 1.
  for (int32_t r = 0; r < rows; r += 16) {
    const double* p = x + r;
    __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
    for (int32_t j = 0; j < taps; ++j) {
      const __m256d c = _mm256_broadcast_sd(h + j);
      a0 = _mm256_fmadd_pd(c, _mm256_loadu_pd(p + j), a0);
      a1 = _mm256_fmadd_pd(c, _mm256_loadu_pd(p + j + 4), a1);
      a2 = _mm256_fmadd_pd(c, _mm256_loadu_pd(p + j + 8), a2);
      a3 = _mm256_fmadd_pd(c, _mm256_loadu_pd(p + j + 12), a3);
    }
    _mm256_storeu_pd(out + r, a0);
    _mm256_storeu_pd(out + r + 4, a1);
    _mm256_storeu_pd(out + r + 8, a2);
    _mm256_storeu_pd(out + r + 12, a3);
  }
}

}  // namespace resamplewide
#else
namespace resamplewide {

// Elsewhere the rows never come here.
void DotRows(const double*, int32_t, const double*, double*, int32_t) noexcept {}

}  // namespace resamplewide
#endif
