#pragma once
// The gain rider's engine: K-weighted loudness of the main signal (or of a side chain) against a
// noise threshold, the gain that brings the main signal to the target level (or to the control
// signal's level) limited to a range, smoothed over the sensitivity time and applied to the main
// signal delayed by the look-ahead. The control signal's level, the gain read-out and the gate
// pass rings of the same length, so what the read-outs show belongs to the audio now leaving.
//
// A plain record owned by the product: settings written under the instance lock, read by the
// block on the audio thread. Allocate and SetUp allocate and run off the audio thread; the rest
// allocates nothing.
#include <cmath>

#include "dsp/channelstrip/CLoudnessDetectorFilter.h"
#include "framework/dsp/CBiquad.h"
#include "products/Palomet/dsp/RideDelayRing.h"
#include "products/Palomet/dsp/RideRouting.h"

struct RideSettings {
  int preFilter = 0;
  double lowCut = 300, highCut = 3400;  // Hz
  int inputMode = 0;                    // RideMode
  double targetLevel = -18;             // dB
  double sensitivityMs = 400;           // whole milliseconds
  double preDelayMs = 0;
  double noiseLevel = -48, rangeMin = -9, rangeMax = 9, idleGain = 0, volume = 0;  // dB
  int ab = 0;              // 1: the delayed input without the ride's gain
  int automationMode = 0;  // RideAutomation
};

enum RideMode : int { kRideInternal = 0, kRideSideChain1 = 1, kRideSideChain2 = 2 };
enum RideAutomation : int { kAutomationIdle = 0, kAutomationWrite = 1, kAutomationRead = 2 };

class PalometRideEngine {
 public:
  // The control ring carries the control detector's mean square: the level of the control signal
  // delayed as the audio is, without a detector of its own on a delayed copy.
  enum Ring { kRingMainL, kRingMainR, kRingControl, kRingGain, kRingGate, kRings };
  // The pre-filter's channels: a high-pass then a low-pass section each.
  enum Path { kPathMainL, kPathMainR, kPathControlL, kPathControlR, kPathMeterL, kPathMeterR, kPaths };

  static constexpr double kLongestDelaySeconds = 3;  // the pre-delay's maximum
  static constexpr double kSilenceDb = -144;
  // What a host sample may be: far above full scale, so that no square or gain overflows; a NaN
  // or an infinity counts as silence.
  static constexpr double kLargestInput = 1e20;

  RideSettings settings;
  double rate = 44100;

  // Gain state in dB: the smoothed gain g, the last target v, the smoothing coefficient.
  double g = 0, v = 0, coefficient = 0;
  // Read-outs at the end of the last block, of the moment the audio now leaving entered: the
  // applied gain (the automation's value in the read mode) and the gate.
  double currentGain = 0;
  int gate = 0;
  double delayedControlMeanSquare = 0;

  // The control detector runs in the side-chain modes; in the internal one the main detector,
  // which has its input, stands for it.
  CLoudnessDetectorFilter mainDetector, controlDetector, outputDetector;
  CBiquad highPass[kPaths], lowPass[kPaths];
  RideDelayRing rings[kRings];

  // Rings for the longest pre-delay at `sampleRate`, so that the delay always equals the
  // reported latency. Allocates; leaves the rest to SetUp.
  void Allocate(double sampleRate);
  // Everything for `sampleRate` (Allocate first when it changed): the pre-filter designed, the
  // ring lengths, the detectors, the coefficient; the rings and histories cleared, the ride reset.
  void SetUp(double sampleRate);

  // Redesigns the high-pass (low cut) or low-pass (high cut) sections; their histories cleared.
  void DesignLowCut() noexcept;
  void DesignHighCut() noexcept;
  // A new sensitivity: the coefficient and the detectors, then the ride reset.
  void SetSensitivity(double ms) noexcept;
  // Every ring's length from the pre-delay.
  void ApplyPreDelay() noexcept;
  // The look-ahead in samples, also the latency hosts are told.
  int DelaySamples() const noexcept { return int(settings.preDelayMs * rate / 1000); }
  // The longest "PreDelay" at the rate set up, as DelaySamples counts it.
  int LongestDelaySamples() const noexcept { return int(kLongestDelaySeconds * 1000 * rate / 1000); }

  // Smoothed gain 0 dB and the detectors cleared.
  void ResetRide() noexcept;
  // A new start of the ride (the transport started under sync): the ride reset and the rings of
  // the control level, the gain and the gate emptied, so no read-out of before comes out.
  void RestartRide() noexcept;
  // The audio before forgotten: rings, pre-filter and detector histories, the ride reset.
  void ClearHistory() noexcept;

  // One block of the ride. in and out have numOutputs output arrays as the routing was made for.
  void Process(const double* const* in, double* const* out, int frames, const RideRouting& routing) noexcept;
  // The transport stopped under sync: the main pair delayed by the look-ahead, without gain or
  // volume, so the output keeps the reported latency; nothing else moves.
  void PassDelayed(const double* const* in, double* const* out, int frames, const RideRouting& routing) noexcept;

  // Levels in dB (K-weighted loudness of the pair, -0.691 dB offset), -144 for silence.
  static double LevelDb(double meanSquare, double levelFactor) noexcept;
  static double LevelDb(const CLoudnessDetectorFilter& d) noexcept { return LevelDb(d.meanSquare, d.levelFactor); }
  double MainLevelDb() const noexcept { return LevelDb(mainDetector); }
  double OutputLevelDb() const noexcept { return LevelDb(outputDetector); }
  // The control level of the moment at which the audio now leaving entered.
  double ControlLevelDb() const noexcept { return LevelDb(delayedControlMeanSquare, mainDetector.levelFactor); }

  static double Factor(double db) noexcept { return db > kSilenceDb ? std::exp(db * 0.11512925464970228) : 0.0; }

 private:
  void SetUpDetectors() noexcept;
  // Once a block: a recursion that went non-finite starts again from rest.
  void ClearNonFiniteState() noexcept;
  double allocatedRate = 0;
};
