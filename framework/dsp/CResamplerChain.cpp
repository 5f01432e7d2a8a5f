/*
 * Converts a stream of samples from one rate to another through a chain of doubling, halving and
 * low-pass stages and, where these don't make the whole ratio, a fractional resampler after them.
 * Setup plans the stages from the two rates, builds them in order and sizes the buffers; Process
 * then passes each block along them through two alternating buffers and hands back a pointer to
 * the result. StagesLatency works from the same plan without building a chain. Marks and stream
 * copies are for chains without a fractional resampler.
 */
#include "framework/dsp/CResamplerChain.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The stages that take fin to fout, first to last, and what they leave to a fractional resampler.
struct StagePlan {
  struct Stage {
    double a, b;
    int32_t mode;
  };
  Stage stages[CResamplerChain::kMaxStages];
  int32_t count = 0;
  bool fits = true;         // no more stages than a chain holds
  bool stagesAlone = false;  // the stages make the whole ratio: no fractional resampler follows
  // up stays 2 when more doublings follow the first: Setup reads these products only for the rate
  // a fractional resampler starts from, and such a plan has none.
  double up = 1, down = 1;  // products of the stage factors

  // A stage too many is dropped and clears fits, which ends the halving loop and makes Setup
  // refuse the plan.
  void Add(double a, double b, int32_t mode) noexcept {
    if (count < CResamplerChain::kMaxStages)
      stages[count++] = {a, b, mode};
    else
      fits = false;
  }
};

StagePlan PlanStages(double fin, double fout, double b, bool pow2) noexcept {
  StagePlan plan;
  if (fout * 2 > fin) {
    plan.Add(fout > fin ? 0.5 : fout * 0.5 / fin, b, CResampleStage::kUp);
    plan.up = 2;
    if (pow2) {
      int s = 0;
      double r = fin;
      // Doubling a double is exact, so the comparison with fout below can be too: 44100 to 176400
      // gives s = 2, the stage already added and one more. The cap on s bounds the search.
      while (r < fout && s < CResamplerChain::kMaxStages) {
        r *= 2;
        ++s;
      }
      if (r == fout && s >= 1) {
        for (int i = 1; i < s; ++i) plan.Add(0.5, i == 1 ? 34 : 45, CResampleStage::kUp);
        plan.stagesAlone = true;
      }
    }
  } else {
    double j = 1;
    while (plan.fits && 4 * fout * j <= fin) {
      j *= 2;
      plan.Add(0.5, 4 * fout * j > fin ? 34 : 45, CResampleStage::kDown);
      plan.down *= 2;
    }
    // Leaving the loop with fits still set puts a above 0.25 and at most 0.5. For 192000 to 44100
    // there is one halving, to 96000, and a is 0.459; for 192000 to 48000 a is exactly 0.5, so
    // with pow2 a second halving ends the chain.
    const double a = j * fout / fin;
    if (pow2 && a == 0.5) {
      plan.Add(0.5, b, CResampleStage::kDown);
      plan.down *= 2;
      plan.stagesAlone = true;
    } else {
      plan.Add(a, b, CResampleStage::kSameRate);
    }
  }
  return plan;
}

// At the input rate, from each stage's mode and latency (at its filtering rate), first to last,
// and the fractional resampler's latency after them.
int32_t ChainLatency(const int32_t* modes, const int32_t* latencies, int32_t count, int32_t fractionalLatency) noexcept {
  int32_t latency = fractionalLatency;
  // Going backwards, latency holds the delay of what follows stage i, at that stage's output rate.
  // A halving filters at its input rate, so the later delay counts double; a doubling filters at
  // its output rate, so the sum is halved, rounding down. Halvings of 100 and 50 give 50, then 100
  // + 2 * 50 = 200.
  for (int32_t i = count - 1; i >= 0; --i) {
    if (modes[i] == CResampleStage::kSameRate) latency += latencies[i];
    else if (modes[i] == CResampleStage::kDown) latency = latencies[i] + 2 * latency;
    else latency = (latencies[i] + latency) / 2;
  }
  return latency;
}

}  // namespace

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
  // The marks are positions in the stages just dropped.
  mMarked = false;
}

// phase goes in as what the stage before left over and comes out as what this one leaves, so
// stages must be added in stream order.
bool CResamplerChain::AddStage(double a, double b, double att, int32_t key, int32_t mode, double& phase) noexcept {
  if (stageCount >= kMaxStages) return false;
  CResampleKernel* kernel = AcquireSharedResampleKernel(a, b, att, key, nullptr);
  if (!kernel) return false;
  auto* stage = new (std::nothrow) CResampleStage(kernel, mode, phase, floatTransforms);
  if (!stage) {
    // The constructor takes over the kernel reference, so it is given back here only when no stage
    // was made; a stage that is not ready returns it in its destructor.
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
  const StagePlan plan = PlanStages(fin, fout, b, pow2);
  double phase = 0;
  bool ok = plan.fits;
  for (int32_t i = 0; ok && i < plan.count; ++i) {
    const StagePlan::Stage& stage = plan.stages[i];
    ok = AddStage(stage.a, stage.b, att, key, stage.mode, phase);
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
    // A halving too needs room for its whole input, as CResampleStage::Process asks. With blocks
    // of 512 and two doublings the buffers hold 1024 and 2048.
    const int64_t written = bound << stages[i]->upShift;
    need[i % 2] = std::max(need[i % 2], written);
    bound = stages[i]->mode == CResampleStage::kDown ? (written + 1) / 2 : written;
  }
  for (int k = 0; k < 2; ++k) {
    if (!need[k]) continue;
    pingPong[k] = new (std::nothrow) double[size_t(need[k])]();
    if (!pingPong[k]) ok = false;
  }
  if (ok && !plan.stagesAlone) {
    const double rate = plan.up * fin / plan.down;
    fractional = new (std::nothrow) CFractionalResampler;
    // For 44100 to 48000 in blocks of 512, bound is 1024 at 88200, so this is 558 + 2.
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

// count must not exceed Setup's maxInputBlock, which sized the buffers. With equal rates out is
// the input itself; otherwise it points into the chain's buffers, which the next call overwrites.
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
  // Only stage positions are recorded, so a chain with a fractional resampler stays unmarked and
  // ClearToMark falls back to a full Clear.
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
  // Every pair is checked before the first copy, so a refusal leaves this chain unchanged.
  for (int32_t i = 0; i < stageCount; ++i)
    if (!stages[i].Get() || !from.stages[i].Get() || !stages[i]->FiltersAlike(*from.stages[i].Get())) return false;
  for (int32_t i = 0; i < stageCount; ++i) stages[i]->TakeStreamOf(*from.stages[i].Get());
  return true;
}

int32_t CResamplerChain::LatencySamples() const noexcept {
  int32_t modes[kMaxStages], latencies[kMaxStages];
  for (int32_t i = 0; i < stageCount; ++i) {
    modes[i] = stages[i]->mode;
    latencies[i] = stages[i]->latency;
  }
  return ChainLatency(modes, latencies, stageCount, fractional ? fractional->LatencySamples() : 0);
}

// Returns -1 when the stages don't fit or a fractional resampler would have to follow them.
int32_t CResamplerChain::StagesLatency(double fin, double fout, double b, double att, bool pow2) noexcept {
  if (fin == fout) return 0;
  const StagePlan plan = PlanStages(fin, fout, b, pow2);
  if (!plan.fits || !plan.stagesAlone) return -1;
  int32_t modes[kMaxStages], latencies[kMaxStages];
  double phase = 0;
  for (int32_t i = 0; i < plan.count; ++i) {
    const StagePlan::Stage& stage = plan.stages[i];
    // The chain's kernels come from the shared cache, built without a correction table; Build
    // centres them on a whole tap.
    const CResampleKernel::Size size = CResampleKernel::SizeFor(stage.a, stage.b, att, nullptr);
    const CResampleStage::Placement placed =
        CResampleStage::Place(size.kernelDelay, int32_t(1) << size.order, 0.0, stage.mode, phase);
    modes[i] = stage.mode;
    latencies[i] = placed.latency;
    phase = placed.phase;
  }
  return ChainLatency(modes, latencies, plan.count, 0);
}
