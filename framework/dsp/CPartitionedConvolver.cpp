/*
 * Convolves a stream with an impulse response, either tap by tap or through spectra of the
 * response cut into partitions of half a transform. PushInput queues samples, ProcessAvailable
 * turns full half blocks into output, and the caller reads through OutputReadPointers and then
 * calls ConsumeOutput; in direct mode PushInput already does the convolving. Each running channel
 * keeps a ring of spectra of its past blocks, which are multiplied with the partitions, summed,
 * transformed back and overlap-added with a saved tail. Flag bytes beside the ring and the
 * partitions mark silent spectra, whose products are skipped. The rings are sized for one
 * transform size, partition count and number form, so a change in these rebuilds them.
 */
#include "framework/dsp/CPartitionedConvolver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <memory>
#include <new>

#include "framework/dsp/ComplexFft.h"
#include "framework/dsp/ComplexMultiply.h"

namespace {

constexpr int kSample = static_cast<int>(sizeof(double));
constexpr int kComplex = 2 * kSample;
constexpr int kBin = static_cast<int>(sizeof(float));  // a float spectrum of n points is n floats

// The bytes of one spectrum of n points, double complex or packed float.
int SpectrumBytes(int n, bool floatSpectra) noexcept { return floatSpectra ? n * kBin : n * kComplex; }

// Values this small (and infinities and NaNs) become 0, so that they cannot spread through a
// spectrum or leave denormals in the tails.
double Flush(double v) noexcept { return (std::isfinite(v) && std::fabs(v) >= 0x1p-54) ? v : 0.0; }

// The transform size of a slice of e samples: the argument itself when it is a valid size (other
// positive values go up to the next valid one), else the least power of two from 32 holding 2 e,
// below 2 x -n when n < -15.
int ChooseFftSize(int n, int e) noexcept {
  // A request of 300 gives 512, and one beyond kFftMaxSize ends there.
  if (n >= 1) {
    int size = 2;
    while (size < n && size < kFftMaxSize) size *= 2;
    return size;
  }
  // With n at -512 the limit is 1024, so a slice of 2000 samples gets size 1024 and four
  // partitions of 512, where without the limit it would get 4096. The product is taken in 64 bits
  // so that a large negative n cannot overflow.
  const int64_t limit = n < -15 ? 2 * -static_cast<int64_t>(n) : kFftMaxSize;
  int size = 32;
  while (size < 2 * static_cast<int64_t>(e) && size < limit && size < kFftMaxSize) size *= 2;
  return size;
}

// Makes sure the buffer has storage for `bytes` without changing its size.
void Reserve(HeapBuffer& buffer, int bytes) noexcept {
  if (bytes <= buffer.Allocated()) return;
  const int used = buffer.Size();
  buffer.Resize(bytes, false);
  buffer.Resize(used, false);
}

// Resizes without giving storage back and zeroes the contents; false when it could not grow.
bool ResizeZeroed(HeapBuffer& buffer, int bytes) noexcept {
  buffer.Resize(bytes, false);
  if (buffer.Size() != bytes) return false;
  if (bytes > 0) std::memset(buffer.Data(), 0, static_cast<size_t>(bytes));
  return true;
}

}  // namespace

CPartitionedConvolver::CPartitionedConvolver() noexcept { FftInitTables(); }

// Returns the latency in samples: 0 for the direct form, half a transform for the partitioned one,
// which has to collect that many before it can work. The slice starts at offset, and a maxLength
// of 0 means no upper bound on its length.
int CPartitionedConvolver::LoadImpulse(const ConvolverImpulse& impulse, int fftSize, int offset, int maxLength,
                                       bool direct, bool keepChannels, bool clear) noexcept {
  // The old plan is remembered so that the end of the method can tell whether the running
  // channels' rings still match.
  const int oldSize = mFftSize;
  const int oldPartitions = mPartitionCount;
  const bool oldFloat = mFloatSpectra;
  mFloatSpectra = mFloatSpectraWanted;
  offset = std::max(offset, 0);
  const int channels = std::clamp(impulse.channelCount, 1, kSlots);
  int e = 0;
  for (int c = 0; c < channels; ++c) {
    int length = impulse.channels[c].Size() / kSample - offset;
    if (maxLength != 0) length = std::min(length, maxLength);
    e = std::max(e, length);
  }
  mImpulseLength = std::max(e, 0);
  e = mImpulseLength;
  mImpulseChannels = KeptChannels(impulse, keepChannels);

  int latency = 0;
  if (direct) {
    mFftSize = 0;
    mPartitionCount = 0;
    LoadTaps(impulse, offset, clear);
  } else {
    mFftSize = ChooseFftSize(fftSize, e);
    // Rounded up, so that a last, partly filled partition counts: 1000 samples with a half of 256
    // need 4.
    mPartitionCount = e > 0 ? (e + Half() - 1) / Half() : 0;
    if (!LoadPartitions(impulse, offset)) {
      // A failed load ends as an impulse of no length, so that nothing goes on to use half-filled
      // partitions.
      mImpulseLength = 0;
      mPartitionCount = 0;
    }
    latency = Half();
  }
  // Running channels have rings for the old plan: a new size or partition count needs new ones.
  if (mChannels > 0 && !direct && (mFftSize != oldSize || mPartitionCount != oldPartitions || mFloatSpectra != oldFloat))
    SizeChannels(mChannels);
  return latency;
}

// The taps are stored back to front, which lets PushDirect walk taps and history in the same
// direction. The buffers that hold spectra in the partitioned form hold these taps here.
void CPartitionedConvolver::LoadTaps(const ConvolverImpulse& impulse, int offset, bool clear) noexcept {
  const int taps = mImpulseLength;
  for (int ic = 0; ic < mImpulseChannels; ++ic) {
    HeapBuffer& buffer = mPartitions[ic];
    buffer.Resize(taps * kSample, false);
    // With the length at 0, PushDirect passes its input through unchanged.
    if (buffer.Size() != taps * kSample) {
      mImpulseLength = 0;
      break;
    }
    double* reversed = static_cast<double*>(buffer.Data());
    const double* h = impulse.Samples(ic);
    // With offset 10 and 3 taps, the stored order is h[12], h[11], h[10].
    for (int i = 0; i < taps; ++i) reversed[i] = h[offset + taps - 1 - i];
  }
  if (clear)
    for (int s = 0; s < kSlots; ++s) {
      mOutput[s].Clear();
      mHistory[s].Clear();
      mInput[s].Clear(-1);
    }
  // Room for the past samples that PushDirect keeps and for a new block as long as the impulse.
  for (int s = 0; s < kSlots; ++s) mHistory[s].Reserve(2 * mImpulseLength * kSample);
}

// Two channels with identical bytes are reduced to one unless keepChannels forbids it. One set of
// partitions then serves both inputs, and the double form can run the two through a single
// transform. The size test comes before memcmp, so empty buffers are not compared.
int CPartitionedConvolver::KeptChannels(const ConvolverImpulse& impulse, bool keepChannels) noexcept {
  const int channels = std::clamp(impulse.channelCount, 1, kSlots);
  if (!keepChannels && channels == 2 && impulse.channels[0].Size() == impulse.channels[1].Size() &&
      (impulse.channels[0].Size() == 0 ||
       std::memcmp(impulse.channels[0].Data(), impulse.channels[1].Data(), static_cast<size_t>(impulse.channels[0].Size())) == 0))
    return 1;
  return channels;
}

// Builds a kernel from the whole impulse without touching the convolver's own partitions, rings or
// queues, so that SwapKernel can put it in later. It must be given the transform size and number
// form of the running plan, or Fits will refuse it.
bool CPartitionedConvolver::PrepareKernel(Kernel& kernel, const ConvolverImpulse& impulse, int fftSize,
                                          bool keepChannels, bool floatSpectra) noexcept {
  const int channels = std::clamp(impulse.channelCount, 1, kSlots);
  int e = 0;
  for (int c = 0; c < channels; ++c) e = std::max(e, impulse.channels[c].Size() / kSample);
  kernel.length = e;
  kernel.channels = KeptChannels(impulse, keepChannels);
  kernel.fftSize = ChooseFftSize(fftSize, e);
  kernel.partitionCount = e > 0 ? (e + kernel.fftSize / 2 - 1) / (kernel.fftSize / 2) : 0;
  kernel.floatSpectra = floatSpectra;
  if (floatSpectra ? FillFloatPartitions(kernel.partitions, kernel.flags, kernel.channels, impulse, 0, kernel.fftSize,
                                         kernel.partitionCount, e)
                   : FillPartitions(kernel.partitions, kernel.flags, kernel.channels, impulse, 0, kernel.fftSize,
                                    kernel.partitionCount, e))
    return true;
  // A partition count of 0 makes Fits turn the failed kernel down.
  kernel.length = kernel.partitionCount = 0;
  return false;
}

// Compares what the ring layout depends on; impulse length and channel count may differ. The
// direct form sets mFftSize to 0, so no kernel fits it.
bool CPartitionedConvolver::Fits(const Kernel& kernel) const noexcept {
  return mFftSize > 0 && kernel.fftSize == mFftSize && kernel.partitionCount == mPartitionCount &&
         kernel.partitionCount > 0 && kernel.floatSpectra == mFloatSpectra;
}

// Exchanges the buffers, so the caller gets the former kernel back in the same struct. Rings,
// tails and queues stay, and the blocks already heard go on through the new response from the next
// block.
bool CPartitionedConvolver::SwapKernel(Kernel& kernel) noexcept {
  if (!Fits(kernel)) return false;
  for (int ic = 0; ic < kSlots; ++ic) {
    mPartitions[ic].Swap(kernel.partitions[ic]);
    mPartitionFlags[ic].Swap(kernel.flags[ic]);
  }
  std::swap(mImpulseChannels, kernel.channels);
  std::swap(mImpulseLength, kernel.length);
  return true;
}

bool CPartitionedConvolver::LoadPartitions(const ConvolverImpulse& impulse, int offset) noexcept {
  const int n = mFftSize;
  const int h = Half();
  const int p = mPartitionCount;
  // An empty impulse counts as loaded; it needs no transform and no storage.
  if (p == 0) return true;
  if (mFloatSpectra) {
    mDft = CFloatRealDft::OfSize(n);
    if (!mDft || !FillFloatPartitions(mPartitions, mPartitionFlags, mImpulseChannels, impulse, offset, n, p, mImpulseLength))
      return false;
  } else if (!FillPartitions(mPartitions, mPartitionFlags, mImpulseChannels, impulse, offset, n, p, mImpulseLength)) {
    return false;
  }
  const int bytes = p * SpectrumBytes(n, mFloatSpectra);
  // Set-up takes the storage that running channels will need.
  mScratch.Resize(ScratchBytes(n), false);
  for (int s = 0; s < kSlots; ++s) {
    Reserve(mRing[s], bytes);
    Reserve(mBlockFlags[s], p);
    Reserve(mTail[s], h * kSample);
    mOutput[s].Reserve(2 * n * kSample);
    mInput[s].Reserve(2 * n * kSample);
  }
  return mScratch.Size() == ScratchBytes(n);
}

int CPartitionedConvolver::ScratchBytes(int n) const noexcept {
  // Double: accumulator and the two inputs. Float: accumulator, time signal and transform scratch
  // (n floats each).
  return mFloatSpectra ? 3 * n * kBin : 4 * n * kSample;
}

// Cuts the slice into partitions of n / 2 samples and stores the spectrum of each. Channel ic goes
// in as the real part and channel ic + 1, if there is one, as the imaginary part, so that one
// product with a block common to both inputs yields both outputs.
bool CPartitionedConvolver::FillPartitions(HeapBuffer* partitions, HeapBuffer* partitionFlags, int channels,
                                           const ConvolverImpulse& impulse, int offset, int n, int p, int e) noexcept {
  if (p == 0) return true;
  // Sizes are held in int, so the product is checked in 64 bits first. At n 65536 a partition
  // takes 1 MiB, and 2048 of them would already be one byte too many.
  if (static_cast<int64_t>(p) * n * kComplex > INT_MAX) return false;
  const int h = n / 2;
  const int bytes = p * n * kComplex;
  // A forward and an inverse transform together multiply by n. Scaling the kernel once makes up
  // for it, so the blocks need no scaling.
  const double scale = 1.0 / n;
  for (int ic = 0; ic < channels; ++ic) {
    partitions[ic].Resize(bytes, false);
    partitionFlags[ic].Resize(p, false);
    if (partitions[ic].Size() != bytes || partitionFlags[ic].Size() != p) return false;
    const double* first = impulse.Samples(ic) + offset;
    const double* second = ic + 1 < channels ? impulse.Samples(ic + 1) + offset : nullptr;
    auto* flags = static_cast<unsigned char*>(partitionFlags[ic].Data());
    for (int part = 0; part < p; ++part) {
      double* spectrum = static_cast<double*>(partitions[ic].Data()) + static_cast<size_t>(part) * 2 * n;
      double peakFirst = 0.0, peakSecond = 0.0;
      for (int k = 0; k < h; ++k) {
        const int index = part * h + k;
        const double a = index < e ? first[index] : 0.0;
        const double b = (second && index < e) ? second[index] : 0.0;
        peakFirst = std::max(peakFirst, std::fabs(a));
        peakSecond = std::max(peakSecond, std::fabs(b));
        spectrum[2 * k] = Flush(a * scale);
        spectrum[2 * k + 1] = Flush(b * scale);
      }
      // The zero upper half gives the convolution of two half blocks room to run out; without it,
      // the end would wrap round onto the start.
      std::memset(spectrum + 2 * h, 0, static_cast<size_t>(n - h) * kComplex);
      // 2 means that this partition's own channel sounds, 1 that only the following channel does,
      // 0 that neither does. ProcessBlock compares these values with the level it needs.
      flags[part] = peakFirst > 1e-15 ? 2 : peakSecond > 1e-15 ? 1 : 0;
      if (flags[part])
        FftComplexTransform(spectrum, n, 0);
      else
        std::memset(spectrum, 0, static_cast<size_t>(h) * kComplex);
    }
  }
  return true;
}

// The counterpart of FillPartitions for packed real spectra. There is no second channel in the
// imaginary part here, so the flags are just 0 or 1 and each kernel channel stands alone.
bool CPartitionedConvolver::FillFloatPartitions(HeapBuffer* partitions, HeapBuffer* partitionFlags, int channels,
                                           const ConvolverImpulse& impulse, int offset, int n, int p, int e) noexcept {
  if (p == 0) return true;
  if (static_cast<int64_t>(p) * n * kBin > INT_MAX) return false;
  const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
  // One allocation holds both the time signal and the transform's scratch, n floats each.
  std::unique_ptr<float[]> work(new (std::nothrow) float[2 * static_cast<size_t>(n)]);
  if (!dft || !work) return false;
  float* time = work.get();
  float* scratch = time + n;
  const int h = n / 2;
  const int bytes = p * n * kBin;
  // The inverse returns n times the signal: the kernel takes the 1/n.
  const double scale = 1.0 / n;
  for (int ic = 0; ic < channels; ++ic) {
    partitions[ic].Resize(bytes, false);
    partitionFlags[ic].Resize(p, false);
    if (partitions[ic].Size() != bytes || partitionFlags[ic].Size() != p) return false;
    const double* taps = impulse.Samples(ic) + offset;
    auto* flags = static_cast<unsigned char*>(partitionFlags[ic].Data());
    for (int part = 0; part < p; ++part) {
      float* spectrum = static_cast<float*>(partitions[ic].Data()) + static_cast<size_t>(part) * n;
      double peak = 0.0;
      for (int k = 0; k < h; ++k) {
        const int index = part * h + k;
        const double a = index < e ? taps[index] : 0.0;
        peak = std::max(peak, std::fabs(a));
        // Flushing before the conversion matters: values below 2^-54 become 0, and what remains is
        // far above the smallest normal float. Only the first half is written, as the transform
        // takes the rest as zeros.
        time[k] = static_cast<float>(Flush(a * scale));
      }
      flags[part] = peak > 1e-15 ? 1 : 0;
      if (flags[part])
        dft->ForwardZeroPadded(time, spectrum, scratch);
      else
        std::fill(spectrum, spectrum + n, 0.0f);
    }
  }
  return true;
}

// Fits the per-channel state to a channel count and the current plan. Rings, flags and tails start
// again from zero, so past blocks are forgotten, while queued input and unread output of the
// channels in use are kept.
void CPartitionedConvolver::SizeChannels(int channels) noexcept {
  mChannels = channels;
  mRingPosition[0] = mRingPosition[1] = 0;
  const int n = mFftSize;
  const int h = Half();
  const int p = HasImpulse() ? mPartitionCount : 0;
  int reference = 0;
  for (int s = 0; s < kSlots; ++s) {
    const bool used = s < channels;
    if (used) {
      // Without an impulse no block would ever be processed, so input still queued moves to the
      // output as it is.
      if (!HasImpulse()) {
        double block[512];
        while (mInput[s].QueuedBytes() > 0) {
          const int got = mInput[s].Peek(0, block, static_cast<int>(sizeof block));
          mOutput[s].Write(block, got);
          mInput[s].Consume(got);
        }
      }
      // Channels must hold equal amounts to stay in step. If channel 0 holds 300 samples and a
      // newly used channel 1 none, channel 1 is padded with 300.
      const int amount = mInput[s].QueuedSamples() + mOutput[s].UnreadSamples();
      if (amount < reference) mOutput[s].WriteSamples(nullptr, reference - amount);
      reference = std::max(reference, amount);
    } else {
      mInput[s].Clear(-1);
      mOutput[s].Clear();
      mHistory[s].Clear();
    }
    ResizeZeroed(mBlockFlags[s], used ? p : 0);
    ResizeZeroed(mRing[s], used ? p * SpectrumBytes(n, mFloatSpectra) : 0);
    // The ring this mark referred to has just been emptied.
    mSharesNext[s] = false;
    ResizeZeroed(mTail[s], used ? h * kSample : 0);
  }
}

// A change in the channel count rebuilds the rings before anything is queued. With no impulse,
// samples skip the input queue and go straight to the output.
void CPartitionedConvolver::PushInput(const double* const* input, int count, int channels) noexcept {
  if (count <= 0) return;
  channels = std::clamp(channels, 1, kSlots);
  if (IsDirect()) {
    mChannels = channels;
    PushDirect(input, count, channels);
    return;
  }
  if (channels != mChannels) SizeChannels(channels);
  for (int ch = 0; ch < channels; ++ch) {
    const double* samples = input ? input[ch] : nullptr;
    if (HasImpulse())
      mInput[ch].Write(samples, count * kSample);
    else
      mOutput[ch].WriteSamples(samples, count);
  }
}

// Computes the output at once for any block length, which is why this form has no latency. An
// empty impulse passes the input through.
void CPartitionedConvolver::PushDirect(const double* const* input, int count, int channels) noexcept {
  const int taps = mImpulseLength;
  for (int ch = 0; ch < channels; ++ch) {
    const double* samples = input ? input[ch] : nullptr;
    if (taps < 1) {
      mOutput[ch].WriteSamples(samples, count);
      continue;
    }
    // With a one-channel impulse, channel 1 falls back to kernel 0.
    const int ic = ch < mImpulseChannels ? ch : ch - mImpulseChannels;
    SampleFifo& history = mHistory[ch];
    // The first output sample needs earlier samples to look back on, so a short history is filled
    // up first.
    if (history.UnreadSamples() < taps) history.WriteSamples(nullptr, taps - history.UnreadSamples());
    const int before = history.UnreadSamples();
    history.WriteSamples(samples, count);
    if (history.UnreadSamples() != before + count) continue;  // no room: the block is dropped
    auto* out = static_cast<double*>(mOutput[ch].Write(nullptr, count * kSample));
    if (out) {
      const double* reversed = static_cast<const double*>(mPartitions[ic].Data());
      // Starts taps - 1 samples before the new block, so that the last stored tap, the impulse's
      // first, meets the newest sample. With 3 taps and 3 samples before, x begins at index 1 and
      // out[0] uses indices 1 to 3, where 3 is the first new sample.
      const double* x = history.ReadPointer() + before - taps + 1;
      for (int j = 0; j < count; ++j) {
        double sum = 0.0;
        for (int i = 0; i < taps; ++i) sum += reversed[i] * x[j + i];
        out[j] = sum;
      }
    }
    // Dropping as many as came in keeps the history at a constant length.
    history.Consume(count * kSample);
  }
}

double* CPartitionedConvolver::Spectrum(int ch, int position) noexcept {
  return static_cast<double*>(mRing[ch].Data()) + static_cast<size_t>(position) * 2 * mFftSize;
}

// Works until every channel has the wanted output or lacks a full half block of input, and returns
// the smallest amount ready among them. The direct form has nothing left to do here, so it just
// reports its output.
int CPartitionedConvolver::ProcessAvailable(int wanted, bool noShare) noexcept {
  if (IsDirect() || mChannels < 1) return mOutput[0].UnreadSamples();
  if (HasImpulse() && mFloatSpectra) {
    ProcessAvailableFloat(wanted, noShare);
  } else if (HasImpulse()) {
    const int h = Half();
    for (int ch = 0; ch < mChannels;) {
      // Two channels may share a transform only with a common kernel and with equal amounts queued
      // and unread. They then advance together, which is why the loop below tests just the first
      // of them.
      const bool paired = mImpulseChannels == 1 && ch + 1 < mChannels && mRing[ch].Size() > 0 &&
                          mRing[ch + 1].Size() > 0 && mInput[ch].QueuedBytes() == mInput[ch + 1].QueuedBytes() &&
                          mOutput[ch].UnreadBytes() == mOutput[ch + 1].UnreadBytes();
      while (mInput[ch].QueuedSamples() >= h && mOutput[ch].UnreadSamples() < wanted) ProcessBlock(ch, paired, noShare);
      ch += paired ? 2 : 1;
    }
  }
  int least = INT_MAX;
  for (int ch = 0; ch < mChannels; ++ch) least = std::min(least, mOutput[ch].UnreadSamples());
  return least;
}

// Handles one half block in one of three ways: a channel alone, two inputs packed as real and
// imaginary part through one kernel, or one input common to two channels through a kernel packed
// that way. In the last two, the inverse transform gives one output in its real part and the other
// in its imaginary part.
void CPartitionedConvolver::ProcessBlock(int ch, bool paired, bool noShare) noexcept {
  const int n = mFftSize;
  const int h = Half();
  const int p = mPartitionCount;
  const int next = ch + 1;
  double* accumulator = static_cast<double*>(mScratch.Data());
  double* in = accumulator + 2 * n;
  double* inNext = in + h;
  auto* flags = static_cast<unsigned char*>(mBlockFlags[ch].Data());

  // The ring moves on first, so position is the newest block's slot.
  const int position = mRingPosition[ch] = (mRingPosition[ch] + 1) % p;
  double* slot = Spectrum(ch, position);
  mInput[ch].Peek(0, in, h * kSample);
  mInput[ch].Consume(h * kSample);
  if (paired) {
    mInput[next].Peek(0, inNext, h * kSample);
    mInput[next].Consume(h * kSample);
    mRingPosition[next] = (mRingPosition[next] + 1) % p;
    // The partner's own ring does not see this block.
    static_cast<unsigned char*>(mBlockFlags[next].Data())[mRingPosition[next]] = 0;
  }
  bool audible = false;
  for (int k = 0; k < h; ++k) {
    const double re = Flush(in[k]);
    const double im = paired ? Flush(inNext[k]) : 0.0;
    slot[2 * k] = re;
    slot[2 * k + 1] = im;
    audible = audible || std::fabs(re) > 1e-12 || std::fabs(im) > 1e-12;
  }

  // The block of this channel has left its queue already, so its copy is compared with the front
  // of the next channel's queue.
  bool shared = !noShare && !paired && next < mChannels && mImpulseChannels >= 2 && mBlockFlags[ch].Size() == p &&
                !mInput[next].DiffersFrom(in, h * kSample);
  // The imaginary output also carries the older blocks in this ring, so sharing holds only if
  // those were common to both channels or silent. A 2 marks a block of this channel's own; the
  // slot at position still has an outdated flag and is left out.
  for (int b = 0; shared && b < p; ++b)
    if (b != position && flags[b] == 2) shared = false;

  if (audible) {
    std::memset(slot + 2 * h, 0, static_cast<size_t>(n - h) * kComplex);
    FftComplexTransform(slot, n, 0);
  }
  flags[position] = audible ? (shared ? 1 : 2) : 0;
  if (shared) {
    mInput[next].Consume(h * kSample);
    const int nextPosition = mRingPosition[next] = (mRingPosition[next] + 1) % p;
    // The next channel gets the spectrum in its own ring too, so that it can go on alone once the
    // inputs differ.
    std::memcpy(Spectrum(next, nextPosition), slot, static_cast<size_t>(n) * kComplex);
    static_cast<unsigned char*>(mBlockFlags[next].Data())[nextPosition] = flags[position];
  }

  const int ic = std::min(ch, mImpulseChannels - 1);
  const auto* partitionFlags = static_cast<const unsigned char*>(mPartitionFlags[ic].Data());
  const auto* partitions = static_cast<const double*>(mPartitions[ic].Data());
  // A channel alone uses just the real output, so partitions where only the second channel sounds
  // are skipped. A shared block needs those as well.
  const unsigned char level = shared ? 1 : 2;
  bool any = false;
  for (int part = 0; part < p; ++part) {
    // Partition part meets the block that came part steps earlier. With 4 partitions and position
    // 1, the blocks used are 1, 0, 3 and 2.
    const int block = (position - part + p) % p;
    if (flags[block] == 0 || partitionFlags[part] < level) continue;
    const double* x = Spectrum(ch, block);
    const double* hp = partitions + static_cast<size_t>(part) * 2 * n;
    if (any)
      ComplexMultiplyAdd(accumulator, x, hp, n);
    else
      ComplexMultiply(accumulator, x, hp, n);
    any = true;
  }
  if (any)
    FftComplexTransform(accumulator, n, 1);
  else
    std::memset(accumulator, 0, static_cast<size_t>(n) * kComplex);

  const int outputs = (paired || shared) ? 2 : 1;
  for (int o = 0; o < outputs; ++o) {
    double* tail = static_cast<double*>(mTail[ch + o].Data());
    auto* out = static_cast<double*>(mOutput[ch + o].Write(nullptr, h * kSample));
    for (int j = 0; j < h; ++j) {
      // The tail is replaced even when the output has no room, so the following block still
      // overlaps with the right samples.
      if (out) out[j] = accumulator[2 * j + o] + tail[j];
      tail[j] = accumulator[2 * (h + j) + o];
    }
  }
}

void CPartitionedConvolver::ProcessAvailableFloat(int wanted, bool noShare) noexcept {
  const int h = Half();
  // Block by block across the channels, so that a channel whose block equals the one before it
  // takes that block's spectrum instead of transforming its own.
  for (bool worked = true; worked;) {
    worked = false;
    for (int ch = 0; ch < mChannels; ++ch)
      if (mInput[ch].QueuedSamples() >= h && mOutput[ch].UnreadSamples() < wanted && mRing[ch].Size() > 0) {
        ProcessFloatBlock(ch, !noShare);
        worked = true;
      }
  }
}

float* CPartitionedConvolver::FloatSpectrum(int ch, int position) noexcept {
  return static_cast<float*>(mRing[ch].Data()) + static_cast<size_t>(position) * mFftSize;
}

void CPartitionedConvolver::ProcessFloatBlock(int ch, bool share) noexcept {
  const int n = mFftSize;
  const int h = Half();
  const int p = mPartitionCount;
  float* accumulator = static_cast<float*>(mScratch.Data());
  float* time = accumulator + n;
  float* work = time + n;
  auto* flags = static_cast<unsigned char*>(mBlockFlags[ch].Data());

  const int position = mRingPosition[ch] = (mRingPosition[ch] + 1) % p;
  float* slot = FloatSpectrum(ch, position);
  const int before = ch - 1;
  // The channel before found its block equal to this one, and its ring still points at that block,
  // so flag and spectrum can be copied.
  if (share && before >= 0 && mSharesNext[before]) {
    flags[position] = static_cast<const unsigned char*>(mBlockFlags[before].Data())[mRingPosition[before]];
    if (flags[position]) std::memcpy(slot, FloatSpectrum(before, mRingPosition[before]), static_cast<size_t>(n) * kBin);
  } else {
    // Converted where the queue holds the block, run by run.
    bool audible = false;
    int at = 0;
    mInput[ch].VisitQueued(h * kSample, [&](const double* samples, int count) {
      // The conversion stands first in the condition: the other way round, runs after the first
      // audible one would not be converted.
      audible = CFloatRealDft::FromDoubles(samples, time + at, count) || audible;
      at += count;
    });
    flags[position] = audible ? 1 : 0;
    if (audible) mDft->ForwardZeroPadded(time, slot, work);
  }
  // The mark holds for a single block, so it is dropped whether or not it was used.
  if (before >= 0) mSharesNext[before] = false;
  // Compared while both blocks are still queued; the next channel's block stays at the front of
  // its queue until that channel takes it.
  mSharesNext[ch] = share && ch + 1 < mChannels && mInput[ch].SameBytes(mInput[ch + 1], h * kSample);
  mInput[ch].Consume(h * kSample);

  const int ic = std::min(ch, mImpulseChannels - 1);
  const auto* partitionFlags = static_cast<const unsigned char*>(mPartitionFlags[ic].Data());
  const auto* partitions = static_cast<const float*>(mPartitions[ic].Data());
  // The tail stays in float, as the transform gave it: summed in double, it adds the same bits
  // and moves half the bytes.
  float* tail = static_cast<float*>(mTail[ch].Data());
  auto* out = static_cast<double*>(mOutput[ch].Write(nullptr, h * kSample));
  if (p == 1 && flags[position] != 0 && partitionFlags[0] != 0) {
    // One product, taken as the inverse reads it rather than stored and read back.
    mDft->InverseOverlapAddOfProduct(slot, partitions, accumulator, tail, out, time, work);
    return;
  }
  bool any = false;
  for (int part = 0; part < p; ++part) {
    const int block = (position - part + p) % p;
    if (flags[block] == 0 || partitionFlags[part] == 0) continue;
    const float* x = FloatSpectrum(ch, block);
    const float* hp = partitions + static_cast<size_t>(part) * n;
    if (any)
      CFloatRealDft::MultiplyAdd(accumulator, x, hp, n);
    else
      CFloatRealDft::Multiply(accumulator, x, hp, n);
    any = true;
  }
  if (any) {
    mDft->InverseOverlapAdd(accumulator, tail, out, time, work);
  } else {
    // With no product to add, what is left from the previous block still has to sound. After that
    // the tail is empty.
    if (out) CFloatRealDft::ToDoubles(tail, nullptr, out, h);
    std::fill(tail, tail + h, 0.0f);
  }
}

// The returned array is a member that the next call rewrites; slots beyond the running channels
// are null.
const double* const* CPartitionedConvolver::OutputReadPointers() noexcept {
  for (int s = 0; s < kSlots; ++s) mOutputPointers[s] = s < mChannels ? mOutput[s].ReadPointer() : nullptr;
  return mOutputPointers;
}

void CPartitionedConvolver::ConsumeOutput(int count) noexcept {
  for (int s = 0; s < kSlots; ++s) mOutput[s].Consume(count * kSample);
}

// Adds samples without consuming input, so whatever is processed later comes out count samples
// further on.
void CPartitionedConvolver::PadOutput(int count, int channels) noexcept {
  for (int ch = 0; ch < std::min(channels, kSlots); ++ch) mOutput[ch].WriteSamples(nullptr, count);
}

// Forgets the signal but keeps the kernel and the buffer sizes, so processing can go on without
// another load. Zeroed flags mark the ring's blocks as silent.
void CPartitionedConvolver::Clear() noexcept {
  mRingPosition[0] = mRingPosition[1] = 0;
  for (int s = 0; s < kSlots; ++s) {
    mSharesNext[s] = false;
    mInput[s].Clear(-1);
    mHistory[s].Clear();
    mOutput[s].Clear();
    for (HeapBuffer* buffer : {&mBlockFlags[s], &mRing[s], &mTail[s]})
      if (buffer->Size() > 0) std::memset(buffer->Data(), 0, static_cast<size_t>(buffer->Size()));
  }
}

// Channel 0 stands for the others, which are kept in step with it. Processing a block does not
// change the sum: with a half of 256, 300 samples pushed become 256 unread and 44 queued.
int CPartitionedConvolver::PendingSamples() const noexcept {
  return mInput[0].QueuedSamples() + mOutput[0].UnreadSamples();
}
