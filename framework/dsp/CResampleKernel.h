#pragma once
// Low-pass kernels of the resampler stages, designed once per distinct (cut-off, transition,
// attenuation, key) in the whole process and shared by every stage that asks for the same set.
// The cache is a most-recently-used list under one process-wide lock; the kernel design runs
// with that lock held and takes the real-DFT pool lock inside it (never the other way round).
#include <cstdint>

struct CResampleKernel {
  double a = 0;    // cut-off as a fraction of the stage's Nyquist frequency
  double b = 0;    // transition width, percent of the cut-off
  double att = 0;  // stop-band attenuation, dB
  int32_t key = 0;
  CResampleKernel* next = nullptr;  // owned: the rest of the cache list
  int32_t refCount = 0;
  int32_t kernelDelay = 0;  // samples from the first tap to the centre tap
  double fractionalDelay = 0;
  int32_t tapCount = 0;
  int32_t order = 0;            // block length L = 2^order, the smallest power of two above tapCount - 1
  double* spectrum = nullptr;   // 2L doubles: packed real DFT of the zero-padded taps
  double* taps = nullptr;       // tapCount doubles summing to one
  // The same spectrum for CFloatRealDft's transforms of 2L: its packed layout, scaled for its
  // inverse (which leaves out 1 / 2L).
  float* floatSpectrum = nullptr;

  CResampleKernel() = default;
  CResampleKernel(const CResampleKernel&) = delete;
  CResampleKernel& operator=(const CResampleKernel&) = delete;
  ~CResampleKernel() {
    delete[] spectrum;
    delete[] taps;
    delete[] floatSpectrum;
  }

  int32_t BlockLength() const noexcept { return int32_t(1) << order; }

  // The lengths Build gives a kernel of a, b and att, without designing it.
  struct Size {
    int32_t kernelDelay, tapCount, order;
  };
  static Size SizeFor(double a, double b, double att, const double* correctionTable) noexcept;

  // Designs the taps for a, b and att and stores their spectrum. correctionTable, when given,
  // holds 265 attenuation corrections in dB in place of the built-in ones. False when memory or
  // a transform table set cannot be had.
  bool Build(const double* correctionTable) noexcept;
};

// Owns a kernel node together with every node linked after it.
class ResampleKernelHolder {
public:
  ResampleKernelHolder() = default;
  ~ResampleKernelHolder() { Reset(nullptr); }
  ResampleKernelHolder(const ResampleKernelHolder&) = delete;
  ResampleKernelHolder& operator=(const ResampleKernelHolder&) = delete;

  void Reset(CResampleKernel* node) noexcept;
  CResampleKernel* Get() const noexcept { return mNode; }
  CResampleKernel* Release() noexcept {
    CResampleKernel* n = mNode;
    mNode = nullptr;
    return n;
  }

private:
  CResampleKernel* mNode = nullptr;
};

// The cached kernel for (a, b, att, key) with its reference count raised by one, designed on
// first request; null when it cannot be built. Each successful call needs one release.
CResampleKernel* AcquireSharedResampleKernel(double a, double b, double att, int32_t key,
                                             const double* correctionTable) noexcept;
// Lowers the reference count; the kernel stays cached until it is evicted. Null is ignored.
void ReleaseSharedResampleKernel(CResampleKernel* kernel) noexcept;
// Number of kernels in the cache (at most 96 once the older ones are unreferenced).
int32_t SharedResampleKernelCount() noexcept;
