// The file jobs the editor's refresh tick runs: capture and reference files read and written,
// audio files analysed, without the instance lock, which only the installing of what was read
// takes; the outcome in a message box, shown without the lock.
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Lurasol/Lurasol.h"
#include "products/Lurasol/match/AudioFileCapture.h"
#include "products/Lurasol/match/CurveFiles.h"

using namespace lurasol;

void Lurasol::GuiRefreshTick(IBounds*) {
  if (editorSyncDue.load(std::memory_order_acquire)) ShowEditorState();
  if (meterHandover.Fetch()) {
    shownReadings = meterHandover.Current();
    PushMeterValues();
  }
  RunFileJob();
}

void Lurasol::ShowMessage(const char* text, const char* caption) {
  if (editor) editor->ShowMessageBox(text, caption, 0);
}

void Lurasol::RunFileJob() {
  FileJob job;
  std::string path;
  bool capturing = false, capture = false;
  SpectrumCurve curve;
  {
    IScopedLock lock(&instanceLock);
    if (pendingJob == FileJob::kNone) return;
    // Audio files are analysed two ticks after they were chosen, so that the editor can show
    // the choice first.
    const bool analysis = pendingJob == FileJob::kCaptureFromAudio || pendingJob == FileJob::kReferenceFromAudio ||
                          pendingJob == FileJob::kConvert;
    if (analysis && ++jobTicks < 2) return;
    job = pendingJob;
    path = jobPath;
    pendingJob = FileJob::kNone;
    jobPath.clear();
    // The state as it is now, not as it was when the job was asked for.
    capturing = activityState == kCapture;
    capture = captureAvailable;
    const bool reference = job == FileJob::kLoadReference || job == FileJob::kReferenceFromAudio;
    if (!curve.Allocate(kMatchBandCount) || !curve.CopyFrom(reference ? userReference : captured)) return;
  }
  if (capturing) return ShowMessage("Capture running", "Error Save");

  const auto install = [&](bool asReference, const char* name) {
    IScopedLock lock(&instanceLock);
    if (activityState == kCapture) return false;  // a capture began while the file was read
    if (asReference) {
      userReference.CopyFrom(curve);
      referenceName = name;
      referenceLoaded = true;
    } else {
      captured.CopyFrom(curve);
      captureAvailable = true;
    }
    UpdateMatchFilters();
    SyncEditor();
    return true;
  };
  const HeapString named(path.c_str());
  switch (job) {
    case FileJob::kLoadCapture:
    case FileJob::kLoadReference: {
      const bool asReference = job == FileJob::kLoadReference;
      const CurveFileResult read =
          asReference ? ReadReferenceFile(path.c_str(), curve) : ReadCaptureFile(path.c_str(), curve);
      if (read == CurveFileResult::kRead) {
        install(asReference, named.FilePart());
        return;
      }
      if (const char* message = CurveFileMessage(read)) ShowMessage(message, "Error");
      ShowMessage(path.c_str(), "Error Load");
      return;
    }
    case FileJob::kSaveCapture:
    case FileJob::kSaveReference: {
      // Without a capture there is nothing to save, and nothing is said.
      if (!capture) return;
      const bool written = job == FileJob::kSaveCapture ? WriteCaptureFile(path.c_str(), curve)
                                                        : WriteReferenceFile(path.c_str(), curve);
      if (!written) ShowMessage(path.c_str(), "Error Save");
      return;
    }
    case FileJob::kCaptureFromAudio:
    case FileJob::kReferenceFromAudio:
    case FileJob::kConvert: {
      HeapString status;
      if (job == FileJob::kConvert) {
        ExportCaptureFiles(path.c_str(), status);
      } else if (CaptureFromAudioFile(path.c_str(), curve, status)) {
        install(job == FileJob::kReferenceFromAudio, named.FilePart());
      }
      {
        IScopedLock lock(&instanceLock);
        conversionStatus = status.Get();
      }
      ShowMessage(path.c_str(), status.Get());
      return;
    }
    case FileJob::kNone:
      return;
  }
}
