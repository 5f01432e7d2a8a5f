#pragma once
// The level detector a receiver runs twice, on the pre-FX signal its sender delivers and on its
// own post-FX input, so that the two levels compare like with like: power averaged over a window
// (both channels summed or their mean), K-weighted loudness over the momentary or short-term
// window, a VU needle, or the held maximum. One stereo sample at a time on the audio thread;
// allocates nothing. Also the dB conversion and texts every read-out of the editor uses.
#include <cstddef>
#include <cstdint>

#include "framework/dsp/CPrewarpedBiquad.h"
#include "framework/dsp/CVuBallistics.h"

struct CMatchLevelMeter {
  enum Mode : int32_t {
    kRmsSummed = 0,
    kRmsAveraged = 1,
    kLoudnessMomentary = 2,
    kLoudnessShortTerm = 3,
    kVu = 4,
    kMaxPeak = 5,
  };
  static constexpr double kVuGain = 7.943282347242814;  // +18 dB: the needle's 0 VU at -18 dBFS

  double power = 0;        // of the latest sample
  double level = 0;        // smoothed power, VU value or held maximum, by mode
  double coefficient = 0;  // of the one-pole smoothing
  double peak = 0;         // largest |sample| since the last reset
  int32_t filled = 0;      // samples since the last reset, up to windowLength
  int32_t windowLength = 0;
  CPrewarpedBiquad shelf[2], highPass[2];
  int32_t mode = kLoudnessShortTerm;
  double vuGain = kVuGain;
  CVuBallistics vu;

  // windowSeconds is used by the two RMS modes; the others have their own. Ends with Reset.
  void Setup(double windowSeconds, double rate, int32_t meterMode) noexcept;
  // The linear level after this sample.
  double Process(double left, double right) noexcept;
  // The running state cleared; mode, window and coefficients kept.
  void Reset() noexcept;
  bool IsLoudnessMode() const noexcept { return mode == kLoudnessMomentary || mode == kLoudnessShortTerm; }
};

// ---- Read-outs.
// The loudness modes read 0.7 dB lower than the K-weighted power (their reference is raised by as
// much), so that a sine reads as its loudness.
inline constexpr double kLoudnessReadoutOffsetDb = 0.7;
inline constexpr double kNoLevelDb = -144;

// 20 log10 |x|; -144 for anything at or below 6.309e-8 (and for a value that is not a number).
double MatchLevelDb(double x) noexcept;
// A dB value to the tenth of a dB the read-outs show (halves round up).
double RoundedTenthDb(double db) noexcept;
// What a read-out shows of a rounded dB value: "%.1f", "0.0" for either zero, "-inf" at or below
// -144 when minusInfinity, "----" for a value that is not a number; the text is cut to the
// buffer. Allocation-free and without the C library's formatting: the audio thread may call it.
void FormatReadoutDb(char* text, size_t size, double roundedDb, bool minusInfinity = true) noexcept;
// What a read-out shows when nothing was measured.
inline constexpr const char* kNoReadoutText = "----";
void FormatNoReadout(char* text, size_t size) noexcept;
