#include "framework/dsp/CResampleKernel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "framework/core/IMutex.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/CSincKernel.h"
#include "framework/dsp/FirKernelDesigner.h"
#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/RealDftSetup.h"
#include "framework/dsp/ResampleCorrectionTables.h"
#include "framework/dsp/ScaleToSum.h"

namespace {

constexpr int32_t kMaxCachedKernels = 96;

// Made at module start, before any plug-in instance can ask for a kernel.
IMutex gCacheLock(4000);
ResampleKernelHolder gCacheHead;
int32_t gCacheCount = 0;

enum TransitionClass { kNarrow, kMiddle, kWide };

// Window shape (power of a Kaiser window of beta 125), normalised length and pass-band edge
// from the working attenuation (dB, positive) and the transition fraction. Fitted so that the
// stop band from the cut-off upwards reaches the attenuation with the transition below it; the
// fit does not depend on the transition class, whose residue the correction tables carry.
struct KernelShape {
  double power, length, edge;
};

KernelShape FitKernelShape(double attenuation, double transition) {
  KernelShape s;
  s.power = 0.001 * attenuation - 0.01394;
  if (s.power < 0.067665322581) {
    s.length = (0.2975 * attenuation - 2.338) / transition;
  } else {
    s.power = 0.000913 * attenuation - 0.00689;
    s.length = (0.2886 * attenuation - 1.617) / transition;
  }
  s.edge = 0.5 * transition;  // the windowed sinc's cut-off sits in the middle of the transition
  return s;
}

int32_t BitLength(uint32_t v) {
  int32_t n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

// The shape for b and att: the attenuation asked for, corrected for the transition's class.
KernelShape DesignShape(double b, double att, const double* correctionTable) noexcept {
  const double t = b * 0.01;
  const TransitionClass cls = t < 0.1 ? kNarrow : t < 0.25 ? kMiddle : kWide;
  static constexpr double kDelta[3][3] = {{0.21, 0.25, 0.36}, {0.69, 0.73, 1.13}, {1.6, 1.91, 2.25}};
  const int band = att >= 117 ? 0 : att >= 60 ? 1 : 2;
  double working = -att - kDelta[cls][band];

  const int index = std::clamp(int(std::floor(((-working - 49) * 264) / 176.25 + 0.5)), 0, kResampleCorrectionCount - 1);
  const double correction = correctionTable ? correctionTable[index]
                                            : kResampleCorrection[cls][index] / kResampleCorrectionScale[cls];
  working -= correction;
  return FitKernelShape(-working, t);
}

}  // namespace

void ResampleKernelHolder::Reset(CResampleKernel* node) noexcept {
  CResampleKernel* old = mNode;
  mNode = node;
  while (old) {  // iteratively, so that a long list cannot exhaust the stack
    CResampleKernel* next = old->next;
    delete old;
    old = next;
  }
}

CResampleKernel::Size CResampleKernel::SizeFor(double a, double b, double att, const double* correctionTable) noexcept {
  // The designer's half length, counted in taps as CSincKernel::Build counts it.
  const int32_t half = int32_t(std::floor(DesignShape(b, att, correctionTable).length * 0.25 / a));
  return {half, 2 * half + 1, BitLength(uint32_t(2 * half))};
}

bool CResampleKernel::Build(const double* correctionTable) noexcept {
  const KernelShape shape = DesignShape(b, att, correctionTable);
  FirKernelDesigner designer;
  designer.halfLength = shape.length * 0.25 / a;
  designer.w1 = 0;
  designer.w2 = (1 - shape.edge) * std::numbers::pi * a;
  const double window[2] = {125.0, shape.power};
  if (!CSincKernel::Build(designer, FirKernelDesigner::kKaiser, window, true)) return false;

  tapCount = designer.tapCount;
  order = BitLength(uint32_t(tapCount - 1));
  kernelDelay = designer.halfLengthInt;
  const int32_t length = BlockLength();
  delete[] spectrum;
  spectrum = new (std::nothrow) double[2 * size_t(length)]();
  if (!spectrum) return false;
  designer.BuildSymmetricKernel(spectrum, KaiserWindow::Next);
  delete[] taps;
  taps = new (std::nothrow) double[size_t(tapCount)];
  if (!taps) return false;
  std::copy(spectrum, spectrum + tapCount, taps);
  ScaleToSum(taps, tapCount, 1, 1);

  CRealDftSetup* setup = AcquireRealDftSetup(order + 1);
  if (!setup) {
    delete[] spectrum;
    spectrum = nullptr;
    return false;
  }
  // The inverse transform leaves out 2 / (2L); the kernel carries it.
  ScaleToSum(spectrum, tapCount, setup->scale, 1);
  PackedRealDft(2 * length, 1, spectrum, setup->ip, setup->w);
  ReleaseRealDftSetup(setup);
  // Converted from the double spectrum rather than transformed in float, so that the kernel
  // adds no rounding of its own. The double layout's sines carry the opposite sign.
  delete[] floatSpectrum;
  floatSpectrum = new (std::nothrow) float[2 * size_t(length)];
  if (!floatSpectrum) return false;
  floatSpectrum[0] = float(0.5 * spectrum[0]);
  floatSpectrum[length] = float(0.5 * spectrum[1]);
  for (int32_t k = 1; k < length; ++k) {
    floatSpectrum[k] = float(0.5 * spectrum[2 * k]);
    floatSpectrum[length + k] = float(-0.5 * spectrum[2 * k + 1]);
  }
  return true;
}

CResampleKernel* AcquireSharedResampleKernel(double a, double b, double att, int32_t key,
                                             const double* correctionTable) noexcept {
  IScopedLock lock(&gCacheLock);
  CResampleKernel* prev = nullptr;
  for (CResampleKernel* node = gCacheHead.Get(); node; prev = node, node = node->next) {
    if (node->a == a && node->b == b && node->att == att && node->key == key) {
      ++node->refCount;
      if (prev) {  // to the front
        prev->next = node->next;
        node->next = gCacheHead.Release();
        gCacheHead.Reset(node);
      }
      return node;
    }
  }
  if (gCacheCount >= kMaxCachedKernels && prev) {
    // prev is the least recently used node: free it when nobody holds it, else keep it in front.
    CResampleKernel* beforeLast = nullptr;
    for (CResampleKernel* n = gCacheHead.Get(); n != prev; n = n->next) beforeLast = n;
    if (beforeLast) {
      beforeLast->next = nullptr;
      if (prev->refCount == 0) {
        delete prev;
        --gCacheCount;
      } else {
        prev->next = gCacheHead.Release();
        gCacheHead.Reset(prev);
      }
    }
  }
  CResampleKernel* node = new (std::nothrow) CResampleKernel;
  if (!node) return nullptr;
  node->a = a;
  node->b = b;
  node->att = att;
  node->key = key;
  node->refCount = 1;
  if (!node->Build(correctionTable)) {
    delete node;
    return nullptr;
  }
  node->next = gCacheHead.Release();
  gCacheHead.Reset(node);
  ++gCacheCount;
  return node;
}

void ReleaseSharedResampleKernel(CResampleKernel* kernel) noexcept {
  if (!kernel) return;
  IScopedLock lock(&gCacheLock);
  --kernel->refCount;
}

int32_t SharedResampleKernelCount() noexcept {
  IScopedLock lock(&gCacheLock);
  return gCacheCount;
}
