/*
 * Turns the capture analyser's average spectrum into band values and saves them as curve files or
 * source text. ConvertWav2Capture makes the analyser from an audio file, and curves and source
 * text alike then read it through AnalyserBands, which fills the caller's arrays. Curves take six
 * bands per octave, the source text one resolution per row. Failure travels back as null, 0 or
 * false.
 */
#include "products/Lurasol/match/AudioFileCapture.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "dsp/eq/ReferenceCapture.h"
#include "framework/core/FileBytes.h"
#include "framework/core/SplitPath.h"
#include "products/Lurasol/match/BuiltInReferences.h"
#include "products/Lurasol/match/CurveFiles.h"

namespace lurasol {
namespace {

constexpr double kGridLow = 10.0, kGridTop = 22050.0;

// snprintf returns the length the whole text needs, so the count is capped at what text holds: of
// 80 characters, 63 are appended. Paths of unknown length are therefore appended directly, not
// through here.
void AppendFormatted(std::string& out, const char* format, auto... args) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, args...);
  if (n > 0) out.append(text, size_t(std::min<int>(n, int(sizeof text) - 1)));
}

}  // namespace

int AnalyserBands(const CMFFT& analyser, int bandsPerOctave, double* frequencies, double* values, int capacity) noexcept {
  const int count = CMFFT::CountLogFrequencyPoints(1, bandsPerOctave, kGridLow, kGridTop);
  const double* average = analyser.GetDataPointer(CMFFT::kAverage);
  if (count <= 0 || count > capacity || !average) return 0;
  CMFFT::BuildLogFrequencyGrid(frequencies, 1, bandsPerOctave, kGridLow, kGridTop);
  // Callers pass uninitialised arrays, so a band that gets no average must already hold 0.
  std::fill_n(values, count, 0.0);
  CMFFT::GetBandAverages(average, int(analyser.GetInfo(CMFFT::kInfoBins)), frequencies, count, values,
                         analyser.SampleRate());
  return count;
}

bool TakeBandMagnitudes(const CMFFT& analyser, SpectrumCurve& curve) noexcept {
  double frequencies[kMatchBandCount], values[kMatchBandCount];
  const int count = AnalyserBands(analyser, 6, frequencies, values, kMatchBandCount);
  if (count == 0) return false;
  std::copy_n(values, std::min(count, curve.count), curve.values.get());
  return true;
}

std::unique_ptr<CMFFT> ConvertWav2Capture(const char* path, HeapString& status) noexcept {
  status.Set("");
  const char* message = kCaptureUnreadable;
  // The leading :: selects the global function of the same name. The message starts as unreadable,
  // which stands if that call sets none.
  std::unique_ptr<CMFFT> analyser = ::ConvertWav2Capture(path, &message);
  status.Set(message, kStatusTextLength);
  return analyser;
}

bool CaptureFromAudioFile(const char* path, SpectrumCurve& curve, HeapString& status) noexcept {
  const std::unique_ptr<CMFFT> analyser = ConvertWav2Capture(path, status);
  return analyser && TakeBandMagnitudes(*analyser, curve);
}

// The text is completed in memory first, so a row without bands returns false before the file at
// path is touched.
bool ExportReferenceSource(const char* path, const char* sourcePath, const CMFFT& analyser) {
  std::string out = "// Filename     : ";
  out += sourcePath ? sourcePath : "";
  out += "\n";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  AppendFormatted(out, "// Creation     : %02d.%02d.%04d %02d.%02d\n", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
  out += "SEPCREFDATA2 ref_xxx =\n{\n";
  AppendFormatted(out, "\t%d,\n", kCurveFileVersion);
  for (int r = 0; r < SEPCREFDATA2::kRows; ++r) {
    double frequencies[SEPCREFDATA2::kMaxBands], values[SEPCREFDATA2::kMaxBands];
    const int count = AnalyserBands(analyser, kRowBandsPerOctave[r], frequencies, values, SEPCREFDATA2::kMaxBands);
    if (count == 0) return false;
    AppendFormatted(out, "\t%d, ", r);
    AppendFormatted(out, "%d, ", count);
    out += "{";
    // One number per call keeps within AppendFormatted's buffer. The comma leads all but the
    // first: six bands per octave begin "10.0 ,11.2 ,12.6 ".
    for (int k = 0; k < count; ++k) AppendFormatted(out, k > 0 ? ",%.1lf " : "%.1lf ", frequencies[k]);
    out += "},{";
    for (int k = 0; k < count; ++k) AppendFormatted(out, k > 0 ? ",%.6lf " : "%.6lf ", values[k]);
    out += "}";
    if (r < SEPCREFDATA2::kRows - 1) out += ",";
    out += "\n";
  }
  out += "};\n";
  return WriteFileReplacing(path, out);
}

bool ExportCaptureFiles(const char* path, HeapString& status) {
  const std::unique_ptr<CMFFT> analyser = ConvertWav2Capture(path, status);
  if (!analyser) return false;
  SpectrumCurve curve;
  const double* grid = analyser->GetDataPointer(CMFFT::kBandFrequencies);
  const int bands = int(analyser->GetInfo(CMFFT::kInfoBandCount));
  if (!grid || bands < 1 || !curve.Allocate(bands)) return false;
  // TakeBandMagnitudes fills only the values, so the frequencies come from the analyser's own
  // grid, which has to be the sixth-octave one for the pairs to match.
  std::copy_n(grid, bands, curve.frequencies.get());
  if (!TakeBandMagnitudes(*analyser, curve)) return false;
  // Beside the audio file, whichever separator its folder was written with.
  const PathParts parts = SplitPathParts(path);
  const std::string stem = std::string(parts.folder) + std::string(parts.name);
  // Each result is kept before they are combined; chaining the calls with && would skip the later
  // files once one failed.
  const bool capture = WriteCaptureFile((stem + ".lsx").c_str(), curve);
  const bool reference = WriteReferenceFile((stem + ".ref").c_str(), curve);
  const bool source = ExportReferenceSource((stem + ".cpp").c_str(), path, *analyser);
  return capture && reference && source;
}

}  // namespace lurasol
