// The reference spectrum: reference-curve files, the capture from audio files and the curve the
// display draws. Files are read, written and analysed without the instance lock; the points are
// taken and committed under it in one short step each, so a state save never sees half of one.
#include <algorithm>
#include <vector>

#include "dsp/eq/ReferenceCapture.h"
#include "framework/core/IScopedLock.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

void Pellinor::AllocateReference() {
  // The twelfth-octave points of the capture, which the pre-filter analyser also shows.
  reference.bandCount = kReferenceBandCount;
  reference.bandFrequencies = std::make_unique<double[]>(kReferenceBandCount);
  reference.bandLevels = std::make_unique<double[]>(kReferenceBandCount);
  // Room for the bins of either resolution, so that the display never reads a freed curve.
  reference.curveLength = preAnalyser.bins;
  reference.curve = std::make_unique<double[]>(static_cast<size_t>(kHiResAnalyserBins));
  reference.ready = false;
}

void Pellinor::RebuildReferenceCurve() noexcept {
  // The curve over the pre-filter analyser's bins, at its resolution and the rate.
  if (!reference.curve) return;
  reference.curveLength = std::min(preAnalyser.bins, kHiResAnalyserBins);
  ResampleReferenceCurve(reference.bandFrequencies.get(), reference.bandLevels.get(), reference.bandCount,
                         reference.curve.get(), reference.curveLength, sampleRate);
}

void Pellinor::CommitReference(const double* frequencies, const double* levels) {
  IScopedLock lock(&instanceLock);
  std::copy_n(frequencies, reference.bandCount, reference.bandFrequencies.get());
  std::copy_n(levels, reference.bandCount, reference.bandLevels.get());
  RebuildReferenceCurve();
  reference.ready = true;
  displayUpdateDue = true;
}

bool Pellinor::WriteReferenceSpectrumFile(const char* path) {
  // What the pre-filter analyser has measured so far.
  std::vector<double> frequencies, levels;
  {
    IScopedLock lock(&instanceLock);
    const CSpectrumAnalyser& live = preAnalyser;
    if (!live.displayFrequencies || !live.averageCurve || live.displayCount < 1) return false;
    frequencies.assign(live.displayFrequencies, live.displayFrequencies + live.displayCount);
    levels.assign(live.averageCurve, live.averageCurve + live.displayCount);
  }
  return WriteReferenceFile(path, static_cast<int>(frequencies.size()), frequencies.data(), levels.data());
}

bool Pellinor::ReadReferenceSpectrumFile(const char* path) {
  const int count = reference.bandCount;
  std::vector<double> frequencies(count), levels(count);
  if (!ReadReferenceFile(path, count, frequencies.data(), levels.data())) return false;
  CommitReference(frequencies.data(), levels.data());
  return true;
}

bool Pellinor::UpdateAnalyzers(const char* path) {
  if (!path || !*path) return false;
  const char* message = kCaptureUnreadable;
  const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(path, &message);
  captureMessage.Set(message, 255);
  const int count = reference.bandCount;
  std::vector<double> frequencies(count), levels(count);
  if (!capture || !CaptureReferenceBands(*capture, frequencies.data(), levels.data(), count)) return false;
  CommitReference(frequencies.data(), levels.data());
  return true;
}
