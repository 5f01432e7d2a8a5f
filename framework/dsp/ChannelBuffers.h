#pragma once
// Multichannel sample buffers: an array of channel pointers, each to its own array of doubles.
// The caller owns what AllocChannelBuffers returns and gives it back to FreeChannelBuffers with
// the same channel count.
#include <algorithm>
#include <cmath>
#include <cstdint>

// New array of `channels` pointers, each to `frames` uninitialised doubles; null when the memory
// cannot be had (nothing is left allocated then).
double** AllocChannelBuffers(uint64_t frames, int channels) noexcept;
void FreeChannelBuffers(double** buffers, int channels) noexcept;

// Copies `frames` samples of each channel to destination[i] + offset; null channels are skipped.
void CopyChannelBuffers(const double* const* source, double* const* destination, uint64_t frames, int channels,
                        uint64_t offset) noexcept;
void CopyChannelSamples(const double* source, double* destination, uint64_t frames, uint64_t offset) noexcept;
void ClearChannelBuffers(double* const* buffers, uint64_t frames, int channels) noexcept;
// Sets every NaN and infinity among `frames` samples of each channel to 0, so that one such sample
// from a host cannot settle in a recursion, a running sum or a delay line; a clean channel costs
// one pass of additions. Null channels are skipped. True when it replaced any.
bool ZeroNonFiniteSamples(double* const* buffers, uint64_t frames, int channels) noexcept;
// ZeroNonFiniteSamples on a copy, in the same pass: frames samples from source to destination
// (apart), every NaN and infinity as 0, each through an addition of 0 so that a block's flushing
// mode turns subnormal input into zeros as any arithmetic on it would. True when it replaced any.
bool CopyFiniteSamples(const double* source, double* destination, uint64_t frames) noexcept;
// CopyFiniteSamples for each of `channels` channels; a null source channel gives silence.
// True when it replaced any.
bool CopyFiniteChannels(const double* const* source, double* const* destination, uint64_t frames,
                        int channels) noexcept;
// Whether every sample of each channel is a number no larger in size than limit (a finite number
// for the largest double); null channels count as clean.
bool AllSamplesWithin(const double* const* buffers, uint64_t frames, int channels, double limit) noexcept;
// Every NaN and infinity to 0 as ZeroNonFiniteSamples does, every other sample held to
// [-limit, limit]: a finite sample too large for what follows (an oversampling filter that sums
// it, a gain) cannot overflow there either.
void HoldSamplesWithin(double* const* buffers, uint64_t frames, int channels, double limit) noexcept;
// One sample as HoldSamplesWithin holds it, for processing that runs sample by sample.
inline double HeldSample(double x, double limit) noexcept {
  return std::isfinite(x) ? std::clamp(x, -limit, limit) : 0.0;
}
