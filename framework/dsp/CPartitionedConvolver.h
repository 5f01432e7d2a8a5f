#pragma once
// One stage of FFT convolution of one or two channels with a slice of an impulse response: a
// uniformly partitioned overlap-add convolver (block H = N/2, P partitions, a ring of the last P
// input-block spectra), or, for a short slice, a direct time-domain FIR. Fed and drained through
// queues, so its owner may push and pull any number of samples per call; the impulse may be
// replaced while the queues, the spectrum ring and the overlap tails run on.
//
// Output sample t answers input sample t; it is there once the block holding t is complete (at
// most H samples later; at once in direct mode). Spectra are double complex in the FFT's own order
// (only multiplied position by position), or, for an owner whose error budget allows it, single
// precision real spectra (CFloatRealDft): a quarter of the memory and eight lanes a pass, with
// rounding near -140 dB of the signal; queues and output stay double either way, and the tails
// are kept as the transform gives them.
#include "framework/core/HeapBuffer.h"
#include "framework/dsp/ChunkFifo.h"
#include "framework/dsp/ConvolverImpulse.h"
#include "framework/dsp/FloatRealDft.h"
#include "framework/dsp/SampleFifo.h"

class CPartitionedConvolver {
public:
  static constexpr int kSlots = 2;  // channels of input and of impulse
  CPartitionedConvolver() noexcept;
  CPartitionedConvolver(const CPartitionedConvolver&) = delete;
  CPartitionedConvolver& operator=(const CPartitionedConvolver&) = delete;

  // Takes the slice [offset, offset + maxLength) of the impulse (maxLength 0: to the end).
  // fftSize < 1 chooses the size: the least power of two from 32 that holds twice the slice,
  // limited to 2 x -fftSize when fftSize < -15. Without keepChannels, equal impulse channels are
  // merged. clear empties the queues in direct mode. Returns the latency H (0 in direct mode).
  // A load that changes N or P while channels run rebuilds their rings.
  int LoadImpulse(const ConvolverImpulse& impulse, int fftSize, int offset, int maxLength, bool direct,
                  bool keepChannels, bool clear) noexcept;
  // Single precision spectra from the next LoadImpulse on (a change then rebuilds running rings).
  void SetFloatSpectra(bool floatSpectra) noexcept { mFloatSpectraWanted = floatSpectra; }
  // An impulse's partitions made ready away from the convolver (on any thread), for SwapKernel.
  struct Kernel {
    HeapBuffer partitions[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
    HeapBuffer flags[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
    int channels = 1, fftSize = 0, length = 0, partitionCount = 0;
    bool floatSpectra = false;
  };
  // What LoadImpulse(impulse, fftSize, 0, 0, false, keepChannels, false) takes of the impulse,
  // into kernel, with spectra as floatSpectra asks; false when memory cannot be had.
  static bool PrepareKernel(Kernel& kernel, const ConvolverImpulse& impulse, int fftSize, bool keepChannels,
                            bool floatSpectra = false) noexcept;
  // Whether the kernel fits the running convolver: the same transform size, partition count and
  // precision.
  bool Fits(const Kernel& kernel) const noexcept;
  // A kernel that fits in exchange for the convolver's own, which kernel then holds: as LoadImpulse
  // with the same plan, without allocating or transforming anything, the queues, the spectrum
  // ring and the tails running on. False, nothing exchanged, for a kernel that does not fit.
  bool SwapKernel(Kernel& kernel) noexcept;
  // Queues count samples of each channel (null pointers: silence); channels is 1 or 2.
  void PushInput(const double* const* input, int count, int channels) noexcept;
  // Transforms queued blocks while a channel has fewer than `wanted` unread output samples;
  // noShare stops two channels with equal input from sharing one transform. Returns the least
  // unread output over the channels.
  int ProcessAvailable(int wanted, bool noShare) noexcept;
  // The first unread output sample of each channel the convolver runs, null for a channel with
  // none and for the slots beyond those channels; the array is the convolver's own.
  const double* const* OutputReadPointers() noexcept;
  void ConsumeOutput(int count) noexcept;
  void PadOutput(int count, int channels) noexcept;
  void Clear() noexcept;
  // Forgets the channel layout, so that the next PushInput builds the channels' rings and tails
  // anew, even for the same channel count; the queues keep what they hold.
  void ResetChannelLayout() noexcept { mChannels = -1; }

  int FftSize() const noexcept { return mFftSize; }
  int PartitionCount() const noexcept { return mPartitionCount; }
  int ImpulseLength() const noexcept { return mImpulseLength; }
  int ImpulseChannelCount() const noexcept { return mImpulseChannels; }
  bool IsDirect() const noexcept { return mFftSize == 0; }
  int Latency() const noexcept { return mFftSize / 2; }
  // Input of channel 0 whose output has not been read yet: queued input plus unread output.
  int PendingSamples() const noexcept;

  // Kept for the multi-stage owner: where the slice starts in the whole impulse, and how much
  // silence was pushed to shift this stage's block phase.
  int startOffset = 0;
  int primeCount = 0;

private:
  int Half() const noexcept { return mFftSize / 2; }
  bool HasImpulse() const noexcept { return mImpulseLength > 0 && mPartitionCount > 0; }
  void LoadTaps(const ConvolverImpulse& impulse, int offset, bool clear) noexcept;
  bool LoadPartitions(const ConvolverImpulse& impulse, int offset) noexcept;
  // The partitions of channels impulse channels at offset, transform size n, p partitions of an
  // impulse of length e, into partitions and flags (one of each per impulse channel).
  static bool FillPartitions(HeapBuffer* partitions, HeapBuffer* flags, int channels, const ConvolverImpulse& impulse,
                             int offset, int n, int p, int e) noexcept;
  // The same as float spectra: one real spectrum per impulse channel, flags 1 where it sounds.
  static bool FillFloatPartitions(HeapBuffer* partitions, HeapBuffer* flags, int channels,
                                  const ConvolverImpulse& impulse, int offset, int n, int p, int e) noexcept;
  // How many impulse channels the convolver keeps: equal channels merge without keepChannels.
  static int KeptChannels(const ConvolverImpulse& impulse, bool keepChannels) noexcept;
  void SizeChannels(int channels) noexcept;
  void PushDirect(const double* const* input, int count, int channels) noexcept;
  void ProcessBlock(int ch, bool paired, bool noShare) noexcept;
  double* Spectrum(int ch, int position) noexcept;
  // Float spectra: every channel transforms its own blocks, in turns, and one whose block equals
  // the previous channel's (unless noShare) copies that spectrum instead.
  void ProcessAvailableFloat(int wanted, bool noShare) noexcept;
  void ProcessFloatBlock(int ch, bool share) noexcept;
  float* FloatSpectrum(int ch, int position) noexcept;
  int ScratchBytes(int n) const noexcept;

  // P x N complex, or P float spectra of N floats; taps in direct mode.
  HeapBuffer mPartitions[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
  HeapBuffer mPartitionFlags[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
  int mImpulseChannels = 1;
  int mFftSize = 0;
  int mImpulseLength = 0;
  int mPartitionCount = 0;
  int mChannels = -1;
  SampleFifo mOutput[kSlots];
  SampleFifo mHistory[kSlots];
  ChunkFifo mInput[kSlots];
  int mRingPosition[kSlots] = {0, 0};
  HeapBuffer mRing[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
  HeapBuffer mBlockFlags[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
  HeapBuffer mTail[kSlots]{HeapBuffer(4096), HeapBuffer(4096)};
  HeapBuffer mScratch{4096};
  bool mFloatSpectra = false, mFloatSpectraWanted = false;
  const CFloatRealDft* mDft = nullptr;
  // Float spectra: whether the next channel's queued block equals the channel's last one, whose
  // spectrum the ring holds, so that the next channel takes that spectrum.
  bool mSharesNext[kSlots] = {false, false};
  const double* mOutputPointers[kSlots] = {nullptr, nullptr};
};
