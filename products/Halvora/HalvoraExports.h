#pragma once
// The measurement exports: a CSV table of a history and a summary log of a measurement. They
// read a snapshot (the settings and alert trackers copied under the instance lock, the history
// entries read under a history read scope), so the audio thread never waits on a file.
#include <cstdint>
#include <cstdio>

#include "dsp/loudness/AlertTracker.h"
#include "dsp/loudness/LoudnessHistory.h"
#include "products/Halvora/HalvoraParameters.h"

namespace halvora {

struct ExportSettings {
  int unitMode = 0;  // "LM Unit Mode": 0 dB, 1 LU, 2 LK
  double referenceOffset = 0.0;
  int gatingMode = 0;
  int peakMode = 0;
  double ilTargetLevel = -18.0;
  double maxPeakTargetLevel = -1.0;
  int decimalComma = 0;   // "Export Decimal Format"
  int semicolon = 0;      // "Export CSV Data Separator"
  int columns[kCsvColumnCount] = {};
  char versionText[64] = {};
  AlertTracker alerts[kAlertCount];
};

// The entries [0, count) of a history, readable while the scope lives.
struct HistorySpan {
  const LoudnessHistory* history = nullptr;
  int count = 0;
};

// Both write the whole file (or "No Data" for an empty span) and return false when the file could
// not be opened or written.
bool ExportMeasurementCsv(const char* path, const ExportSettings& settings, const HistorySpan& span);
bool ExportSummaryLog(const char* path, const ExportSettings& settings, const HistorySpan& span);
// The same onto an open stream (tests, and the writers above).
bool WriteMeasurementCsv(std::FILE* file, const ExportSettings& settings, const HistorySpan& span);
bool WriteSummaryLog(std::FILE* file, const ExportSettings& settings, const HistorySpan& span);

// "<prefix>-%Y%m%d-%H%M%S<extension>" in folder, with the platform's separator; false when it
// does not fit.
bool MakeExportPath(char* out, int size, const char* folder, const char* prefix, const char* extension);

}  // namespace halvora
