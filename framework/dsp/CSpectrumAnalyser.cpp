/*
 * Samples enter through PushChannelMode or PushSamples, pass the input delay and wait in a ring.
 * ProcessPending takes them out hop by hop, transforms the sliding frame and updates the spectra,
 * which ComputeCurves then maps onto the display points if that pass found new data. Setup must
 * succeed first, since a null ring turns pushing and processing off. SetDecay computes from the
 * stored bins, overlap and rate, so it has to follow a Setup that changes them.
 */
#include "framework/dsp/CSpectrumAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "framework/dsp/R80BandFrequency.h"
#include "framework/dsp/RadixTwoFft.h"
#include "framework/dsp/SpectrumRangeLevel.h"
#include "framework/dsp/Windows.h"

namespace {

constexpr double kLowest = 10.0;
constexpr double kHighest = 22050.0;
constexpr int32_t kBlackmanHarris7 = 13;

// Null also for a count of zero or less, so one test catches both an empty size and a failed
// allocation.
double* NewZeroed(int64_t count) { return count > 0 ? new (std::nothrow) double[size_t(count)]() : nullptr; }

}  // namespace

void CSpectrumAnalyser::Free() noexcept {
  for (double** p : {&ring, &frame, &transform, &window, &magnitude, &average, &smoothed, &hold, &displayFrequencies,
                     &averageCurve, &liveCurve, &holdCurve}) {
    delete[] *p;
    *p = nullptr;
  }
  delay = CSampleRing{};
  displayCount = 0;
  spectraStale = false;
}

bool CSpectrumAnalyser::Setup(int32_t m, int32_t ov, int32_t channels, int32_t res, int32_t capacity,
                              double fs) noexcept {
  // Overlap and capacity are compared as stored, after clamping, so an overlap of 0 matches a
  // stored 1. A failed renewal keeps hold and displayCount, so the next Setup of this shape comes
  // this way again.
  const bool sameShape = hold && displayCount > 0 && m == bins && std::max(1, ov) == overlap &&
                         channels == maxChannels && res == resolution && std::max(0, capacity) == delayCapacity;
  if (sameShape) return RenewRateBuffers(fs);
  Free();
  bins = m;
  overlap = std::max(1, ov);
  maxChannels = channels;
  resolution = res;
  delayCapacity = std::max(0, capacity);
  sampleRate = fs;
  transformLength = 2 * m;
  ringLength = 2 * int32_t(std::trunc(fs));
  // The active length starts at the full capacity, not at requestedDelay, until SetInputDelay sets
  // it.
  const bool delayMade = delay.Allocate(delayCapacity, delayCapacity);
  if (bins < 2 || ringLength < 1 || !delayMade || !AllocateBuffers()) {
    Free();
    bins = transformLength = ringLength = 0;
    return false;
  }
  return true;
}

// Buffers change owner along with the sizes that describe them, so a new member must be added here
// too. Settings such as enabled and requestedDelay also travel, so the replacement needs its own
// set beforehand.
void CSpectrumAnalyser::Swap(CSpectrumAnalyser& o) noexcept {
  using std::swap;
  swap(maxChannels, o.maxChannels);
  swap(sampleRate, o.sampleRate);
  swap(bins, o.bins);
  swap(overlap, o.overlap);
  swap(resolution, o.resolution);
  swap(delayCapacity, o.delayCapacity);
  swap(enabled, o.enabled);
  swap(requestedDelay, o.requestedDelay);
  swap(averageSpeed, o.averageSpeed);
  swap(averageCoefficient, o.averageCoefficient);
  swap(holdSpeed, o.holdSpeed);
  swap(holdCoefficient, o.holdCoefficient);
  swap(ringLength, o.ringLength);
  swap(ring, o.ring);
  swap(writePosition, o.writePosition);
  swap(readPosition, o.readPosition);
  swap(pending, o.pending);
  swap(transformLength, o.transformLength);
  swap(frame, o.frame);
  swap(transform, o.transform);
  swap(window, o.window);
  swap(magnitude, o.magnitude);
  swap(average, o.average);
  swap(smoothed, o.smoothed);
  swap(hold, o.hold);
  swap(frameCount, o.frameCount);
  swap(displayCount, o.displayCount);
  swap(displayFrequencies, o.displayFrequencies);
  swap(averageCurve, o.averageCurve);
  swap(liveCurve, o.liveCurve);
  swap(holdCurve, o.holdCurve);
  swap(delay, o.delay);
  swap(newData, o.newData);
  swap(spectraStale, o.spectraStale);
}

bool CSpectrumAnalyser::RenewRateBuffers(double fs) noexcept {
  // Only the ring's length follows the rate. The display may be painting from the spectra and
  // curves right now, so they are neither freed nor written here.
  sampleRate = fs;
  delete[] ring;
  ringLength = 2 * int32_t(std::trunc(fs));
  ring = NewZeroed(ringLength);
  const bool delayMade = delay.Allocate(delayCapacity, delayCapacity);
  spectraStale = true;
  // Old positions could lie past the end of a shorter ring: going from 96000 to 44100 Hz shrinks
  // it from 192000 to 88200 slots.
  Reset();
  if (!ring || !delayMade) {
    delete[] ring;
    ring = nullptr;
    ringLength = 0;
    return false;
  }
  return true;
}

void CSpectrumAnalyser::ClearSpectra() noexcept {
  for (double* spectrum : {magnitude, average, smoothed, hold}) std::fill(spectrum, spectrum + bins, 0.0);
  for (double* curve : {averageCurve, liveCurve, holdCurve}) std::fill(curve, curve + displayCount, 0.0);
  spectraStale = false;
}

bool CSpectrumAnalyser::AllocateBuffers() noexcept {
  for (double** p : {&ring, &frame, &transform, &window, &magnitude, &average, &smoothed, &hold}) {
    delete[] *p;
    *p = nullptr;
  }
  ring = NewZeroed(ringLength);
  frame = NewZeroed(transformLength);
  transform = NewZeroed(int64_t(transformLength) + 2);
  magnitude = NewZeroed(bins);
  average = NewZeroed(bins);
  smoothed = NewZeroed(bins);
  hold = NewZeroed(bins);
  // Returning with some buffers made is fine here because Setup answers false with Free.
  if (!ring || !frame || !transform || !magnitude || !average || !smoothed || !hold) return false;
  if (!MakeWindow() || !BuildDisplayPoints(resolution)) return false;
  Reset();
  return true;
}

bool CSpectrumAnalyser::MakeWindow() noexcept {
  delete[] window;
  window = ::MakeWindow(transformLength, kBlackmanHarris7, 1);
  if (!window) return false;
  // Makeup gain of the normalised window, by frame length.
  const double gainDb = transformLength == 16384 ? 9.0 : transformLength == 32768 ? 12.0 : 6.0;
  // Decibels to a linear factor: 6 dB is about 1.995, 9 dB about 2.818 and 12 dB about 3.981.
  const double g = std::pow(10.0, gainDb / 20);
  for (int32_t i = 0; i < transformLength; ++i) window[i] *= g;
  return true;
}

bool CSpectrumAnalyser::BuildDisplayPoints(int32_t res) noexcept {
  // Negative indices serve as queries: -1 yields the number of points, -2 the offset handed back
  // with each real index below.
  const int32_t count = int32_t(R80BandFrequency(-1, 0, res, kLowest, kHighest));
  const int32_t offset = int32_t(R80BandFrequency(-2, 0, res, kLowest, kHighest));
  delete[] displayFrequencies;
  delete[] averageCurve;
  delete[] liveCurve;
  delete[] holdCurve;
  displayFrequencies = NewZeroed(count);
  averageCurve = NewZeroed(count);
  liveCurve = NewZeroed(count);
  holdCurve = NewZeroed(count);
  if (!displayFrequencies || !averageCurve || !liveCurve || !holdCurve) {
    displayCount = 0;
    return false;
  }
  displayCount = count;
  for (int32_t i = 0; i < count; ++i) displayFrequencies[i] = R80BandFrequency(i, offset, res, kLowest, kHighest);
  // count is at least 1 here, since NewZeroed gives null for anything less and the check above has
  // returned.
  displayFrequencies[count - 1] = kHighest;
  return true;
}

void CSpectrumAnalyser::Reset() noexcept {
  // With a count of 1 the next mean is (average * 0 + m) / 1 = m, so the old mean drops out
  // without being cleared.
  frameCount = 1;
  writePosition = readPosition = pending = 0;
  if (frame) std::fill(frame, frame + transformLength, 0.0);
}

void CSpectrumAnalyser::SetDecay(double speed, double rateFactor) noexcept {
  averageSpeed = holdSpeed = speed;
  // Example: 4096 bins, overlap 4 and factor 1 give a hop of 1024; a speed of 50 at 48000 Hz then
  // gives 10^(-1024 / 24000), about 0.906 per hop, so a distance shrinks to a tenth in 24000
  // samples.
  const double hop = std::trunc(bins / (overlap * rateFactor));
  averageCoefficient = holdCoefficient = speed > 0 ? std::pow(10.0, -hop / ((speed / 100) * sampleRate)) : 0.0;
}

void CSpectrumAnalyser::SetInputDelay(int32_t samples) noexcept {
  requestedDelay = samples;
  if (samples != delay.length) delay.length = std::clamp(samples, 0, delayCapacity);
  // CSampleRing reads its slot before it checks for the wrap, so a position beyond a shortened
  // length must be reset first.
  if (delay.position >= delay.length) delay.position = 0;
}

void CSpectrumAnalyser::PushSamples(const double* const* x, int32_t frames, int32_t channels, int32_t selector,
                                    bool pairMode) noexcept {
  if (!ring || channels < 1 || channels > maxChannels || selector < -1 || selector >= channels) return;
  const bool pair = pairMode && channels >= 2;
  // Only mid and side are defined for a pair; any other selector there has nothing to analyse.
  if (pair && selector != 0 && selector != 1) return;
  // Stopping at a full ring keeps unread samples from being overwritten; the dropped frames do not
  // enter the delay either.
  for (int32_t i = 0; i < frames && pending < ringLength; ++i) {
    double v;
    if (pair) {
      v = selector == 0 ? (x[0][i] + x[1][i]) / 2 : (x[0][i] - x[1][i]) / 2;
    } else if (pairMode) {
      v = x[0][i];
    } else if (selector == -1) {
      // The sum is not divided by the channel count: two channels at 0.5 give 1.0, whereas mid
      // would give 0.5.
      v = 0;
      for (int32_t c = 0; c < channels; ++c) v += x[c][i];
    } else {
      v = x[selector][i];
    }
    ring[writePosition] = delay.Process(v);
    if (++writePosition >= ringLength) writePosition = 0;
    ++pending;
  }
}

void CSpectrumAnalyser::PushChannelMode(const double* const* x, int32_t frames, int32_t channels,
                                        int32_t mode) noexcept {
  switch (mode) {
    case 0:
      PushSamples(x, frames, channels, -1, false);
      break;
    case 1:
    case 2:
      // Mode 2 on a single channel becomes selector 1, which PushSamples refuses as out of range.
      PushSamples(x, frames, channels, mode - 1, false);
      break;
    case 3:
      PushSamples(x, frames, channels, 0, true);
      break;
    case 4:
      if (channels >= 2) PushSamples(x, frames, channels, 1, true);
      break;
    default:
      break;
  }
}

void CSpectrumAnalyser::TransformFrame() noexcept {
  for (int32_t j = 0; j < transformLength; ++j) transform[j] = frame[j] * window[j];
  transform[transformLength] = transform[transformLength + 1] = 0;
  RealFftInPlace(transform, transformLength, 1);
  // Slots 2k and 2k + 1 are taken as the two parts of bin k; the last pair, at index bins, is left
  // out.
  for (int32_t k = 0; k < bins; ++k) magnitude[k] = std::hypot(transform[2 * k], transform[2 * k + 1]);
}

void CSpectrumAnalyser::ProcessPending() noexcept {
  newData = false;
  // Done before the early returns, so that a new rate empties the display even if too little audio
  // has arrived for a hop.
  if (spectraStale) ClearSpectra();
  if (!ring || bins < 1) return;
  const int32_t hop = bins / overlap;
  // Exactly one hop still waits. With a hop of 1024, 3000 pending samples make 2 blocks and leave
  // 952 for the next call.
  if (hop < 1 || pending <= hop) return;
  newData = true;
  const int32_t blocks = pending / hop;
  pending %= hop;
  for (int32_t b = 0; b < blocks; ++b) {
    double* dest = frame + transformLength - hop;
    for (int32_t j = 0; j < hop; ++j) {
      dest[j] = ring[readPosition];
      if (++readPosition >= ringLength) readPosition = 0;
    }
    TransformFrame();
    // Shifting after the transform makes room at the end for the next hop; source and destination
    // overlap, hence memmove.
    std::memmove(frame, frame + hop, sizeof(double) * size_t(transformLength - hop));
    const double n = frameCount;
    for (int32_t k = 0; k < bins; ++k) {
      const double m = magnitude[k];
      // Running mean without a stored sum: a mean of 2 over two frames and a new 5 give (2 * 2 +
      // 5) / 3 = 3.
      average[k] = (average[k] * (n - 1) + m) / n;
      if (m > hold[k]) hold[k] = m;
      const double kc = m <= smoothed[k] ? averageCoefficient : holdCoefficient;
      // The coefficient is the share of the old distance that remains: from 1 towards 0 with 0.9
      // the result is 0.9, and with 0 it is m at once.
      smoothed[k] = m - (m - smoothed[k]) * kc;
    }
    // Wrapping short of the int32_t limit avoids overflow; the mean then restarts from the next
    // frame.
    if (++frameCount >= 2147483646) frameCount = 1;
  }
}

void CSpectrumAnalyser::MapCurve(const double* spectrum, double* curve) const noexcept {
  // Bins per hertz, with the last bin placed at half the rate: 4096 bins at 48000 Hz give 4095 /
  // 24000, about 0.17.
  const double perHz = (bins - 1) / (sampleRate / 2);
  for (int32_t i = 0; i < displayCount; ++i) {
    // Each point is given its neighbours' frequencies as range limits; the first and last stand in
    // for their own missing neighbour.
    const double fa = displayFrequencies[std::max(i - 1, 0)];
    const double fc = displayFrequencies[std::min(i + 1, displayCount - 1)];
    curve[i] = SpectrumRangeLevel(spectrum, fa, displayFrequencies[i], fc, 0, bins - 1, perHz);
  }
}

void CSpectrumAnalyser::ComputeCurves() noexcept {
  // newData holds the verdict of the latest ProcessPending, so this must run after it and before
  // the next one.
  if (!enabled || !newData || !displayCount) return;
  MapCurve(smoothed, liveCurve);
  MapCurve(average, averageCurve);
  MapCurve(hold, holdCurve);
}
