#pragma once
// Corvith's signal path around the shared compressor core, one stereo frame at a time at the
// engine rate (the host rate times the oversampling factor): the input channel mode makes the
// pair to compress, the band filter may split off the band between its cut-offs to compress
// alone, the detector pair comes from the main input or the side chain through its own channel
// mode and filter, the uncompressed remainder is added back and the pair decoded to left and
// right, every uncompressed path delayed as the core's look-ahead delays the compressed one, and
// the monitor picks the signal heard.
//
// SetSampleRate allocates (the delay lines hold 3 s at the engine rate); SetParameters designs
// and ProcessFrame computes, neither allocates.
#include <cstdint>

#include "dsp/channelstrip/CButterworthFilter.h"
#include "dsp/channelstrip/CChannelCompressor.h"
#include "dsp/loudness/SmoothDelayLine.h"

// What the core and the filters are set up from (CorvithEngine::SetParameters).
struct CorvithSettings {
  double bandLowCutHz = 300, bandHighCutHz = 3400;
  int32_t bandSlope = 0;  // 0 "24dB" .. 7 "192dB"
  double detectorLowCutHz = 300, detectorHighCutHz = 3400;
  int32_t detectorSlope = 0;
  int32_t compType = 1;   // 0 "Classic", 1 "Clean"
  int32_t detection = 0;  // 0 "Peak", 1 "RMS", 2 "BS.1770"
  double rmsWindowMs = 0, lookAheadMs = 0, thresholdDb = 0, ratio = 1, ratioLimit = 50;
  int32_t gainStageMode = 0;  // 0 "Modern", 1 "Vintage", 2 "Vintage Clean"
  double kneeDb = 0, attackMs = 10, releaseMs = 50;
  int32_t autoRelease = 0;
  double makeUpDb = 0;
  int32_t autoMakeUp = 0;
  double maxGainReductionDb = -96, holdMs = 0;
  // The look-ahead in engine samples is a multiple of this (the oversampling factor), so that
  // it delays by whole host samples.
  int32_t lookAheadStep = 1;

  bool operator==(const CorvithSettings&) const = default;
};

// What each frame is routed by (CorvithEngine::ProcessFrame).
struct CorvithRouting {
  int32_t source = 0;     // CorvithEngine::Source
  int32_t inputMode = 0;  // CorvithEngine::ChannelMode
  bool bandFilter = false;
  int32_t detectorMode = 0;  // CorvithEngine::ChannelMode
  bool detectorFilter = false;
  double dryWetPercent = 100;
  int32_t monitor = 5;  // CorvithEngine::Monitor
};

class CorvithEngine {
 public:
  enum Source : int32_t { kMainSource = 0, kSideChainSource = 1 };
  enum ChannelMode : int32_t { kStereo = 0, kLeft = 1, kRight = 2, kMidSide = 3, kMid = 4, kSide = 5 };
  enum Monitor : int32_t {
    kMonitorMain = 0,
    kMonitorBand = 1,            // "Main + MB": the pair the core compresses
    kMonitorCompressed = 2,      // "Main + MB + CL": the core's output
    kMonitorDetector = 3,        // "Det": the detector source
    kMonitorDetectorFilter = 4,  // "Det + Flt": the detector pair the core reads
    kMonitorOut = 5,
  };
  // The latency lines, by what each carries.
  enum Line : int32_t {
    kMainLeft,
    kMainRight,
    kRemainderX,
    kRemainderY,
    kBandX,
    kBandY,
    kDetectorP,
    kDetectorQ,
    kSourceLeft,
    kSourceRight,
    kLineCount
  };
  static constexpr double kMaxDelaySeconds = 3.0;
  static constexpr double kGlideSeconds = 0.2;

  // Stores the rate, clears the filters and makes the core's and the ten lines' delay memory.
  // False when that memory could not be had: the engine then runs without look-ahead (its lines
  // and the core's hold nothing) and LookAheadAvailable() says so.
  bool SetSampleRate(double rate) noexcept;
  // Designs the band and detector filters, sets the core up and moves every line's delay to the
  // core's look-ahead (the lines glide there, as the core's own do). The lines keep their audio.
  void SetParameters(const CorvithSettings& settings) noexcept;
  void ProcessFrame(double left, double right, double sideLeft, double sideRight,
                    const CorvithRouting& routing) noexcept;
  // The compressor core set up from the settings, with the look-ahead given (ms) in place of
  // theirs: how the engine sets up its own, and how the scopes set up theirs.
  static void SetUpCore(CChannelCompressor& core, const CorvithSettings& settings, double lookAheadMs) noexcept;

  // Every sample processed so far forgotten: the core, the filters' and the lines' histories and
  // the outputs; the designs, settings and the look-ahead stay.
  void ClearHistory() noexcept;
  // ClearHistory when any state is not a number or infinite; once a block. True when it did.
  bool ClearNonFiniteState() noexcept;

  double OutLeft() const noexcept { return mOutLeft; }
  double OutRight() const noexcept { return mOutRight; }
  // The core's look-ahead, the delay of every line, in engine samples.
  int32_t LookAheadSamples() const noexcept { return mDelay; }
  bool LookAheadAvailable() const noexcept { return mLinesReady; }
  CChannelCompressor& Core() noexcept { return mCore; }
  const CChannelCompressor& Core() const noexcept { return mCore; }

 private:
  // A frequency the filters can be designed at: a cut-off at or above half the rate (a low host
  // rate at 1x) would make the sections unstable.
  double DesignFrequency(double f) const noexcept;
  double Delayed(Line line, double x) noexcept { return mLines[line].ProcessSample(x); }

  CChannelCompressor mCore;
  CCrossoverBank mBand[2];          // the first and the second processed signal
  CButterworthFilter mHighPass[2];  // the first and the second detector signal
  CButterworthFilter mLowPass[2];
  SmoothDelayLine mLines[kLineCount];
  bool mLinesReady = false;
  int32_t mMaxDelay = 0;          // samples the lines hold
  int32_t mDelay = 0;             // the look-ahead, in engine samples
  int32_t mBandSlope = 0;         // the band split's order index
  int32_t mDetectorSections = 1;  // the last section each detector filter runs, 2 s + 1
  double mRate = 44100;
  double mOutLeft = 0, mOutRight = 0;
};
