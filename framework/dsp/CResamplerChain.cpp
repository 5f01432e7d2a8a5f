#include "framework/dsp/CResamplerChain.h"

#include <algorithm>
#include <cmath>
#include <new>

CResamplerChain::~CResamplerChain() { Release(); }

void CResamplerChain::Release() noexcept {
  for (auto& s : stages) s.Reset(nullptr);
  stageCount = 0;
  delete fractional;
  fractional = nullptr;
  for (auto& p : pingPong) {
    delete[] p;
    p = nullptr;
  }
  delete[] fractionalOutput;
  fractionalOutput = nullptr;
  output = nullptr;
  mMarked = false;
}

bool CResamplerChain::AddStage(double a, double b, double att, int32_t key, int32_t mode, double& phase) noexcept {
  if (stageCount >= kMaxStages) return false;
  CResampleKernel* kernel = AcquireSharedResampleKernel(a, b, att, key, nullptr);
  if (!kernel) return false;
  auto* stage = new (std::nothrow) CResampleStage(kernel, mode, phase, floatTransforms);
  if (!stage) {
    ReleaseSharedResampleKernel(kernel);
    return false;
  }
  if (!stage->Ready()) {
    delete stage;
    return false;
  }
  phase = stage->fractionalPhase;
  stages[stageCount++].Reset(stage);
  return true;
}

bool CResamplerChain::Setup(double fin, double fout, int32_t maxInputBlock, double b, double att, int32_t key,
                            bool pow2, const PolyphaseDesign& fractionalDesign) noexcept {
  Release();
  mComplete = true;
  if (fin == fout) return true;
  double phase = 0;
  bool done = false;
  double up = 1, down = 1;  // products of the stage factors
  bool ok = true;
  if (fout * 2 > fin) {
    ok = AddStage(fout > fin ? 0.5 : fout * 0.5 / fin, b, att, key, CResampleStage::kUp, phase);
    up = 2;
    if (pow2) {
      int s = 0;
      double r = fin;
      while (r < fout && s < kMaxStages) {
        r *= 2;
        ++s;
      }
      if (r == fout && s >= 1) {
        for (int i = 1; ok && i < s; ++i) ok = AddStage(0.5, i == 1 ? 34 : 45, att, key, CResampleStage::kUp, phase);
        done = true;
      }
    }
  } else {
    double j = 1;
    while (ok && 4 * fout * j <= fin) {
      j *= 2;
      ok = AddStage(0.5, 4 * fout * j > fin ? 34 : 45, att, key, CResampleStage::kDown, phase);
      down *= 2;
    }
    const double a = j * fout / fin;
    if (ok) {
      if (pow2 && a == 0.5) {
        ok = AddStage(0.5, b, att, key, CResampleStage::kDown, phase);
        down *= 2;
        done = true;
      } else {
        ok = AddStage(a, b, att, key, CResampleStage::kSameRate, phase);
      }
    }
  }
  if (!ok) {
    mComplete = false;
    Release();
    return false;
  }

  // Each stage writes at most its input's length times its rate factor: size for that.
  int64_t bound = maxInputBlock;
  int64_t need[2] = {0, 0};
  for (int32_t i = 0; i < stageCount; ++i) {
    const int64_t written = bound << stages[i]->upShift;
    need[i % 2] = std::max(need[i % 2], written);
    bound = stages[i]->mode == CResampleStage::kDown ? (written + 1) / 2 : written;
  }
  for (int k = 0; k < 2; ++k) {
    if (!need[k]) continue;
    pingPong[k] = new (std::nothrow) double[size_t(need[k])]();
    if (!pingPong[k]) ok = false;
  }
  if (ok && !done) {
    const double rate = up * fin / down;
    fractional = new (std::nothrow) CFractionalResampler;
    const int64_t most = int64_t(std::ceil(double(bound) * fout / rate)) + 2;
    fractionalOutput = new (std::nothrow) double[size_t(most)]();
    if (fractional && fractionalOutput) fractional->Setup(rate, fout, phase, fractionalDesign);
    else ok = false;
  }
  if (!ok) {
    mComplete = false;
    Release();
  }
  return ok;
}

int32_t CResamplerChain::Process(const double* input, int32_t count, const double** out) noexcept {
  if (!mComplete) {
    *out = output = input;
    return 0;
  }
  const double* in = input;
  for (int32_t i = 0; i < stageCount; ++i) {
    double* dest = pingPong[i % 2];
    count = stages[i]->Process(in, dest, count);
    in = dest;
  }
  if (fractional) {
    count = fractional->Process(in, fractionalOutput, count);
    in = fractionalOutput;
  }
  *out = output = in;
  return count;
}

void CResamplerChain::Clear() noexcept {
  for (int32_t i = 0; i < stageCount; ++i) stages[i]->Clear();
  if (fractional) fractional->Clear();
}

bool CResamplerChain::MarkSettled() noexcept {
  mMarked = !fractional;
  for (int32_t i = 0; mMarked && i < stageCount; ++i) mMarks[i] = stages[i]->Where();
  return mMarked;
}

void CResamplerChain::ClearToMark() noexcept {
  if (!mMarked) {
    Clear();
    return;
  }
  for (int32_t i = 0; i < stageCount; ++i) stages[i]->ClearTo(mMarks[i]);
}

bool CResamplerChain::TakeStreamOf(const CResamplerChain& from) noexcept {
  if (fractional || from.fractional || !mComplete || !from.mComplete || stageCount != from.stageCount) return false;
  for (int32_t i = 0; i < stageCount; ++i)
    if (!stages[i].Get() || !from.stages[i].Get() || !stages[i]->FiltersAlike(*from.stages[i].Get())) return false;
  for (int32_t i = 0; i < stageCount; ++i) stages[i]->TakeStreamOf(*from.stages[i].Get());
  return true;
}

int32_t CResamplerChain::LatencySamples() const noexcept {
  int32_t latency = fractional ? fractional->LatencySamples() : 0;
  for (int32_t i = stageCount - 1; i >= 0; --i) {
    const CResampleStage& s = *stages[i].Get();
    if (s.mode == CResampleStage::kSameRate) latency += s.latency;
    else if (s.mode == CResampleStage::kDown) latency = s.latency + 2 * latency;
    else latency = (s.latency + latency) / 2;
  }
  return latency;
}
