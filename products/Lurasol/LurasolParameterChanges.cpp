// The parameters, their changes and the editor's command codes.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/core/SplitPath.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Lurasol/Lurasol.h"
#include "products/Lurasol/match/AudioFileCapture.h"

using namespace lurasol;

void Lurasol::DeclareParameters() {
  ParameterAt(kActivityState)->DefineInt("Activity State", kDryHeard, 0, 2, "Activity");
  ParameterAt(kReferenceMode)->DefineDouble("Reference Mode", 0, 0, 4, 1);
  ParameterAt(kAdMode)->DefineBool("AD Mode", false);
  ParameterAt(kGain)->DefineDouble("Gain", 0, -24, 24, 0.1, "dB");
  ParameterAt(kMix)->DefineDouble("Mix", 100, 0, 100, 1, "%");
  for (int i = kMix + 1; i < kNumParams; ++i) ParameterAt(i)->DefineDouble("", 0, 0, 1, 1);
}

void Lurasol::TakeCaptureFromAnalyser() noexcept {
  if (analyser) TakeBandMagnitudes(*analyser, captured);
}

void Lurasol::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;
  switch (index) {
    case kActivityState: {
      const int state = std::clamp(int(ParameterAt(index)->value), 0, 2);
      if (state == activityState) break;
      const int old = activityState;
      activityState = state;
      SyncEditor();
      if (old == kCapture) {
        // The capture ends: what the analyser heard becomes the capture the match follows.
        TakeCaptureFromAnalyser();
        UpdateMatchFilters();
      } else if (state == kCapture) {
        // A new capture starts from nothing; the match stays flat until it ends.
        std::fill_n(captured.values.get(), captured.count, 0.0);
        std::fill_n(difference.values.get(), difference.count, 0.0);
        if (analyser) analyser->SetParam(CMFFT::kReset, 1);
      }
      break;
    }
    case kReferenceMode: {
      const int mode = std::clamp(int(std::floor(ParameterAt(index)->value + 0.5)), 0, kUserReference);
      if (mode == referenceMode) break;
      referenceMode = mode;
      fadeCounter = 0;
      UpdateMatchFilters();
      break;
    }
    case kAdMode: {
      const int mode = ParameterAt(index)->value != 0 ? 1 : 0;
      if (mode == adMode) break;
      adMode = mode;
      // The latency the new phase brings, told at once to the hosts that must hear of it from
      // the change; the audio takes it with the kernels.
      wantedLatency = engine.EngineLatency() + (adMode ? kLinearPhaseDelay : 0);
      UpdateMatchFilters();
      break;
    }
    case kGain:
      gainDb = ParameterAt(index)->value;
      if (IsEditorGesture(index)) outputPeak = 0;
      break;
    case kMix:
      mixPercent = ParameterAt(index)->value;
      break;
    default:
      if (index >= kLoadCapture && index <= kConvertAudioFile) {
        // Command codes come only from the editor's own controls, on its thread.
        TakeSelectorChoice(index);
        ApplyCommand(index, editor && editor->GestureHeld());
      }
      break;
  }
  ReportLatencyToHost(wantedLatency);
  inParameterChange = false;
}

void Lurasol::SetChosenPath(int code, const char* path) {
  IScopedLock lock(&instanceLock);
  if (code >= kLoadCapture && code <= kConvertAudioFile) chosenPath[code - kLoadCapture] = path ? path : "";
}

void Lurasol::ApplyCommand(int code, bool gesture) {
  const std::string& path = chosenPath[code - kLoadCapture];
  const auto queue = [&](FileJob job) {
    // One job at a time: the editor's tick runs it without the lock.
    if (pendingJob != FileJob::kNone || path.empty()) return;
    pendingJob = job;
    jobPath = path;
    jobTicks = 0;
  };
  // Extensions are compared as written, case included.
  const PathParts parts = SplitPathParts(path);
  switch (code) {
    case kLoadCapture:
      if (parts.extension == ".lsx") queue(FileJob::kLoadCapture);
      else if (parts.extension == ".wav" || parts.extension == ".aiff") queue(FileJob::kCaptureFromAudio);
      SyncEditor();
      break;
    case kSaveCapture:
      queue(FileJob::kSaveCapture);
      break;
    case kLoadReference:
      if (parts.extension == ".ref") queue(FileJob::kLoadReference);
      else if (parts.extension == ".wav" || parts.extension == ".aiff") queue(FileJob::kReferenceFromAudio);
      SyncEditor();
      break;
    case kSaveReference:
      queue(FileJob::kSaveReference);
      break;
    case kPeakClick:
      if (gesture) outputPeak = 0;
      break;
    case kMatchClick:
      if (gesture) {
        // One click brings the last peak to 0 dBFS, as the user's own edit of "Gain".
        const double peakDb = outputPeak > kSilentMagnitude ? 20 * std::log10(outputPeak) : kSilentDb;
        SetParameterByRule(kGain, std::clamp(gainDb - peakDb, -24.0, 24.0), true);
        gainDb = ParameterAt(kGain)->value;
        outputPeak = 0;
      }
      break;
    case kConvertAudioFile:
      if (gesture && activityState != kCapture) queue(FileJob::kConvert);
      break;
    default:
      break;
  }
}
