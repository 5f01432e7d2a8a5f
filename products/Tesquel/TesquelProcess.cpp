// Audio processing: the type's gain on the channels its configuration measures, the meter of the
// type in runs of frames, and every 50 ms (100 ms for the read-outs) what the editor and the host
// are to show, taken at the frame where the period ends.
#include <algorithm>
#include <cmath>

#include "products/Tesquel/Tesquel.h"
#include "products/Tesquel/engine/LoudnessChannelConfig.h"

using namespace tesquel;

namespace {

// ln(10) / 20: a level in dB to a factor.
constexpr double kDbToLog = 0.11512925464970228;
// The longest run ProcessFrames can take, as it sizes the local sample arrays there.
// ProcessAudioBlock keeps to it when it cuts a block.
constexpr int kRun = 128;

// Whether each of the six channels is measured (and takes the gain).
struct ChannelUse {
  bool used[kMeterChannels] = {};
};

// For RMS the configuration picks single channels; for the other two types it gives a count, and
// the channels are taken from 0 upward.
ChannelUse UseOf(int type, int config) noexcept {
  ChannelUse use;
  if (type == kTypeRms) {
    // A value out of range goes to the nearest end: 7 becomes 4 and measures all six channels.
    switch (std::clamp(config, 0, 4)) {
      case RmsLevelMeter::kStereo: use.used[0] = use.used[1] = true; break;
      case RmsLevelMeter::kLeft: use.used[0] = true; break;
      case RmsLevelMeter::kRight: use.used[1] = true; break;
      case RmsLevelMeter::kFour: std::fill(use.used, use.used + 4, true); break;
      default: std::fill(use.used, use.used + 6, true); break;
    }
  } else {
    // The count must not exceed kMeterChannels, the size of the array.
    std::fill(use.used, use.used + LoudnessChannelsOf(config).count, true);
  }
  return use;
}

// A sample as the meters take it: 0 when it is no number, held within the bound.
double Bounded(double x) noexcept {
  // The finite test has to come first, because clamp passes a NaN through. An infinity becomes 0
  // too, not the bound.
  return std::isfinite(x) ? std::clamp(x, -Tesquel::kInputBound, Tesquel::kInputBound) : 0.0;
}

}  // namespace

// Says whether this block is to be measured. With sync off it always is; with sync on, a start of
// the transport first resets the meters, and then only playing blocks count.
bool Tesquel::Measuring() noexcept {
  // Called ahead of the sync test, so the follower sees each block even while sync is off.
  const TransportFollower::Block block = transport.Next(*this);
  if (sync != 1) return true;
  if (block.started) ResetMeters();
  return block.playing;
}

// Cuts the block into runs that stop where a period ends. If 100 frames remain of the meter period
// and the other periods end later, a block of 512 goes as 100, 128, 128, 128 and 28 frames, and
// the strips are taken after the first run. The counters carry over to the next block, so the
// periods do not depend on the host's block size.
void Tesquel::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  int inCount = 0, outCount = 0;
  for (int k = 0; k < NumInputs(); ++k) inCount += InputConnected(k) ? 1 : 0;
  for (int k = 0; k < NumOutputs(); ++k) outCount += OutputConnected(k) ? 1 : 0;
  // Bounds the channels read to the six the meters have. The count is used as a limit on the
  // channel number, so connected inputs are expected to come first.
  inCount = std::min(inCount, kMeterChannels);
  outCount = std::min(outCount, NumOutputs());

  const double gainDb = type == kTypeRms ? rmsGainDb : type == kTypeEbu ? ebuGainDb : dialGainDb;
  // 6 dB gives a factor of about 1.995 and -60 dB gives 0.001; -144 dB or less gives exact
  // silence.
  const double gain = gainDb > -144.0 ? std::exp(gainDb * kDbToLog) : 0.0;
  // Asked once, before the loop: it steps the transport follower and may reset the meters, so its
  // answer holds for the whole block.
  const bool measuring = Measuring();

  for (int start = 0; start < frames;) {
    // Up to the frame where the first of the periods ends, so that each value is taken there.
    const int due = std::min({meterPeriod - meterCounter, readoutPeriod - readoutCounter, outputPeriod - outputCounter});
    // At least one frame, since a counter already at its period would make due 0 or negative and
    // the loop would never advance.
    const int n = std::min({frames - start, kRun, std::max(due, 1)});
    ProcessFrames(inputs, outputs, start, n, inCount, outCount, gain, measuring);
    start += n;

    bool publish = false;
    // A run does not pass the end of a period, so setting the counter to 0 drops no frames.
    if ((meterCounter += n) >= meterPeriod) {
      meterCounter = 0;
      TakeChannelStrips();
      publish = true;
    }
    if ((readoutCounter += n) >= readoutPeriod) {
      readoutCounter = 0;
      TakeReadouts();
      publish = true;
    }
    // When both periods end on the same frame, the display gets strips and read-outs together in
    // one handover.
    if (publish) PublishDisplay();
    // The counter runs on while automation writing is off; only the writing itself is skipped.
    if ((outputCounter += n) >= outputPeriod) {
      outputCounter = 0;
      if (writeAutomation == 1) WriteOutputParameters();
    }
  }
}

// Runs at most kRun frames, from start on, through the meter of the current type and then writes
// the outputs. The samples are copied to x first, with gain and bound applied, so the meter and
// the output of a measured channel get the same values.
void Tesquel::ProcessFrames(double** inputs, double** outputs, int start, int frames, int inCount, int outCount,
                            double gain, bool measuring) noexcept {
  const int config = type == kTypeRms ? rmsChannelConfig : type == kTypeEbu ? ebuChannelConfig : dialChannelConfig;
  const ChannelUse use = UseOf(type, config);
  double x[kMeterChannels][kRun];
  const double* xp[kMeterChannels];
  for (int k = 0; k < kMeterChannels; ++k) {
    xp[k] = x[k];
    // A channel that is not measured or has no input is filled with zeros, so the meters always
    // find six valid rows. The gain comes before the bound; the other way round it could lift a
    // sample past it.
    if (use.used[k] && k < inCount)
      for (int t = 0; t < frames; ++t) x[k][t] = Bounded(inputs[k][start + t] * gain);
    else
      std::fill(x[k], x[k] + frames, 0.0);
  }

  if (type == kTypeRms) {
    double w[kMeterChannels][kRun];
    double* wp[kMeterChannels];
    for (int k = 0; k < kMeterChannels; ++k) wp[k] = w[k];
    // The filter's state stands still while nothing is measured. w is then left unfilled, so wp
    // holds samples only when the measuring flag handed to rmsMeter is true.
    if (measuring) weighting.ProcessBlock(xp, wp, kMeterChannels, frames);
    // Only the K and M filters bring their own channel weighting; with any other choice the
    // channels count equally.
    const int channelWeighting = rmsWeighting == WeightingFilter::kK   ? RmsLevelMeter::kBs1770
                                 : rmsWeighting == WeightingFilter::kM ? RmsLevelMeter::kLeqM
                                                                       : RmsLevelMeter::kEqual;
    rmsMeter.ProcessBlock(xp, wp, frames, config, truePeakOn != 0, channelWeighting, measuring);
  } else if (type == kTypeEbu) {
    ebuMeter.ProcessBlock(xp, frames, config, truePeakOn != 0, measuring);
  } else {
    dialMeter.ProcessBlock(xp, frames, config, truePeakOn != 0, measuring);
  }

  // Every output is written: what the host's array held is no audio. A channel the type does not
  // measure passes as it came (a sample that is no number as silence).
  for (int k = 0; k < outCount; ++k) {
    // With RMS on "Left" and 6 dB of gain, output 0 is raised while output 1 passes at its own
    // level. Outputs beyond the inputs are silent.
    double* y = outputs[k] + start;
    if (use.used[k] && k < inCount) std::copy(x[k], x[k] + frames, y);
    else if (k < inCount)
      for (int t = 0; t < frames; ++t) y[t] = Bounded(inputs[k][start + t]);
    else
      std::fill(y, y + frames, 0.0);
  }
}

// Reference and offset travel beside the read-outs, which TakeReadouts stores as absolute values.
// The loop in ProcessAudioBlock does not refresh these settings, so captured keeps those of the
// last call.
void Tesquel::TakeSettings() noexcept {
  DisplayReadings& r = captured;
  r.type = type;
  r.rmsMode = rmsMode;
  r.truePeakOn = truePeakOn != 0;
  switch (type) {
    case kTypeRms:
      r.channelConfig = rmsChannelConfig, r.offset = rmsOffset != 0, r.reference = rmsRefLevel;
      break;
    case kTypeEbu:
      r.channelConfig = ebuChannelConfig, r.offset = ebuOffset != 0, r.reference = ebuRefLevel;
      break;
    default:
      r.channelConfig = dialChannelConfig, r.offset = dialOffset != 0, r.reference = dialRefLevel;
      break;
  }
}

// Reads the peak side of the current type's meter only, since the other two meters get no frames
// meanwhile.
void Tesquel::TakeChannelStrips() noexcept {
  const ChannelPeakMeters& peaks = type == kTypeRms ? rmsMeter.Peaks()
                                   : type == kTypeEbu ? ebuMeter.Peaks()
                                                      : dialMeter.Peaks();
  for (int k = 0; k < kMeterChannels; ++k) {
    captured.heldDb[k] = PeakLevel(peaks.Tracker(k).held);
    captured.maxDb[k] = PeakLevel(peaks.Tracker(k).extreme);
    captured.over[k] = peaks.Over(k).Output();
  }
}

void Tesquel::TakeReadouts() noexcept {
  double* v = captured.value;
  bool* has = captured.present;
  // All cells are marked absent first, so those of a previously selected type do not linger as
  // present.
  std::fill(has, has + kReadoutCells, false);
  auto set = [&](int cell, double value, bool present) {
    v[cell] = value;
    has[cell] = present;
  };
  switch (type) {
    case kTypeRms: {
      const RmsLevelMeter& m = rmsMeter;
      set(kRmsIlCell, m.GetIntegratedLevel(true), true);
      set(kRmsMlCell, m.GetLevel(), true);
      set(kRmsMlMaxCell, m.GetMaxLevel(), true);
      set(kRmsPeakMaxCell, m.GetMaxPeak(true), true);
      set(kRmsTpMaxCell, m.GetMaxTruePeak(), true);
      set(kRmsCrestCell, std::max(m.GetCrest(), 0.0), true);
      break;
    }
    case kTypeEbu: {
      // Integrated loudness and range are marked present only once the meter has them; the other
      // cells are always present.
      const EbuLoudnessMeter& m = ebuMeter;
      set(kEbuIlCell, m.Integrated().GetLoudness(), m.HasIntegratedLoudness());
      set(kEbuSlCell, m.ShortTerm().GetLoudness(), true);
      set(kEbuSlMaxCell, m.ShortTerm().GetMaxLoudness(), true);
      set(kEbuMlCell, m.Momentary().GetLoudness(), true);
      set(kEbuMlMaxCell, m.Momentary().GetMaxLoudness(), true);
      set(kEbuTpMaxCell, m.GetMaxTruePeak(), true);
      set(kEbuLraCell, m.Range().GetRange(), m.HasLoudnessRange());
      break;
    }
    default: {
      // The dialogue percentage depends on the same condition as the dialogue loudness, while each
      // range answers for itself.
      const DialogLoudnessMeter& m = dialMeter;
      set(kDialIlCell, m.Dialogue().GetLoudness(1), m.HasDialogueLoudness());
      set(kDialSlCell, m.ShortWindow().GetLoudness(), true);
      set(kDialSlMaxCell, m.ShortWindow().GetMaxLoudness(), true);
      set(kDialLraCell, m.DialogueRange().GetRange(), m.DialogueRange().HasValues());
      set(kDialPercentCell, m.DialogueShare(), m.HasDialogueLoudness());
      set(kDialTpMaxCell, m.GetMaxTruePeak(), true);
      set(kDialNlraCell, m.ProgrammeRange().GetRange(), m.ProgrammeRange().HasValues());
      break;
    }
  }
}

// Hands over the whole of captured, even when only the strips are new; the read-outs are then
// those of the last TakeReadouts.
void Tesquel::PublishDisplay() noexcept { displayHandover.Publish(captured); }

// Reads the meters directly, not captured, and adds only the current type's parameters to the set.
void Tesquel::WriteOutputParameters() noexcept {
  OutputParameterService::ValueSet set;
  // Relative values are less the type's reference while its "Offset" is on.
  auto write = [&set](int index, double value, bool relative, double reference) {
    // With a reference of -23, a loudness of -20 is written as 3 while the offset is on and as -20
    // while it is off.
    set.Add(index, relative ? value - reference : value);
  };
  switch (type) {
    case kTypeRms: {
      const RmsLevelMeter& m = rmsMeter;
      const bool rel = rmsOffset != 0;
      write(kOutRmsIl, m.GetIntegratedLevel(true), rel, rmsRefLevel);
      write(kOutRmsMl, m.GetLevel(), rel, rmsRefLevel);
      write(kOutRmsMlMax, m.GetMaxLevel(), rel, rmsRefLevel);
      // Peaks stay absolute whatever the offset, and the crest is a difference already, so no
      // reference applies.
      write(kOutRmsPeakMax, m.GetMaxPeak(true), false, 0);
      write(kOutRmsTpMax, m.GetMaxTruePeak(), false, 0);
      write(kOutRmsCrest, m.GetCrest(), false, 0);
      break;
    }
    case kTypeEbu: {
      const EbuLoudnessMeter& m = ebuMeter;
      const bool rel = ebuOffset != 0;
      write(kOutEbuIl, m.Integrated().GetLoudness(), rel, ebuRefLevel);
      write(kOutEbuMl, m.Momentary().GetLoudness(), rel, ebuRefLevel);
      write(kOutEbuMlMax, m.Momentary().GetMaxLoudness(), rel, ebuRefLevel);
      write(kOutEbuSl, m.ShortTerm().GetLoudness(), rel, ebuRefLevel);
      write(kOutEbuSlMax, m.ShortTerm().GetMaxLoudness(), rel, ebuRefLevel);
      write(kOutEbuTpMax, m.GetMaxTruePeak(), false, 0);
      write(kOutEbuLra, m.Range().GetRange(), false, 0);
      break;
    }
    default: {
      const DialogLoudnessMeter& m = dialMeter;
      const bool rel = dialOffset != 0;
      write(kOutDialIl, m.Dialogue().GetLoudness(1), rel, dialRefLevel);
      write(kOutDialLra, m.DialogueRange().GetRange(), false, 0);
      write(kOutDialPercentage, m.DialogueShare(), false, 0);
      write(kOutDialSl, m.ShortWindow().GetLoudness(), rel, dialRefLevel);
      write(kOutDialSlMax, m.ShortWindow().GetMaxLoudness(), rel, dialRefLevel);
      write(kOutDialTpMax, m.GetMaxTruePeak(), false, 0);
      write(kOutDialNlra, m.ProgrammeRange().GetRange(), false, 0);
      break;
    }
  }
  // This is the member outputs, not the audio buffers that go by the same name in
  // ProcessAudioBlock.
  outputs.Publish(*this, set);
}
