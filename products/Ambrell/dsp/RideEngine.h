#pragma once
// Ambrell's signal path, frame by frame: the detector signal (the main pair, or the side chain)
// through a pre-filter, its VU-style level against a noise threshold, the gain that brings it to
// a target (or makes the main signal follow the side chain) limited to a range, smoothed with
// attack and release (an automatic release, or a Bass mode that lets the gain rise only at note
// onsets), a fixed look-ahead, then the gain and the output gain on the main signal; and the
// meters' results. In the read mode the gain follows the host's automation of "Out:Gain".
//
// A plain record owned by the product, in 64-bit floating point; levels in dB of full scale.
// InitMeters allocates (the look-ahead lines) and runs off the audio thread; the rest allocates
// nothing.
#include <cmath>

#include "framework/dsp/CBiquad.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/dsp/CVuBallistics.h"
#include "products/Palomet/dsp/RideDelayRing.h"

// The pre-filter's modes, as "PreFilter Mode" numbers them (7 to 9 filter nothing).
enum RidePreFilter : int {
  kPreFilterOff = 0,
  kPreFilterLowCut = 1,
  kPreFilterHighCut = 2,
  kPreFilterBand = 3,
  kPreFilterSpeech = 4,
  kPreFilterVocal = 5,
  kPreFilterBass = 6,
};
enum RideAutomationMode : int { kRideAutomationOff = 0, kRideAutomationWrite = 1, kRideAutomationRead = 2 };
enum RideSideChainMode : int { kSideChainOff = 0, kSideChainFollow = 1, kSideChainFix = 2 };

// What the gain computer and the output read each frame (the product's settings).
struct RideControls {
  int preFilterMode = kPreFilterOff;
  double thresholdDb = -48;  // the target level plus the noise level
  int autoRelease = 1;
  double targetDb = -18;
  double minGainDb = -6, maxGainDb = 6, idleGainDb = 0;
  int powerOn = 1;
  double outputGain = 1;  // linear
  int filterFocus = 0;
  int automationMode = kRideAutomationOff;
  double automationGainDb = 0;  // "Out:Gain" as the host plays it back (read mode)
  int sideChainMode = kSideChainOff;
};

class RideEngine {
 public:
  static constexpr double kLookAheadSeconds = 0.01;
  static constexpr double kBassReleaseMs = 999999;  // holds the gain between onsets
  static constexpr double kShortestAutoReleaseMs = 10;

  // Sets up for sampleRate with the look-ahead lines sized for it: they keep that size for the
  // engine's life, so the look-ahead is the same number of samples at any later rate. The ride
  // gain starts at unity. Allocates.
  void InitMeters(double sampleRate);
  // Everything that depends on the settings and the rate; the ride gain, the holds' envelopes,
  // the idle indicator and the look-ahead's contents stay.
  void Setup(int preFilterMode, double lowCutHz, double highCutHz, int preDelayOn, double attackMs, double releaseMs,
             double sampleRate) noexcept;
  void DesignPreFilters(int preFilterMode, double lowCutHz, double highCutHz, double sampleRate) noexcept;
  // The attack and the effective release (the Bass mode's holds) with the smoother's coefficients.
  void SetAttackRelease(double attackMs, double releaseMs, int preFilterMode, double sampleRate) noexcept;
  void SetupOnsetDetector(double fastAttackMs, double slowAttackMs, double releaseMs, double sampleRate) noexcept;
  // The audio before forgotten (filters, levels, look-ahead, onsets, meters); the ride gain back
  // at unity. The set-up stays.
  void ClearHistory() noexcept;
  // Once a block: a state that went non-finite starts again from rest.
  void ClearNonFiniteState() noexcept;

  // One frame; the output pair and the meter results are read afterwards.
  void ProcessSample(double mainL, double mainR, double detL, double detR, const RideControls& c) noexcept;
  // One frame of the onset detector (Bass mode): the flag is set while the slow envelope lies
  // under half the fast one above the threshold.
  void DetectOnset(double l, double r, double thresholdDb) noexcept;

  int ActivePreDelay() const noexcept { return activePreDelay; }
  int PreDelayCapacity() const noexcept { return capacity; }
  double RideGain() const noexcept { return rideGain; }

  // ---- Meter results (dB of full scale; -infinity for silence).
  // The level the gain computer compares (the fast detector's).
  double GainComputerLevelDb() const noexcept { return Db(fastDetector.Level()); }
  double DetectorLevelDb() const noexcept { return Db(slowDetector.Level()); }
  double DetectorPeakDb() const noexcept { return Db(detectorHold.envelope); }
  double OutputLevelDb() const noexcept { return Db(outputBallistics.Level()); }
  double OutputPeakDb() const noexcept { return Db(outputHold.envelope); }
  double RideGainDb() const noexcept { return Db(rideGain); }
  double IdleIndicator() const noexcept { return idleIndicator; }
  double ClipIndicator() const noexcept { return clipHold.envelope; }

  double outL = 0, outR = 0;

  // ---- State, open to the tests.
  double attackMs = 100, releaseMs = 2000;  // the effective release
  double rate = 44100;
  int preDelayOn = 0;
  // The coefficients of the settings, and those the smoother used last (the read mode keeps them).
  double attackCoefficient = 0, releaseCoefficient = 0;
  double smootherAttack = 0, smootherRelease = 0;
  double rideGain = 1;
  double idleIndicator = 0;
  double idleRise = 0, idleFall = 0;

  struct Onset {
    double fastAttack = 0, fastRelease = 0, fast = 0;
    double slowAttack = 0, slowRelease = 0, slow = 0;
    double amount = 0;
    int flag = 0;
  } onset;

  static double Db(double linear) noexcept { return std::log(linear) * 8.685889638065037; }
  static double Gain(double db) noexcept { return std::exp(db * 0.11512925464970228); }
  // base^(-1 / (t fs)) for t in seconds; 0 for t = 0 (the value follows at once). As an
  // exponential: the automatic release computes one every frame.
  static double Coefficient(double base, double seconds, double fs) noexcept {
    return seconds > 0 ? std::exp(-std::log(base) / (seconds * fs)) : 0.0;
  }

 private:
  // The filtered and the main pair: the look-ahead of everything the output may take.
  enum Line { kFiltL, kFiltR, kMainL, kMainR, kLines };

  CVuBallistics fastDetector, mainBallistics, slowDetector, outputBallistics;
  CPeakHoldDetector detectorHold, outputHold, clipHold;
  CBiquad highPass[2], lowPass[2];
  RideDelayRing lines[kLines];
  int capacity = 0;
  int activePreDelay = 0;
};
