// The reference spectrum and its files. Files are read and written without the instance lock;
// the points are taken and committed under it in one short step each, so a state save never sees
// half of one.
#include <algorithm>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "products/Orrisan/Orrisan.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

void Orrisan::AllocateReference() {
  // The pre-filter analyser's display points, levels silent until a reference comes.
  const int count = std::max(1, static_cast<int>(preAnalyser.displayCount));
  reference.count = count;
  reference.frequencies = std::make_unique<double[]>(count);
  reference.levels = std::make_unique<double[]>(count);
  if (preAnalyser.displayFrequencies && preAnalyser.displayCount == count)
    std::copy_n(preAnalyser.displayFrequencies, count, reference.frequencies.get());
}

void Orrisan::CommitReference(const double* levels) {
  IScopedLock lock(&instanceLock);
  std::copy_n(levels, reference.count, reference.levels.get());
}

bool Orrisan::WriteReferenceCurveFile(const char* path) {
  // What the pre-filter analyser has measured so far.
  std::vector<double> frequencies, levels;
  {
    IScopedLock lock(&instanceLock);
    // What has come in since the display last looked (or ever, with the editor closed).
    CSpectrumAnalyser& live = preAnalyser;
    live.ProcessPending();
    live.ComputeCurves();
    if (!live.displayFrequencies || !live.averageCurve || live.displayCount < 1) return false;
    frequencies.assign(live.displayFrequencies, live.displayFrequencies + live.displayCount);
    levels.assign(live.averageCurve, live.averageCurve + live.displayCount);
  }
  return WriteReferenceFile(path, static_cast<int>(frequencies.size()), frequencies.data(), levels.data());
}

bool Orrisan::ReadReferenceCurveFile(const char* path) {
  std::vector<double> frequencies, levels;
  if (!ReadReferenceFilePoints(path, frequencies, levels)) return false;
  // A capture of another resolution, or from another product, is heard on the reference's points.
  std::vector<double> mapped(static_cast<size_t>(reference.count));
  MapReferenceLevels(frequencies.data(), levels.data(), static_cast<int>(frequencies.size()),
                     reference.frequencies.get(), mapped.data(), reference.count);
  CommitReference(mapped.data());
  return true;
}
