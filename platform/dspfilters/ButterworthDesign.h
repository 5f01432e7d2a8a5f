#pragma once
// Butterworth filters of order 1 to 16 for one channel: low and high pass, low and high shelf,
// band pass, band stop and band shelf. Each is designed from the analog prototype, moved to its
// frequencies and taken to the sampled domain by the bilinear transform with pre-warping, and run
// as a cascade of direct-form-II sections. Setting up never allocates.
//
// Parameters, in the order sample rate, order, frequency, then two values by kind:
//   low pass, high pass      cut-off                  (values unused)
//   low shelf, high shelf    cut-off, gain dB         (gain at the cut-off is half the shelf gain)
//   band pass, band stop     centre, width            (width = centre / bandwidth, a quality factor)
//   band shelf               centre, width, gain dB
// Band edges lie where the pass-type magnitude is -3.01 dB (half the gain for the band shelf); they
// are placed geometrically about the centre on the pre-warped frequency axis.
#include <complex>

#include "platform/dspfilters/Df2Section.h"

namespace platform {

enum class ButterworthKind { kLowPass, kHighPass, kLowShelf, kHighShelf, kBandPass, kBandStop, kBandShelf };

class ButterworthDesign {
public:
  static constexpr int kMaxOrder = 16;

  explicit ButterworthDesign(ButterworthKind kind) noexcept : mKind(kind) {}

  ButterworthKind Kind() const noexcept { return mKind; }

  // Takes effect at once and keeps the history, so that a parameter change does not click.
  // The frequency is held inside (0, fs/2), the order inside [1, 16], the width above 0.
  void Setup(double sampleRate, int order, double frequency, double value3 = 0.0, double value4 = 0.0) noexcept;
  void Reset() noexcept;
  // Resets when the history holds a NaN or an infinity (once a block, after its last sample);
  // true when it did.
  bool ClearNonFiniteState() noexcept;
  // Filters frames samples of channels[0] in place.
  void Process(int frames, double* const* channels) noexcept;
  double ProcessSample(double x) noexcept;
  // a.Process(frames, {x0}) and b.Process(frames, {x1}) for two designs of the same section count
  // (two channels of one setting), section by section over the block with both channels as the
  // lanes of one step and two sections at a time, the second one sample behind: the same steps,
  // so the same results, with four recursions at once. Designs of other counts run one by one.
  static void ProcessPair(ButterworthDesign& a, ButterworthDesign& b, double* x0, double* x1, int frames) noexcept;
  // Complex response at frequency / sample rate.
  std::complex<double> Response(double normalisedFrequency) const noexcept;

  int SectionCount() const noexcept { return mSectionCount; }
  const Df2Section& Section(int i) const noexcept { return mSections[i]; }

private:
  using Complex = std::complex<double>;

  void DesignLowHigh(int order, double omegaC, double gainDb) noexcept;
  void DesignBand(int order, double omega0, double width, double gainDb) noexcept;

  ButterworthKind mKind;
  int mSectionCount = 0;
  // The sections from here on hold no history (none ran since the last reset): a reset clears
  // only what ran, as products reset every kind of design each band has on a set-up change.
  int mHeldCount = 0;
  Df2Section mSections[kMaxOrder];
};

}  // namespace platform
