// Exports of the live history without holding the instance lock past a snapshot, and the file
// thread that writes the automatic exports of a finished measurement.
#include <chrono>
#include <cstring>

#include "framework/core/IScopedLock.h"
#include "products/Halvora/Halvora.h"

using namespace halvora;

void Halvora::CaptureExportSettings(ExportSettings* out) const noexcept {
  out->unitMode = lmUnitMode;
  out->referenceOffset = referenceOffset;
  out->gatingMode = gatingMode;
  out->peakMode = peakMode;
  out->ilTargetLevel = ilTargetLevel;
  out->maxPeakTargetLevel = maxPeakTargetLevel;
  out->decimalComma = exportDecimalFormat;
  out->semicolon = exportCsvDataSeparator;
  std::memcpy(out->columns, csvExport, sizeof out->columns);
  std::memcpy(out->versionText, versionText, sizeof out->versionText);
  std::memcpy(out->alerts, alerts, sizeof out->alerts);
}

namespace {

// The settings and the live history's length under the lock; the entries below that length
// stay put while the read scope lives, whatever the audio thread appends meanwhile.
template <class Write> bool ExportLive(Halvora& fx, IMutex& lock, const char* path, Write write,
                                       void (Halvora::*capture)(ExportSettings*) const noexcept) {
  ExportSettings settings;
  const LoudnessHistory* history = nullptr;
  int count = 0;
  {
    IScopedLock hold(&lock);
    (fx.*capture)(&settings);
    history = &fx.LiveHistory();
    history->BeginRead();
    count = history->Count();
  }
  const bool written = write(path, settings, HistorySpan{history, count});
  history->EndRead();
  return written;
}

}  // namespace

bool Halvora::ExportMeasurementCsv(const char* path) {
  return ExportLive(*this, instanceLock, path, halvora::ExportMeasurementCsv, &Halvora::CaptureExportSettings);
}

bool Halvora::ExportSummaryLog(const char* path) {
  return ExportLive(*this, instanceLock, path, halvora::ExportSummaryLog, &Halvora::CaptureExportSettings);
}

void Halvora::WriteAutoExport() {
  const int index = autoExportHistory.load();
  if (index < 0) return;
  LoudnessHistory& finished = histories[index];
  char folder[sizeof autoExportFolder];
  {
    std::lock_guard<std::mutex> hold(fileLock);
    std::memcpy(folder, autoExportFolder, sizeof folder);
  }
  {
    LoudnessHistory::ReadScope reading(finished);
    const HistorySpan span{&finished, finished.Count()};
    char path[1200];
    const bool log = MakeExportPath(path, sizeof path, folder, "Halvora-Log", ".log") &&
                     halvora::ExportSummaryLog(path, autoExportSettings, span);
    const bool csv = MakeExportPath(path, sizeof path, folder, "Halvora-LMData", ".csv") &&
                     halvora::ExportMeasurementCsv(path, autoExportSettings, span);
    // Nobody waits on this thread for an answer: a file not written is counted for the editor.
    if (!log || !csv) autoExportFailures.fetch_add(1);
  }
  finished.Clear();
  autoExportHistory.store(-1);
  exportsDone.fetch_add(1);
}

void Halvora::FileThreadMain() {
  std::unique_lock<std::mutex> hold(fileLock);
  while (!fileThreadStop) {
    // The audio thread only raises a flag; this thread looks for it a few times a second.
    fileWake.wait_for(hold, std::chrono::milliseconds(20));
    if (fileThreadStop) break;
    if (autoExportHistory.load() < 0) continue;
    hold.unlock();
    WriteAutoExport();
    hold.lock();
  }
}

void Halvora::WaitForExports() {
  while (exportsDone.load() < exportsRequested.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
