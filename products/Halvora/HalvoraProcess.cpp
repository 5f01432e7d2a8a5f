// Audio processing: pre-gain, limiter, peaks, weighting and loudness in runs of frames; the
// history, output and readout ticks per block.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "framework/core/IScopedLock.h"
#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraEntry.h"

using namespace halvora;

// Takes one block from input to output and measures it on the way. The transport decides first
// whether the measurement runs or starts again; then the signal goes in short runs through
// pre-gain, limiter, weighting and loudnessMeter. After the audio, three frame counters decide
// whether the meter's state becomes a history entry, a set of output parameters or the editor's
// readouts, so these see the whole block and come at most once per block. ServiceHost later passes
// on to the host what was captured here.
void Halvora::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  int connectedIn = 0, connectedOut = 0;
  // The counts serve below as limits on the channel index, so the connected channels are taken to
  // be the leading ones.
  for (int k = 0; k < NumInputs(); ++k) connectedIn += InputConnected(k) ? 1 : 0;
  for (int k = 0; k < NumOutputs(); ++k) connectedOut += OutputConnected(k) ? 1 : 0;
  const int inCount = std::min(connectedIn, kMeterChannels);
  const int outCount = std::min(connectedOut, kMeterChannels);
  const ChannelActivity& row = ChannelConfigRow(channelConfig);

#if defined(QF_FORMAT_APP)
  const int syncOn = 0;  // the program has no transport to follow
#else
  const int syncOn = sync;
#endif

  ITransportInfo transport{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, 4, 4, false, false};
  HostTransport(&transport);
  bool started = false;
  // A tempo still at the -1 set above means the host told nothing. It then counts as playing
  // without a start being seen, so a synced measurement runs on and is not restarted.
  if (transport.tempo == -1.0) {
    hostPlaying = true;
  } else {
    // Must be worked out before hostPlaying is overwritten: a start is the change from stopped to
    // playing and lasts for one block.
    started = transport.playing && !hostPlaying;
    hostPlaying = transport.playing;
  }
  // Comes before any audio of this block is metered, so the first block after the start belongs to
  // the new measurement.
  if (syncOn && started) RestartOnTransport();

  // Not the same as play, which opens the signal path. With sync on, play on and the host stopped,
  // the audio still goes through limiter and meter, but integrating is 0.
  const bool measuring = syncOn ? hostPlaying : play != 0;
  isMeasuring = measuring;
  const char integrating = measuring ? 1 : 0;

  // Relies on the weighting modes from kK to kM being consecutive. A mode outside them leaves the
  // filtered signal without channel weights.
  const bool weighted = weightingMode >= WeightingFilter::kK && weightingMode <= WeightingFilter::kM;
  const double* channelWeight =
      SharedChannelWeights().weight[weightingMode == WeightingFilter::kM ? 1 : 0][channelRouting];
  // With channels 0, 1 and 3 active, enabledCount is 3 and weightedCount is 4. Loops therefore run
  // to weightedCount and test row.active, while the dialogue average divides by enabledCount.
  int enabledCount = 0, weightedCount = 0;  // channels enabled; channels up to the last enabled one
  for (int k = 0; k < kMeterChannels; ++k) {
    enabledCount += row.active[k];
    if (row.active[k]) weightedCount = k + 1;
  }

  // Every output is written: a host's output array may hold anything, a 32-bit host's is a scratch
  // array that holds an earlier block. A channel that passes is its input, or silence without one;
  // the sum flushes a subnormal input as every other result of the block is flushed.
  auto pass = [&](int k) {
    const double* x = k < inCount ? inputs[k] : nullptr;
    for (int t = 0; t < frames; ++t) outputs[k][t] = x ? x[t] + 0.0 : 0.0;
  };
  if (play) {
    // Runs of frames: pre-gain, limiter, weighting and meter each over the run, channel by
    // channel, in the order of operations frame by frame would have.
    constexpr int kRun = 64;
    // m and d start at 0 and stay so where nothing writes them, which the meter relies on for
    // unused channels and for d without dialogue gating. w starts unset and is filled below
    // weightedCount.
    double m[kMeterChannels][kRun] = {}, w[kMeterChannels][kRun], d[kRun] = {};
    const double* mIn[kMeterChannels];
    double* mOut[kMeterChannels];
    double* wOut[kMeterChannels];
    // mIn and mOut point at the same buffers, so the limiter works in place and the weighting and
    // meter after it read the limited signal through mIn.
    for (int k = 0; k < kMeterChannels; ++k) mIn[k] = mOut[k] = m[k], wOut[k] = w[k];
    // The second condition keeps the average below from dividing by zero when no channel is
    // enabled.
    const bool dialogueGating = gatingMode == LoudnessMeter::kDialogue && enabledCount > 0;
    // With one channel enabled this is 2, so the clearing after the limiter also reaches channel
    // 1.
    const int limited = std::max(2, enabledCount);  // the channels the limiter runs
    for (int start = 0; start < frames; start += kRun) {
      // The last run may be short: 150 frames give runs of 64, 64 and 22.
      const int n = std::min(kRun, frames - start);
      // The channels after the last enabled one stay 0 throughout. A sample that is not a
      // number is measured (and passed on) as silence: it would stay in the limiter's, the
      // weighting's and the windows' state for good.
      for (int k = 0; k < weightedCount; ++k) {
        const double* x = row.active[k] && k < inCount ? inputs[k] + start : nullptr;
        for (int t = 0; t < n; ++t) m[k][t] = x && std::isfinite(x[t]) ? x[t] * preGainFactor : 0.0;
      }
      if (enableLimiter) {
        limiter.ProcessBlock(mIn, mOut, enabledCount, n);
        // What the limiter's look-ahead still holds of a channel no longer enabled is not heard.
        for (int k = 0; k < limited; ++k)
          if (k >= weightedCount || !row.active[k]) std::fill(m[k], m[k] + n, 0.0);
      }
      // The speech signal is the plain average of the enabled channels after the limiter and
      // before any weighting: 0.5 and 0.1 give 0.3.
      if (dialogueGating)
        for (int t = 0; t < n; ++t) {
          double dialogue = 0.0;
          for (int k = 0; k < weightedCount; ++k)
            if (row.active[k]) dialogue += m[k][t];
          d[t] = dialogue / enabledCount;
        }
      weightingFilters.ProcessBlock(mIn, wOut, weightedCount, n);
      if (weighted)
        for (int k = 0; k < weightedCount; ++k)
          if (row.active[k])
            for (int t = 0; t < n; ++t) w[k][t] *= channelWeight[k];
      // Called whether or not a measurement runs; integrating tells the meter which it is.
      loudnessMeter->ProcessBlock(mIn, wOut, d, n, row, peakMode, peakMode, integrating);
      for (int k = 0; k < outCount; ++k)
        if (row.active[k])
          for (int t = 0; t < n; ++t) outputs[k][start + t] = m[k][t];
    }
    // A channel the configuration leaves out passes untouched, but is silent while the limiter
    // delays the channels beside it: undelayed, it would run ahead of them by the reported latency.
    for (int k = 0; k < outCount; ++k)
      if (!row.active[k]) {
        if (enableLimiter) std::fill(outputs[k], outputs[k] + frames, 0.0);
        else pass(k);
      }
  } else {
    // Every channel passes untouched (the reported latency is 0 while "Play" is off).
    for (int k = 0; k < outCount; ++k) pass(k);
  }

  bool entryMade = false;
  if (play) {
    tickCounter[2] += frames;
    // The counter goes back to 0 instead of keeping the remainder, so an entry falls on the first
    // block end at or past the period. With a period of 4800 and blocks of 512 frames that is
    // after ten blocks, or 5120 frames.
    if (tickCounter[2] >= tickPeriod[2]) {
      tickCounter[2] = 0;
      if (measuring) {
        MakeHistoryEntry();
        entryMade = true;
      }
    }
  }
  // A measurement with an empty history gets its first entry at once instead of a full period
  // later, and the period is counted from there. entryMade keeps one block from adding two.
  if (!entryMade && measuring && LiveHistory().Count() == 0) {
    MakeHistoryEntry();
    tickCounter[2] = 0;
  }

  // The clock moves after the entry is made, so an entry bears the time at which its block began,
  // and the first one after a restart reads zero.
  if (syncOn ? hostPlaying : measuring) measureClock.AdvanceSamples(frames);

  // This counter and the next run with "Play" off as well, so outputs and readouts keep being
  // refreshed.
  tickCounter[1] += frames;
  if (tickCounter[1] >= tickPeriod[1]) {
    tickCounter[1] = 0;
    if (writeAutomationData == 1) CaptureOutputs();
  }
  tickCounter[0] += frames;
  if (tickCounter[0] >= tickPeriod[0]) {
    tickCounter[0] = 0;
    CaptureReadouts();
  }
}

// Starts the measurement afresh when the transport starts. Two histories take turns: with
// liveIndex 0, history 0 goes to the export and 1 becomes the live one. While an earlier export is
// pending, autoExportHistory is not negative; the histories then do not change places and the live
// one is cleared where it is.
void Halvora::RestartOnTransport() noexcept {
  // The finished measurement (if anything was measured) goes to the file thread before the live
  // history starts again.
  if (autoExportLogCsv == 1 && autoExportHistory.load() < 0 && LiveHistory().Count() > 0) {
    const int finished = liveIndex.load();
    // The settings are written before the index that announces the history, and the request is
    // counted last, so that whoever sees the request finds settings, index and swap complete.
    CaptureExportSettings(&autoExportSettings);
    autoExportHistory.store(finished);
    liveIndex.store(1 - finished);
    exportsRequested.fetch_add(1);
  }
  // LiveHistory is looked up again after the swap, so this clears the other history and not the
  // one just handed over.
  LiveHistory().Clear();
  loudnessMeter->Reset();
  measureClock.seconds = measureClock.minutes = measureClock.hours = 0.0;
  for (auto& alert : alerts) alert.Clear();
  ScrollGraphAgain();
  editorUpdates.fetch_or(kUpdateRestart);
  weightingFilters.ClearState();
}

// The share of blocks judged to be speech, 0 before the first block: 30 of 120 blocks give 25.
double Halvora::DialoguePercentage() const noexcept {
  const int total = loudnessMeter->DialogueTotalBlocks();
  return total > 0 ? 100.0 * loudnessMeter->DialogueSpeechBlocks() / total : 0.0;
}

// Feeds each alert tracker the meter's present value. Minimum alerts on integrated loudness, range
// and peak-to-loudness ratio wait until the meter has such a value, since a missing one could
// otherwise count as too low. In dialogue gating the main values go to the dialogue families and
// the programme values to kILMin, kILMax and kLRAMin, so those families change their source with
// the gating mode.
void Halvora::UpdateAlerts(double dialoguePercentage) noexcept {
  const LoudnessMeter& m = *loudnessMeter;
  constexpr double kMs = 100.0;
  const bool hasIL = m.HasIntegratedLoudness();
  const bool hasLRA = m.HasLoudnessRange();
  if (gatingMode != LoudnessMeter::kDialogue) {
    if (hasIL) alerts[kILMin].Update(m.GetIntegratedLoudness(), kMs);
    alerts[kILMax].Update(m.GetIntegratedLoudness(), kMs);
  } else {
    if (hasIL) alerts[kILDialMin].Update(m.GetIntegratedLoudness(), kMs);
    alerts[kILDialMax].Update(m.GetIntegratedLoudness(), kMs);
    if (m.ProgramHasBlocks()) alerts[kILMin].Update(m.GetProgramIntegratedLoudness(), kMs);
    alerts[kILMax].Update(m.GetProgramIntegratedLoudness(), kMs);
  }
  alerts[kSLMin].Update(m.GetShortTermLoudness(), kMs);
  alerts[kSLMax].Update(m.GetShortTermLoudness(), kMs);
  alerts[kMLMin].Update(m.GetMomentaryLoudness(), kMs);
  alerts[kMLMax].Update(m.GetMomentaryLoudness(), kMs);
  alerts[kPeakMax].Update(m.GetSamplePeak(), kMs);
  alerts[kTPMax].Update(m.GetTruePeak(), kMs);
  if (gatingMode != LoudnessMeter::kDialogue) {
    if (hasLRA) alerts[kLRAMin].Update(m.GetLoudnessRange(), kMs);
  } else {
    if (hasLRA) alerts[kLRADialMin].Update(m.GetLoudnessRange(), kMs);
    if (m.ProgramRangeHasValues()) alerts[kLRAMin].Update(m.GetProgramLoudnessRange(), kMs);
  }
  if (hasIL) alerts[kPLRMin].Update(m.GetPeakToLoudnessRatio(), kMs);
  alerts[kPSRMin].Update(m.GetPeakToShortTermRatio(), kMs);
  // The dialogue share exists only in the dialogue gating mode.
  if (hasIL && gatingMode == LoudnessMeter::kDialogue) alerts[kDialogMin].Update(dialoguePercentage, kMs);
}

// Takes a snapshot of clock, meter and alerts into the live history. The alerts are updated before
// their flags are copied, so that flags and values in one entry belong together.
void Halvora::MakeHistoryEntry() noexcept {
  HistoryEntry e{};
  const LoudnessMeter& m = *loudnessMeter;

  using Clock = std::chrono::system_clock;
  const auto now = Clock::now();
  const std::time_t seconds = Clock::to_time_t(now);
  // The tenth within the current second: a remainder of 567 ms gives 5.
  const int tenths = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 100);
  std::tm local{};
  // Fills the local structure, where localtime would share a static one between threads.
  localtime_r(&seconds, &local);

  int* n = e.integers;
  // The entry's main time is the host's position in mode 1, the time of day in mode 2 and
  // otherwise the elapsed measuring time. The time of day is stored in its own fields in every
  // mode.
  switch (timerMode) {
    case 1: {
      ITransportInfo transport{120.0, -1.0, -1.0, -1.0, -1.0, -1.0, 4, 4, false, false};
      HostTransport(&transport);
      hostClock.SetFromSamples(transport.samplePosition, dspSampleRate);
      n[kHours] = hostClock.GetHours(), n[kMinutes] = hostClock.GetMinutes(), n[kSeconds] = hostClock.GetSeconds();
      n[kTenths] = hostClock.GetTenths();
      break;
    }
    case 2:
      n[kHours] = local.tm_hour, n[kMinutes] = local.tm_min, n[kSeconds] = local.tm_sec, n[kTenths] = tenths;
      break;
    default:
      n[kHours] = static_cast<int>(measureClock.hours), n[kMinutes] = static_cast<int>(measureClock.minutes);
      n[kSeconds] = static_cast<int>(measureClock.seconds), n[kTenths] = measureClock.GetTenths();
      break;
  }
  n[kClockHour] = local.tm_hour, n[kClockMinute] = local.tm_min, n[kClockSecond] = local.tm_sec;
  // tm counts years from 1900 and months from 0, hence the two additions.
  n[kClockTenths] = tenths, n[kYear] = local.tm_year + 1900, n[kMonth] = local.tm_mon + 1, n[kDay] = local.tm_mday;

  const double dialoguePercentage = DialoguePercentage();
  UpdateAlerts(dialoguePercentage);

  e.gatingMode = gatingMode;
  e.peakMode = peakMode;
  e.integrated = m.GetIntegratedLoudness();
  double* v = e.values;
  v[kIntegratedProgram] = m.GetProgramIntegratedLoudness();
  v[kShortTerm] = m.GetShortTermLoudness();
  v[kShortTermMax] = m.GetMaxShortTermLoudness();
  v[kMomentary] = m.GetMomentaryLoudness();
  v[kMomentaryMax] = m.GetMaxMomentaryLoudness();
  v[kLoudnessRange] = m.GetLoudnessRange();
  v[kLoudnessRangeProgram] = m.GetProgramLoudnessRange();
  v[kLoudnessRangeLow] = m.GetLoudnessRangeLow();
  v[kLoudnessRangeHigh] = m.GetLoudnessRangeHigh();
  v[kPlr] = m.GetPeakToLoudnessRatio();
  v[kPsr] = m.GetPeakToShortTermRatio();
  v[kPsrMin] = m.GetMinPeakToShortTermRatio();
  v[kSamplePeakMax] = m.GetMaxSamplePeak();
  v[kTruePeakMax] = m.GetMaxTruePeak();
  v[kSamplePeak] = m.GetSamplePeak();
  v[kTruePeak] = m.GetTruePeak();
  e.extraValue = dialoguePercentage;
  e.dialoguePresence = m.SpeechFlag();

  const bool dial = gatingMode == LoudnessMeter::kDialogue;
  uint8_t* f = e.flags;
  // Outside dialogue gating this flag and its programme counterpart come from the same tracker and
  // are equal.
  f[kAlertILMin] = (dial ? alerts[kILDialMin] : alerts[kILMin]).active;
  f[kAlertILMax] = (dial ? alerts[kILDialMax] : alerts[kILMax]).active;
  f[kAlertILMinProgram] = alerts[kILMin].active;
  f[kAlertILMaxProgram] = alerts[kILMax].active;
  f[kAlertSLMin] = alerts[kSLMin].active;
  f[kAlertSLMax] = alerts[kSLMax].active;
  f[kAlertMLMin] = alerts[kMLMin].active;
  f[kAlertMLMax] = alerts[kMLMax].active;
  f[kAlertTPMax] = alerts[kTPMax].active;
  f[kAlertPeakMax] = alerts[kPeakMax].active;
  f[kAlertLRAMin] = (dial ? alerts[kLRADialMin] : alerts[kLRAMin]).active;
  f[kAlertLRAMinProgram] = alerts[kLRAMin].active;
  f[kAlertPLRMin] = alerts[kPLRMin].active;
  f[kAlertPSRMin] = alerts[kPSRMin].active;
  f[kAlertDialogMin] = alerts[kDialogMin].active;
  LiveHistory().Add(e);

  // Follows the Add, because the entry had to read the peaks first; the next entry then covers the
  // time since this one.
  loudnessMeter->ClearSinceClearPeaks();
}

// Copies the meter into the output parameters. The reference offset is taken off loudness levels,
// including the two ends of the range, but not off ratios, the range itself or peaks: -20 with an
// offset of -23 is given as 3.
void Halvora::CaptureOutputs() noexcept {
  const LoudnessMeter& m = *loudnessMeter;
  const double offset = referenceOffset;
  const bool truePeak = peakMode != 0;
  // Turns a parameter index into a slot: kOutIL is slot 0 and kOutPeakMaxAlert, 27, is slot 17,
  // the last of kOutputCount.
  auto set = [this](int index, double value) { capturedOutputs[index - kOutIL] = value; };
  set(kOutIL, m.GetIntegratedLoudness() - offset);
  set(kOutSL, m.GetShortTermLoudness() - offset);
  set(kOutML, m.GetMomentaryLoudness() - offset);
  set(kOutLRA, m.GetLoudnessRange());
  set(kOutPLR, m.GetPeakToLoudnessRatio());
  set(kOutPSR, m.GetPeakToShortTermRatio());
  // In the other gating modes these two slots keep their last values, which are still published
  // with the rest.
  if (gatingMode == LoudnessMeter::kDialogue) {
    set(kOutDialogPercentage, DialoguePercentage());
    set(kOutDialogPresence, m.SpeechFlag());
  }
  set(kOutPeak, truePeak ? m.GetTruePeak() : m.GetSamplePeak());
  set(kOutSLMax, m.GetMaxShortTermLoudness() - offset);
  set(kOutMLMax, m.GetMaxMomentaryLoudness() - offset);
  set(kOutLRALow, m.GetLoudnessRangeLow() - offset);
  set(kOutLRAHigh, m.GetLoudnessRangeHigh() - offset);
  set(kOutPeakMax, truePeak ? m.GetMaxTruePeak() : m.GetMaxSamplePeak());
  set(kOutILMaxAlert, alerts[kILMax].active);
  set(kOutSLMaxAlert, alerts[kSLMax].active);
  set(kOutMLMaxAlert, alerts[kMLMax].active);
  set(kOutPeakMaxAlert, (truePeak ? alerts[kTPMax] : alerts[kPeakMax]).active);
  OutputParameterService::ValueSet values;
  for (int i = 0; i < kOutputCount; ++i) values.Add(kOutIL + i, capturedOutputs[i]);
  outputs.Publish(*this, values);
}

namespace {

// Four evenly spaced steps from 0 to 1, one for each state of a lamp.
constexpr double kLampOff = 0.0, kLampAbove = 1.0 / 3.0, kLampWithin = 2.0 / 3.0, kLampBelow = 1.0;

// The lamp of a minimum and a maximum alert. A latched alert that fires holds the lamp until its
// trackers are cleared; the first to fire holds it (the minimum when both fire at once).
double PairLamp(AlertTracker& low, AlertTracker& high, bool enabled) noexcept {
  if (!enabled) return kLampOff;
  if (!low.shown && !high.shown) {
    // Both may be marked in the same call, and the test of low.shown below then decides for the
    // minimum. Once either is marked, this block is skipped, so the other cannot take the lamp
    // over.
    if (high.mode == AlertTracker::kLatched && high.active) high.shown = 1;
    if (low.mode == AlertTracker::kLatched && low.active) low.shown = 1;
  }
  if (low.shown) return kLampBelow;
  if (high.shown) return kLampAbove;
  const bool lowAuto = low.mode == AlertTracker::kSelfClearing;
  const bool highAuto = high.mode == AlertTracker::kSelfClearing;
  // Here the maximum is asked first, the reverse of the latched case. If one alert is
  // self-clearing and the other latched but not fired, the self-clearing one alone decides, so the
  // lamp can show kLampWithin.
  if (lowAuto && highAuto) return high.active ? kLampAbove : low.active ? kLampBelow : kLampWithin;
  if (lowAuto) return low.active ? kLampBelow : kLampWithin;
  if (highAuto) return high.active ? kLampAbove : kLampWithin;
  return kLampOff;
}

// A fired alert gives kLampAbove even when the tracker is a minimum, as with kPLRMin, so for these
// lamps the value means fired and not a direction.
double SingleLamp(AlertTracker& tracker, bool enabled) noexcept {
  if (!enabled) return kLampOff;
  if (tracker.mode == AlertTracker::kLatched && tracker.active) tracker.shown = 1;
  if (tracker.shown) return kLampAbove;
  if (tracker.mode == AlertTracker::kSelfClearing) return tracker.active ? kLampAbove : kLampWithin;
  return kLampOff;
}

}  // namespace

// Fills capturedReadouts and hands it to the editor. This is more than a read: the lamp functions
// mark latched alerts as shown, so a call can change what later calls return.
void Halvora::CaptureReadouts() noexcept {
  const LoudnessMeter& m = *loudnessMeter;
  EditorReadouts& r = capturedReadouts;
  r.gatingMode = gatingMode, r.loudnessRangeMode = loudnessRangeMode, r.peakMode = peakMode;
  r.timerMode = timerMode, r.referenceOffset = referenceOffset, r.measuring = isMeasuring;
  // In timer mode 2 the clock fields are left as they were.
  if (timerMode == 0 || timerMode == 1) {
    const ElapsedClock* clock = &measureClock;
    if (timerMode == 1) {
      ITransportInfo transport{120.0, -1.0, -1.0, -1.0, -1.0, -1.0, 4, 4, false, false};
      HostTransport(&transport);
      hostClock.SetFromSamples(transport.samplePosition, dspSampleRate);
      clock = &hostClock;
    }
    r.clock[0] = clock->GetHours(), r.clock[1] = clock->GetMinutes();
    r.clock[2] = clock->GetSeconds(), r.clock[3] = clock->GetTenths();
  }

  const bool dialogue = gatingMode == LoudnessMeter::kDialogue;
  r.hasIL = m.HasIntegratedLoudness(), r.programHasIL = m.ProgramHasBlocks();
  r.hasLRA = m.HasLoudnessRange(), r.programHasLRA = m.ProgramRangeHasValues();
  r.slReady = m.ShortTermWindow().HasValue(), r.mlReady = m.MomentaryWindow().HasValue();
  r.speech = m.SpeechFlag() != 0;
  r.il = m.GetIntegratedLoudness(), r.programIL = m.GetProgramIntegratedLoudness();
  r.sl = m.GetShortTermLoudness(), r.slMax = m.GetMaxShortTermLoudness();
  r.ml = m.GetMomentaryLoudness(), r.mlMax = m.GetMaxMomentaryLoudness();
  r.dialoguePercentage = DialoguePercentage();
  r.lra = m.GetLoudnessRange(), r.lraLow = m.GetLoudnessRangeLow(), r.lraHigh = m.GetLoudnessRangeHigh();
  r.programLRA = m.GetProgramLoudnessRange();
  r.plr = m.GetPeakToLoudnessRatio(), r.psr = m.GetPeakToShortTermRatio(), r.psrMin = m.GetMinPeakToShortTermRatio();
  const bool truePeak = peakMode == 1;
  r.peakMax = truePeak ? m.GetMaxTruePeak() : m.GetMaxSamplePeak();

  auto on = [this](int family) { return alerts[family].mode != AlertTracker::kOff; };
  const int ilLow = dialogue ? kILDialMin : kILMin, ilHigh = dialogue ? kILDialMax : kILMax;
  // The lamp needs an alert that is switched on and a measured value; until both are there it
  // stays off, even over a latched alert.
  r.lamp[EditorReadouts::kILLamp] = PairLamp(alerts[ilLow], alerts[ilHigh], (on(ilLow) || on(ilHigh)) && r.hasIL);
  r.lamp[EditorReadouts::kSLLamp] = PairLamp(alerts[kSLMin], alerts[kSLMax], (on(kSLMin) || on(kSLMax)) && r.slReady);
  // With dialogue gating this lamp shows the dialogue share alert instead of the momentary
  // loudness pair.
  r.lamp[EditorReadouts::kMLLamp] =
      dialogue ? SingleLamp(alerts[kDialogMin], on(kDialogMin) && r.hasIL)
               : PairLamp(alerts[kMLMin], alerts[kMLMax], (on(kMLMin) || on(kMLMax)) && r.mlReady);
  double& rangeLamp = r.lamp[EditorReadouts::kRangeLamp];
  // One lamp serves three readings and follows the one loudnessRangeMode selects. Another mode
  // leaves the lamp at its last value.
  switch (loudnessRangeMode) {
    case 0: {
      const int family = dialogue ? kLRADialMin : kLRAMin;
      rangeLamp = SingleLamp(alerts[family], on(family) && r.hasLRA);
      break;
    }
    case 1: rangeLamp = SingleLamp(alerts[kPLRMin], on(kPLRMin) && r.hasIL); break;
    case 2: rangeLamp = SingleLamp(alerts[kPSRMin], on(kPSRMin) && r.slReady); break;
    default: break;
  }
  const int peakFamily = truePeak ? kTPMax : kPeakMax;
  r.lamp[EditorReadouts::kPeakLamp] = SingleLamp(alerts[peakFamily], on(peakFamily));
  r.ilCount = alerts[ilLow].count + alerts[ilHigh].count;
  r.slCount = alerts[kSLMin].count + alerts[kSLMax].count;
  r.peakCount = alerts[peakFamily].count;
  r.slOver = alerts[kSLMax].active != 0, r.mlOver = alerts[kMLMax].active != 0;
  r.plrThreshold = alerts[kPLRMin].threshold, r.psrThreshold = alerts[kPSRMin].threshold;

  const AlertTracker& peakAlert = alerts[peakFamily];
  for (int k = 0; k < kMeterChannels; ++k) {
    r.channelLevel[k] = m.GetChannelLevel(k);
    r.channelPeakHold[k] = m.GetChannelPeakHold(k);
    r.channelMaxLevel[k] = m.GetChannelMaxLevel(k);
    // Compares the channel's own maximum with the threshold and does not ask the tracker whether
    // it fired. A peak exactly at the threshold is not over.
    r.channelOver[k] = peakAlert.mode != AlertTracker::kOff && m.GetChannelMaxPeak(k) > peakAlert.threshold;
  }
  readoutHandover.Publish(r);
}

// For callers outside the audio tick. The lock is needed because CaptureReadouts writes state the
// tick also writes: capturedReadouts, the host clock and the shown marks.
void Halvora::PublishReadouts() {
  IScopedLock lock(&instanceLock);
  CaptureReadouts();
}

void Halvora::ReportOutputParameters(OutputParameterSink& sink) { outputs.Report(*this, sink); }

// Switches the graph back to scrolling without telling the host here; ServiceHost does that later.
// The revision is read after the store, so it identifies this very change.
void Halvora::ScrollGraphAgain() noexcept {
  graphSwitch[0] = 1;
  IParamValue* scroll = ParameterAt(kGraphScroll);
  scroll->StoreValue(1.0);
  graphScrollToTell.store(scroll->Revision());
}

// Sends on what the processing side left behind. The exchange takes the pending revision and
// resets it to -1 in one step, so a restart is told once, and one that arrives meanwhile stays for
// the next call. Two restarts between calls leave just the later revision.
void Halvora::ServiceHost() {
  outputs.Send(*this);
  if (const int64_t told = graphScrollToTell.exchange(-1); told >= 0) {
    // A value stored since (the host's, a chunk's) is newer than the restart: it stays untold.
    IScopedLock lock(&instanceLock);
    if (ParameterAt(kGraphScroll)->Revision() == told) SendParameterValueToHost(kGraphScroll, 1.0);
  }
  // While no block comes; a block makes a requested latency the latency at its end.
  ApplyRequestedLatency();
}
