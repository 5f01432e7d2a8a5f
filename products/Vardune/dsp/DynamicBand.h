#pragma once
// One band of Vardune's dynamic equaliser: a low shelf, a peak or a high shelf at a frequency and
// Q with a static gain (the makeup), run on two channels in one of five channel modes. A static
// band is a plain equaliser band. A dynamic band measures a detector signal (the band's own input
// or the side chain, through a filter of the band's region or not), turns its level into a gain
// factor with a gain computer (threshold, ratio, attack, release, range), and applies the factor
// on every sample: shelves and peaks are designed anew for makeup x factor, a high shelf keeps
// its makeup shelf and scales the upper band of a Linkwitz-Riley split at its frequency, so that
// what lies two octaves below stays untouched.
//
// A plain record: Init allocates nothing, Setup designs, processing neither allocates nor locks.
#include <cstdint>

#include "dsp/channelstrip/CButterworthFilter.h"
#include "dsp/channelstrip/CCompressorCore.h"
#include "dsp/channelstrip/CStripEqBand.h"
#include "dsp/loudness/LevelFollower.h"
#include "framework/dsp/CBiquad.h"

struct DynamicBand {
  enum Type : int32_t { kLowShelf = 0, kPeak = 1, kHighShelf = 2 };
  enum ChannelMode : int32_t { kAll = 0, kLeft = 1, kRight = 2, kMid = 3, kSide = 4 };

  // The gain computer: its gain, detector envelope and maximum (the band's input meter), and its
  // held gain (gainHold: held the display value with meter ballistics, extreme the deepest
  // reduction, or the largest boost below a ratio of 1).
  CCompressorCore dynamics;
  // Of the detector shape (low-pass, band-pass or high-pass at the band's frequency and Q): the
  // detector filter of each channel and the solo filter of each channel, through which a soloed
  // band is heard.
  CBiquad detector[2];
  CBiquad solo[2];
  // eq[0] holds the coefficients and channel 1's history (the one channel of the modes other than
  // All), eq[1] channel 2's history run on eq[0]'s coefficients; curve is never run on audio: it
  // gives the live coefficients the display draws.
  CStripEqBand eq[2];
  CStripEqBand curve;
  // By channel, for a dynamic high shelf: the high-pass and the low-pass of a Linkwitz-Riley split
  // at the band frequency (the crossover bank's two-band split), which sum to an all-pass.
  CButterworthFilter split[2][2];
  LevelFollower smoother;   // of the gain factor, 90 % of a step within one period of the frequency
  double rate = 48000;
  double makeupDb = 0, makeup = 1;
  int32_t type = kPeak;

  // For the processing rate fs: every history, the gain and the meters cleared. Setup follows.
  void Init(double fs) noexcept;
  // Designs everything from the band's settings; histories and the gain stay, the meters restart.
  void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb, int32_t bandType,
             double frequency, double q, double makeupGainDb) noexcept;

  // frames samples of both channels through the band, in place. The detector reads d1, d2 (which
  // may be x1, x2 themselves: each sample is read before it is written). isStatic: the band is
  // static ("Active" 1), else dynamic; listen: heard through the solo filters; filterDetector:
  // the detector signal through the detector filters.
  void ProcessBlock(double* x1, double* x2, const double* d1, const double* d2, int frames, int32_t channelMode,
                    bool isStatic, bool listen, bool filterDetector) noexcept;

  // On runs of at most kChunk samples: the detector's levels with the gain computer's targets for
  // them, then the band (static: no levels).
  static constexpr int kChunk = 256;
  void DetectorLevels(const double* d1, const double* d2, int frames, int32_t channelMode, bool filterDetector,
                      double* level, double* target) noexcept;
  void ProcessRun(double* x1, double* x2, const double* level, const double* target, int frames, int32_t channelMode,
                  bool listen) noexcept;

  // The live coefficients for the display: the shelf or peak at makeup x the dynamic gain of the
  // last sample (dynamic), or at the makeup (static).
  CStripEqBand::Coefficients LiveCoefficients(bool isDynamic) noexcept;
  // Every history, the gain and the meters as Init leaves them; the designs stay.
  void Clear() noexcept;
  // Clears every history holding a NaN or an infinity, and a gain that is not a number.
  void ClearNonFiniteState() noexcept;
};
