#pragma once
// Gantrel, the loudness normaliser with a true-peak ceiling: it measures the loudness of its own
// output in one of five modes (EBU integrated or short-term maximum, RMS integrated or maximum,
// dialogue), shows it beside a target, and on "Match" sets the match gain that brings the reading
// to the target. The gain feeds an optional look-ahead true-peak limiter whose threshold and
// ceiling are the "TP Ceiling". Every 100 ms of audio the read-outs go to the editor through a
// hand-over. One object per plug-in instance, built on the format wrapper of the build
// (FxWrapper.h).
#include <atomic>
#include <cstdint>

#include "dsp/channelstrip/CStripLimiter.h"
#include "dsp/loudness/TruePeakFilter.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/TransportFollower.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IFontStyle.h"
#include "products/Gantrel/GantrelParameters.h"
#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"
#include "products/Tesquel/engine/RmsLevelMeter.h"

class IGraphics;

// The plain value of every parameter as the processing reads it.
struct GantrelSettings {
  int tooltips = 1, measureMode = gantrel::kEbuIl, sync = 1, mono = 0, matchMode = gantrel::kMatchRelative;
  double targetLevel = -23, tpCeiling = -1, matchGainDb = 0;
  int limiter = 1, bypass = 0;
};

// What one read-out shows, set on the audio thread every 100 ms and shown by the editor's tick:
// the two texts with the colour of their closeness to the target and the ceiling, and the
// values behind them. "--- " until the first read-out.
struct GantrelReadouts {
  static constexpr int kTextSize = 16;
  int mode = gantrel::kEbuIl;
  double loudness = -144, truePeak = -144;  // LUFS (dB in the RMS modes), dBTP
  bool loudnessMeasured = false;            // false while the text reads "--- "
  char loudnessText[kTextSize] = "--- ";
  char truePeakText[kTextSize] = "--- ";
  IArgbColour loudnessColour{255, 180, 180, 180};
  IArgbColour truePeakColour{255, 180, 180, 180};
};

class Gantrel : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  static constexpr int kNumParameters = gantrel::kNumParams;
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Gantrel";
  static constexpr int32_t kVersion = 0x20009;
  static constexpr const char* kVersionText = "2.0.9";
  static constexpr int kEditorWidth = 624, kEditorHeight = 500, kEditorFrameRate = 60;
  static constexpr double kReadoutPeriodMs = 100;
  // The limiter's look-ahead at its processing rate: a window of 122 samples, no oversampling.
  static constexpr int kLimiterWindow = 122;
  // The latency with the limiter on at the rates up to 48 kHz (the window and the true-peak
  // detector's delay of 11 samples), which the constructor reports before any rate is set up.
  static constexpr int kInitialLatency = 133;
  // The frames the meters take at once (their runs are vector code).
  static constexpr int kSlice = 64;
  // Input samples are held to this size and a sample that is not a number is taken as silence,
  // so that nothing the host sends leaves a meter or the limiter unbounded.
  static constexpr double kLargestInput = 1e20;
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Gantrel(void* hostContext);
  ~Gantrel() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ActivationChanged(bool active) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiRefreshTick(IBounds* bounds) override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;

  // ---- The signal path (audio thread, under the instance lock).
  void ProcessBlock(double** inputs, double** outputs, int frames, int connectedInputs, int connectedOutputs) noexcept;
  // The limiter, the meters, the read-out period and the bypass rings for the stored rate.
  void SetUpForSampleRate();
  // Every meter and the limiter's true-peak meters from the start.
  void ResetAllMeters() noexcept;
  // The texts and colours of the loudness and the true peak, handed to the editor.
  void UpdateReadouts() noexcept;
  // "Match": the gain that brings the mode's reading to the target, when there is a reading;
  // then the measurement starts again. Under the lock.
  void Match();

  // The reading of the mode's meter: its value, whether the meter has measured anything and the
  // floor below which the value stands for silence.
  struct Reading {
    double value = -144;
    bool measured = false;
    double floor = -144;
    bool Valid() const noexcept { return measured && value > floor; }
  };
  Reading ModeReading() const noexcept;
  // The larger of the output's two true peaks since the last reset, dBTP (-144 for none).
  double OutputTruePeakDb() const noexcept;
  // How close a value lies to its goal d away: 1 on it, falling to 0 at 1 away and beyond.
  static double Closeness(double d) noexcept;
  // The read-outs' colour of a closeness c: grey (180, 180, 180) at 0, amber (244, 189, 47) at 1.
  static IArgbColour ClosenessColour(double c) noexcept;
  // The read-out's number to a tenth: "+x.y", "-x.y" or "0.0" for exactly 0 (ReadoutText.h: the
  // audio thread writes it).
  static void FormatNumber(double value, char* text, int size) noexcept;

  // ---- The editor (GantrelEditor.cpp), on the editor's thread.
  void BuildEditorLayout(IGraphics* graphics);
  // The title and scale images of the measurement mode shown, the others hidden.
  void ShowModeLabels();
  // The refresh tick's part: the mode's labels when a change asked for them, the tooltips as
  // their parameter says, the newest read-outs into the texts.
  void ShowReadouts();

  // The list index of every control the editor updates after building it (-1: none).
  struct EditorControls {
    int background = -1, loudnessValueText = -1, truePeakValueText = -1;
    int titleImages[gantrel::kModeCount] = {-1, -1, -1, -1, -1};
    int scaleImages[3] = {-1, -1, -1};  // EBU, RMS, dialogue
  };
  EditorControls editorControls;
  // Set by a change of the mode from whatever thread applies it; the tick shows its labels.
  std::atomic<bool> modeLabelsDue{true};

  GantrelSettings settings;
  RmsLevelMeter rmsMeter;
  EbuLoudnessMeter ebuMeter;
  DialogLoudnessMeter dialMeter;
  CStripLimiter limiter;
  // The output's true peaks while the limiter, whose meters otherwise read them, is off.
  TruePeakFilter outputPeaks[2];
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  int latencySamples = 0;  // what the process entry hands over: the limiter's while it is on
  int readoutPeriod = 1, readoutCounter = 0;
  bool measuring = true;  // "Sync Off/On" on: while the host plays
  TransportFollower transport;
  // The font of the loudness and true-peak texts; the tick takes its colour from the read-outs.
  IFontStyle valueStyle;
  MeterHandover<GantrelReadouts> readoutHandover;

 private:
  void DefineParameters();
  void ApplyParameter(int index, double v);
  void SetLimiterParameters() noexcept;
  void UpdateLatency();
  bool Measuring() noexcept;

  // The input delayed by the limiter's latency, for a bypass that keeps the timing; written
  // while the limiter runs so that switching to bypass neither clicks nor shifts the audio.
  CSampleRing bypassRingL, bypassRingR;
  double sliceL[kSlice] = {}, sliceR[kSlice] = {};
  bool inChange = false;
};
