/*
 * Convolves with a long impulse at low latency by cutting it into consecutive stages whose
 * transforms grow with their distance from the start. Plan computes the cuts, and loading,
 * matching and kernel preparation all go through it, so they agree on the layout. PushInput gives
 * the same input to every stage and, after a reset, delays each output by that stage's place in
 * the impulse. ProcessAvailable sums what all stages have ready into mOutput, which the caller
 * reads through OutputReadPointers and releases with ConsumeOutput.
 */
#include "framework/dsp/CLowLatencyConvolver.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "framework/dsp/FftTables.h"

namespace {

// The output FIFOs reserve and consume in bytes, so sample counts are multiplied by this.
constexpr int kSample = static_cast<int>(sizeof(double));

}  // namespace

CLowLatencyConvolver::~CLowLatencyConvolver() { DeleteStages(); }

void CLowLatencyConvolver::DeleteStages() noexcept { mStages.DeleteAll<CPartitionedConvolver>(); }

template <typename Visit>
int CLowLatencyConvolver::Plan(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength,
                               int offset, int blockSize, Visit visit) noexcept {
  int largest = 2 * std::abs(maxPartition);
  if (largest == 0 || largest > kFftMaxSize) largest = kFftMaxSize;
  int first = (minSize > 128 && (minSize & (minSize - 1)) == 0) ? minSize / 2 : 64;
  // Picks the first power of two above the block size, from 16 up: a block of 100 gives 128, and
  // one of 64 gives 128 too, since the loop continues on equality.
  if (first < 2 * blockSize) {
    first = 16;
    while (first <= blockSize && first < kFftMaxSize) first *= 2;
  }
  first = std::min(first, kFftMaxSize);
  int remaining = impulse.Length() - offset;
  if (maxLength > 0) remaining = std::min(remaining, maxLength);
  int start = 0, length = first, size = first, index = 0;
  // From start s on, a stage uses a transform of 2s, whose half is s, so its partition is no
  // longer than its distance from the start. With blockSize 0, first 64, a large enough cap and
  // 1000 samples, the stages are 64 direct, 192 with size 128, and 744 with size 512. The body
  // runs at least once, so an empty impulse still gets a stage.
  do {
    const bool direct = blockSize == 0 && start == 0;
    // A short remainder joins this stage instead of opening another: up to three times its length,
    // or twice for a direct stage.
    if (remaining <= (3 - (direct ? 1 : 0)) * length) length = remaining;
    // At the cap the size can grow no further, so this stage takes all that is left and the loop
    // ends.
    if (size >= largest) {
      size = largest;
      length = remaining;
    }
    if (!visit(index, StagePlan{size, start, length, direct})) return -1;
    ++index;
    remaining -= length;
    start += length;
    length = 3 * start;
    size = 2 * start;
  } while (remaining > 0);
  return index;
}

int CLowLatencyConvolver::LoadImpulse(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength,
                                      int offset, int blockSize, bool keepChannels) noexcept {
  mReset = true;
  DeleteStages();
  Plan(impulse, maxPartition, minSize, maxLength, offset, blockSize, [&](int, StagePlan plan) {
    auto* stage = new (std::nothrow) CPartitionedConvolver;
    if (!stage) return false;
    stage->LoadImpulse(impulse, plan.fftSize, plan.start + offset, plan.length, plan.direct, keepChannels, true);
    stage->startOffset = plan.start;
    stage->primeCount = 0;
    // The list takes ownership only on success; otherwise the stage must be deleted here.
    if (!mStages.Append(stage)) {
      delete stage;
      return false;
    }
    return true;
  });
  // Room for what one call may leave unread, taken at set-up.
  const CPartitionedConvolver* first = Stage(0);
  const int firstSize = first && !first->IsDirect() ? first->FftSize() : 128;
  for (SampleFifo& output : mOutput) output.Reserve((4 * firstSize + 2 * std::max(blockSize, 0)) * kSample);
  return LatencySamples();
}

bool CLowLatencyConvolver::PlanMatches(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength,
                                       int offset, int blockSize) const noexcept {
  const int count = Plan(impulse, maxPartition, minSize, maxLength, offset, blockSize, [&](int index, StagePlan plan) {
    const CPartitionedConvolver* stage = Stage(index);
    if (!stage || stage->startOffset != plan.start || stage->IsDirect() != plan.direct) return false;
    // A direct stage has no transform layout to compare.
    if (plan.direct) return true;
    // The stage's ring is sized for its transform and partition count.
    const int half = plan.fftSize / 2;
    // Rounds up: 744 samples at a half size of 256 need (744 + 255) / 256 = 3 partitions.
    const int partitions = plan.length > 0 ? (plan.length + half - 1) / half : 0;
    return stage->FftSize() == plan.fftSize && stage->PartitionCount() == partitions;
  });
  // Also catches a new plan with fewer stages than are loaded, which the visits alone would
  // accept.
  return count == StageCount();
}

int CLowLatencyConvolver::ReloadImpulse(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength,
                                        int offset, int blockSize, bool keepChannels) noexcept {
  if (!PlanMatches(impulse, maxPartition, minSize, maxLength, offset, blockSize)) {
    // The input already pushed into the old stages is lost with them; silence stands in for its
    // output so that output sample t still answers input sample t.
    const CPartitionedConvolver* first = Stage(0);
    const int pending = (first && !mReset) ? first->PendingSamples() : 0;
    // Saved first because LoadImpulse sets mReset; without earlier input there is nothing to stand
    // in for.
    const bool reset = mReset;
    LoadImpulse(impulse, maxPartition, minSize, maxLength, offset, blockSize, keepChannels);
    if (!reset)
      for (int ch = 0; ch < mChannels; ++ch)
        mOutput[ch].WriteSamples(nullptr, pending);
    return LatencySamples();
  }
  // A direct first stage keeps its history too: emptying it would convolve the start of every
  // block after a reload with silence instead of the samples before it.
  Plan(impulse, maxPartition, minSize, maxLength, offset, blockSize, [&](int index, StagePlan plan) {
    CPartitionedConvolver* stage = mStages.At<CPartitionedConvolver>(index);
    // The last argument is false here and true in LoadImpulse: the stages stay in place and keep
    // their input history.
    stage->LoadImpulse(impulse, plan.fftSize, plan.start + offset, plan.length, plan.direct, keepChannels, false);
    stage->startOffset = plan.start;
    stage->primeCount = 0;
    return true;
  });
  return LatencySamples();
}

bool CLowLatencyConvolver::PrepareKernels(Kernels& kernels, const ConvolverImpulse& impulse, int maxPartition,
                                          int minSize, int blockSize, bool keepChannels) noexcept {
  // Plan makes a direct stage only for a block size of 0, so past this check all stages are
  // partitioned ones that can take a prepared kernel.
  if (blockSize <= 0) return false;
  const int count = Plan(impulse, maxPartition, minSize, 0, 0, blockSize, [](int, StagePlan) { return true; });
  if (count <= 0) return false;
  kernels.stages.reset(new (std::nothrow) CPartitionedConvolver::Kernel[size_t(count)]);
  kernels.starts.reset(new (std::nothrow) int[size_t(count)]);
  kernels.count = 0;
  if (!kernels.stages || !kernels.starts) return false;
  ConvolverImpulse slice;
  slice.SetChannelCount(impulse.channelCount);
  const int channels = slice.channelCount;
  const int done = Plan(impulse, maxPartition, minSize, 0, 0, blockSize, [&](int index, StagePlan plan) {
    if (slice.SetLength(plan.length) != plan.length) return false;
    for (int c = 0; c < channels; ++c) std::copy_n(impulse.Samples(c) + plan.start, plan.length, slice.Samples(c));
    kernels.starts[index] = plan.start;
    return CPartitionedConvolver::PrepareKernel(kernels.stages[index], slice, plan.fftSize, keepChannels);
  });
  if (done != count) return false;
  // Set only once every kernel is built. Until then the count is 0, which SwapKernels refuses, so
  // a partial set cannot be swapped in.
  kernels.count = count;
  return true;
}

bool CLowLatencyConvolver::SwapKernels(Kernels& kernels) noexcept {
  if (kernels.count != StageCount() || kernels.count == 0) return false;
  // All stages are checked before the first swap, so a refusal leaves the old impulse whole and
  // not a mix of two.
  for (int i = 0; i < kernels.count; ++i)
    if (!Stage(i)->Fits(kernels.stages[i]) || Stage(i)->startOffset != kernels.starts[i]) return false;
  for (int i = 0; i < kernels.count; ++i) mStages.At<CPartitionedConvolver>(i)->SwapKernel(kernels.stages[i]);
  return true;
}

void CLowLatencyConvolver::Clear() noexcept {
  for (int i = 0; i < StageCount(); ++i) mStages.At<CPartitionedConvolver>(i)->Clear();
  mOutput[0].Clear();
  mOutput[1].Clear();
  mReset = true;
}

void CLowLatencyConvolver::PushInput(const double* const* input, int count, int channels) noexcept {
  channels = std::clamp(channels, 1, 2);
  mChannels = channels;
  const bool reset = mReset;
  mReset = false;
  const int stages = StageCount();
  for (int i = 0; i < stages; ++i) {
    CPartitionedConvolver* stage = mStages.At<CPartitionedConvolver>(i);
    if (reset) {
      // Middle stages start a quarter partition early, so their large transforms fall in other
      // calls than those of their neighbours.
      stage->primeCount = (i >= 1 && i <= stages - 2) ? stage->Latency() / 4 : 0;
      if (stage->primeCount > 0) stage->PushInput(nullptr, stage->primeCount, channels);
    }
    stage->PushInput(input, count, channels);
    // A stage whose part begins at impulse sample 256 must answer 256 samples later. The padding
    // is added once after a reset, and the delay then persists in the stage's output queue.
    if (reset) stage->PadOutput(stage->startOffset, channels);
  }
}

int CLowLatencyConvolver::ProcessAvailable(int wanted, bool noShare) noexcept {
  const int stages = StageCount();
  int n = wanted;
  for (int i = 0; i < stages; ++i) {
    CPartitionedConvolver* stage = mStages.At<CPartitionedConvolver>(i);
    // The slowest stage sets the count, with priming samples left out because they are dropped
    // below. The result can be zero or negative while a stage is still filling, hence the n > 0
    // test.
    n = std::min(n, stage->ProcessAvailable(wanted + stage->primeCount, noShare) - stage->primeCount);
  }
  if (n > 0 && stages > 0) {
    double* out[2] = {nullptr, nullptr};
    // Appends n silent samples to serve as the accumulator for the stages' sums.
    for (int ch = 0; ch < mChannels; ++ch) out[ch] = mOutput[ch].WriteSamples(nullptr, n);
    for (int i = 0; i < stages; ++i) {
      CPartitionedConvolver* stage = mStages.At<CPartitionedConvolver>(i);
      if (stage->primeCount > 0) {
        stage->ConsumeOutput(stage->primeCount);
        stage->primeCount = 0;
      }
      const double* const* from = stage->OutputReadPointers();
      for (int ch = 0; ch < mChannels; ++ch)
        if (out[ch] && from[ch])
          for (int j = 0; j < n; ++j) out[ch][j] += from[ch][j];
      // Every stage gives up the same n samples, even if a channel had no buffer to add to;
      // otherwise the stages would drift apart.
      stage->ConsumeOutput(n);
    }
  }
  // Counts output left unread by earlier calls as well, so it can exceed n.
  return std::min(wanted, mOutput[0].UnreadSamples());
}

const double* const* CLowLatencyConvolver::OutputReadPointers() noexcept {
  for (int ch = 0; ch < 2; ++ch) mOutputPointers[ch] = mOutput[ch].ReadPointer();
  return mOutputPointers;
}

void CLowLatencyConvolver::ConsumeOutput(int count) noexcept {
  for (int ch = 0; ch < 2; ++ch) mOutput[ch].Consume(count * kSample);
}

int CLowLatencyConvolver::LatencySamples() const noexcept {
  const CPartitionedConvolver* first = Stage(0);
  // The first stage alone decides, as later ones are already delayed by their start in the
  // impulse.
  return first ? first->Latency() : 0;
}
