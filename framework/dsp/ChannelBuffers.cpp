/*
 * Allocates, moves, clears and limits per-channel arrays of doubles behind an array of channel
 * pointers. The in-place repair scans a channel first and rewrites it only when the scan fails,
 * while the copying variants do both in the one conversion they are handed. No state is kept
 * between calls.
 */
#include "framework/dsp/ChannelBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/core/SampleConversionForms.h"

double** AllocChannelBuffers(uint64_t frames, int channels) noexcept {
  // The bound keeps frames * sizeof(double) from wrapping in the allocations below.
  if (channels < 0 || frames > PTRDIFF_MAX / sizeof(double)) return nullptr;
  double** buffers = new (std::nothrow) double*[static_cast<size_t>(channels)];
  if (!buffers) return nullptr;
  for (int i = 0; i < channels; ++i) {
    buffers[i] = new (std::nothrow) double[static_cast<size_t>(frames)];
    if (!buffers[i]) {
      // Channels 0 to i - 1 exist at this point and the later pointers are uninitialised, so the
      // count passed must be i, not channels.
      FreeChannelBuffers(buffers, i);
      return nullptr;
    }
  }
  return buffers;
}

void FreeChannelBuffers(double** buffers, int channels) noexcept {
  if (!buffers) return;
  for (int i = 0; i < channels; ++i) delete[] buffers[i];
  delete[] buffers;
}

void CopyChannelBuffers(const double* const* source, double* const* destination, uint64_t frames, int channels,
                        uint64_t offset) noexcept {
  if (!source || !destination) return;
  for (int i = 0; i < channels; ++i) CopyChannelSamples(source[i], destination[i], frames, offset);
}

void CopyChannelSamples(const double* source, double* destination, uint64_t frames, uint64_t offset) noexcept {
  if (!source || !destination || frames == 0) return;
  // memmove, so source and destination may overlap.
  std::memmove(destination + offset, source, static_cast<size_t>(frames) * sizeof(double));
}

void ClearChannelBuffers(double* const* buffers, uint64_t frames, int channels) noexcept {
  if (!buffers) return;
  for (int i = 0; i < channels; ++i)
    if (buffers[i]) std::memset(buffers[i], 0, static_cast<size_t>(frames) * sizeof(double));
}

namespace {

bool SamplesFinite(const double* x, uint64_t frames) noexcept {
  // x - x is 0 for every finite sample and NaN otherwise; four sums keep the adds independent.
  double sums[4] = {};
  uint64_t n = 0;
  for (; n + 4 <= frames; n += 4)
    for (int k = 0; k < 4; ++k) sums[k] += x[n + k] - x[n + k];
  // The remainder after the groups of four: with 10 frames the loop above covers 0 to 7 and this
  // one 8 and 9.
  for (; n < frames; ++n) sums[0] += x[n] - x[n];
  // One NaN in any sum makes the total NaN, which is not equal to 0.
  return sums[0] + sums[1] + sums[2] + sums[3] == 0;
}

}  // namespace

bool ZeroNonFiniteSamples(double* const* buffers, uint64_t frames, int channels) noexcept {
  if (!buffers) return false;
  bool replaced = false;
  for (int i = 0; i < channels; ++i) {
    double* x = buffers[i];
    if (!x || SamplesFinite(x, frames)) continue;
    for (uint64_t n = 0; n < frames; ++n) {
      if (!std::isfinite(x[n])) x[n] = 0;
    }
    replaced = true;
  }
  return replaced;
}

bool CopyFiniteSamples(const double* source, double* destination, uint64_t frames) noexcept {
  // The conversion takes the destination first, the reverse of this function's order.
  return ChosenSampleConversion().finiteFromDouble(destination, source, static_cast<int64_t>(frames));
}

bool CopyFiniteChannels(const double* const* source, double* const* destination, uint64_t frames,
                        int channels) noexcept {
  bool replaced = false;
  for (int i = 0; i < channels; ++i) {
    // Only a source channel may be null here; both pointer arrays and each destination channel
    // must exist.
    if (source[i])
      replaced |= CopyFiniteSamples(source[i], destination[i], frames);
    else
      std::fill(destination[i], destination[i] + frames, 0.0);
  }
  return replaced;
}

bool AllSamplesWithin(const double* const* buffers, uint64_t frames, int channels, double limit) noexcept {
  if (!buffers) return true;
  for (int i = 0; i < channels; ++i) {
    const double* x = buffers[i];
    if (!x) continue;
    // A NaN fails every comparison: one test finds it, an infinity and a large number alike.
    bool outside = false;
    for (uint64_t n = 0; n < frames; ++n) outside |= !(std::fabs(x[n]) <= limit);
    if (outside) return false;
  }
  return true;
}

void HoldSamplesWithin(double* const* buffers, uint64_t frames, int channels, double limit) noexcept {
  // This has to come before the clamp: std::clamp hands a NaN back unchanged, as its comparisons
  // are false, and would turn an infinity into the limit instead of 0. The limit must not be
  // negative, or the clamp's bounds would cross.
  ZeroNonFiniteSamples(buffers, frames, channels);
  for (int i = 0; i < channels; ++i)
    if (double* x = buffers ? buffers[i] : nullptr)
      for (uint64_t n = 0; n < frames; ++n) x[n] = std::clamp(x[n], -limit, limit);
}
