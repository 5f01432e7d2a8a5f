#pragma once
// Long FIR filtering of one or two channels with a short latency: the impulse is cut into
// consecutive slices, each run by a CPartitionedConvolver stage whose block grows with the
// slice's position, so that the first stage answers after f/2 samples (at once when it is a
// direct FIR) while the tail runs on large, cheap transforms. Stage outputs are padded by their
// start offsets so that they line up on the impulse's time axis, and summed.
//
// Per audio block: optionally ReloadImpulse, then PushInput, ProcessAvailable, read through
// OutputReadPointers and ConsumeOutput. A new impulse of the same plan can also be made ready on
// another thread (PrepareKernels) and put to work by the audio thread (SwapKernels).
#include <memory>

#include "framework/core/PointerList.h"
#include "framework/dsp/CPartitionedConvolver.h"
#include "framework/dsp/ConvolverImpulse.h"
#include "framework/dsp/SampleFifo.h"

class CLowLatencyConvolver {
public:
  CLowLatencyConvolver() noexcept = default;
  ~CLowLatencyConvolver();
  CLowLatencyConvolver(const CLowLatencyConvolver&) = delete;
  CLowLatencyConvolver& operator=(const CLowLatencyConvolver&) = delete;

  // Builds the stages for the impulse from `offset`, at most maxLength samples (0: all), with
  // FFT sizes up to 2 x |maxPartition| (524288 for 0), a first size from minSize (a power of two
  // above 128 gives minSize / 2, else 64) that is above blockSize, and a direct first stage when
  // blockSize is 0. Returns the latency.
  int LoadImpulse(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength, int offset,
                  int blockSize, bool keepChannels) noexcept;
  // Replaces the partitions of the running stages; the queues, rings, tails and a direct first
  // stage's history run on, so the new impulse takes effect block by block. Arguments that give another stage plan build the stages
  // anew instead, keeping the output stream in step with the input. Returns the latency.
  int ReloadImpulse(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength, int offset,
                    int blockSize, bool keepChannels) noexcept;

  // An impulse's stages made ready away from the convolver (on any thread), for SwapKernels.
  struct Kernels {
    std::unique_ptr<CPartitionedConvolver::Kernel[]> stages;
    std::unique_ptr<int[]> starts;
    int count = 0;
  };
  // What LoadImpulse(impulse, maxPartition, minSize, 0, 0, blockSize, keepChannels) takes of the
  // impulse, stage by stage, into kernels; false when memory cannot be had or the plan has a
  // direct stage (blockSize 0).
  static bool PrepareKernels(Kernels& kernels, const ConvolverImpulse& impulse, int maxPartition, int minSize,
                             int blockSize, bool keepChannels) noexcept;
  // Kernels of the running plan in exchange for the stages' own, which kernels then hold: as
  // ReloadImpulse with the same plan, without allocating or transforming anything. False,
  // nothing exchanged, for kernels of another plan.
  bool SwapKernels(Kernels& kernels) noexcept;

  void Clear() noexcept;
  void PushInput(const double* const* input, int count, int channels) noexcept;
  // Returns min(wanted, unread output of channel 0).
  int ProcessAvailable(int wanted, bool noShare) noexcept;
  const double* const* OutputReadPointers() noexcept;
  void ConsumeOutput(int count) noexcept;
  int LatencySamples() const noexcept;

  int StageCount() const noexcept { return mStages.Count(); }
  const CPartitionedConvolver* Stage(int index) const noexcept { return mStages.At<CPartitionedConvolver>(index); }

private:
  struct StagePlan {
    int fftSize;
    int start;
    int length;
    bool direct;
  };
  // Calls visit(stage index, plan) for every stage of the plan; returns the stage count.
  template <typename Visit>
  static int Plan(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength, int offset,
                  int blockSize, Visit visit) noexcept;
  bool PlanMatches(const ConvolverImpulse& impulse, int maxPartition, int minSize, int maxLength, int offset,
                   int blockSize) const noexcept;
  void DeleteStages() noexcept;

  PointerList mStages;
  SampleFifo mOutput[2];
  const double* mOutputPointers[2] = {nullptr, nullptr};
  int mChannels = 2;
  bool mReset = true;
};
