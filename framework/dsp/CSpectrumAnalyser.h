#pragma once
// Spectrum curves of a plug-in instance's audio for the EQ display. The audio thread pushes one
// derived signal (a channel, the sum, mid or side) into a two-second ring; the display refresh
// transforms every complete hop of it as overlapping Blackman-Harris frames and keeps four
// spectra per bin (latest, running mean, running maximum, smoothed), then maps three of them onto
// fixed display frequencies of the R80 series between 10 Hz and 22050 Hz.
//
// Threads: PushSamples runs on the audio thread, ProcessPending and ComputeCurves on the GUI
// thread, all under the plug-in instance lock; between them the display reads the spectra and
// curves on the GUI thread without it. A Setup of the same shape (another rate, from whichever
// thread the host resets on, under the lock) renews only the ring and the delay: every array
// the display reads stays where it is and is emptied by the next ProcessPending, on the GUI's
// side. A Setup of another shape needs the analyser to itself.
#include <cstdint>

#include "framework/dsp/CSampleRing.h"

struct CSpectrumAnalyser {
  int32_t maxChannels = 0;
  double sampleRate = 0;
  int32_t bins = 0;  // M; the transform length is 2M
  int32_t overlap = 1;
  int32_t resolution = 0;
  int32_t delayCapacity = 0;
  bool enabled = false;
  int32_t requestedDelay = 0;
  double averageSpeed = 0, averageCoefficient = 0;
  double holdSpeed = 0, holdCoefficient = 0;
  int32_t ringLength = 0;
  double* ring = nullptr;
  int32_t writePosition = 0, readPosition = 0, pending = 0;
  int32_t transformLength = 0;
  double* frame = nullptr;      // 2M, the newest samples at its end
  double* transform = nullptr;  // 2M + 2
  double* window = nullptr;     // 2M
  double* magnitude = nullptr;  // M each
  double* average = nullptr;
  double* smoothed = nullptr;
  double* hold = nullptr;
  int32_t frameCount = 1;
  int32_t displayCount = 0;
  double* displayFrequencies = nullptr;
  double* averageCurve = nullptr;
  double* liveCurve = nullptr;
  double* holdCurve = nullptr;
  CSampleRing delay;  // input delay: active length up to delayCapacity
  bool newData = false;
  bool spectraStale = false;  // set up anew: ProcessPending empties the spectra and curves

  CSpectrumAnalyser() = default;
  ~CSpectrumAnalyser() { Free(); }
  CSpectrumAnalyser(const CSpectrumAnalyser&) = delete;
  CSpectrumAnalyser& operator=(const CSpectrumAnalyser&) = delete;

  // M bins (a power of two), hop M / overlap, display resolution 0..3 (34, 67, 134 or 268 points),
  // an input delay line of delayCapacity samples. False when memory could not be had (the
  // analyser then pushes nothing).
  bool Setup(int32_t bins, int32_t overlap, int32_t maxChannels, int32_t resolution, int32_t delayCapacity,
             double sampleRate) noexcept;
  bool AllocateBuffers() noexcept;
  // The whole analyser exchanged with other, nothing allocated or freed: one set up away from the
  // instance lock takes this one's place under it.
  void Swap(CSpectrumAnalyser& other) noexcept;
  // Restarts collection and the running mean; the hold and smoothed spectra stay.
  void Reset() noexcept;
  // Smoothing speed in percent of a second (0: the smoothed spectrum follows the latest); the
  // rate factor scales the hop that one smoothing step stands for.
  void SetDecay(double speed, double rateFactor) noexcept;
  void SetInputDelay(int32_t samples) noexcept;
  // x[channel][frame]. selector: a channel, or -1 for the sum; in pair mode with two or more
  // channels 0 is mid and 1 side. Frames beyond a full ring are dropped.
  void PushSamples(const double* const* x, int32_t frames, int32_t channels, int32_t selector, bool pairMode) noexcept;
  // By the equalisers' "Analyzer Mode": 0 the sum of the channels, 1 the first, 2 the second,
  // 3 the mid (of one channel: that channel), 4 the side; what one channel cannot give, nothing.
  void PushChannelMode(const double* const* x, int32_t frames, int32_t channels, int32_t mode) noexcept;
  void ProcessPending() noexcept;
  void ComputeCurves() noexcept;

private:
  void Free() noexcept;
  bool RenewRateBuffers(double sampleRate) noexcept;
  void ClearSpectra() noexcept;
  bool MakeWindow() noexcept;
  bool BuildDisplayPoints(int32_t resolution) noexcept;
  void TransformFrame() noexcept;
  void MapCurve(const double* spectrum, double* curve) const noexcept;
};
