// The audio path of both roles: the sender's drive and normalisation and its hand-over of the
// pre-FX signal, the receiver's delay, meters, match and output, the latency probe, the
// once-a-second read-outs and the momentary buttons' release.
#include <algorithm>
#include <cmath>

#include "framework/graphics/core/IGraphics.h"
#include "products/Fennick/Fennick.h"

using namespace fennick;

namespace {

// A sample that is not a number is silence: nothing that is not finite may reach a meter, the
// delay or the partner.
double Finite(double x) noexcept { return std::isfinite(x) ? x : 0.0; }

double LevelGain(double db) noexcept { return db <= kNoLevelDb ? 0.0 : std::pow(10.0, db / 20); }

// An entry's position here is also its index in buttonCountdown and buttonValue, so reordering the
// list reassigns those.
constexpr int kButtonParameters[kButtonCount] = {kBalanceGainDiff, kBalancePreGainDiff, kResetPreGainDiff,
                                                 kResetGainDiff,   kResetSenderRms,     kClr,
                                                 kSto};

}  // namespace

void Fennick::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  int nIn = 0, nOut = 0;
  for (int c = 0; c < NumInputs(); ++c) nIn += InputConnected(c) ? 1 : 0;
  for (int c = 0; c < NumOutputs(); ++c) nOut += OutputConnected(c) ? 1 : 0;
  ProcessBlock(inputs, outputs, frames, nIn, nOut);
}

// Works in a fixed order: the role's audio first, then the read-outs, which use the levels that
// audio left behind, then the button release, and last the publishing of the values gathered in
// blockOutputs on the way.
void Fennick::ProcessBlock(double** inputs, double** outputs, int frames, int connectedInputs,
                           int connectedOutputs) noexcept {
  if (frames < 0) frames = 0;
  const bool stereo = connectedInputs == 2 && connectedOutputs == 2;
  const double* const in[2] = {inputs[0], stereo ? inputs[1] : inputs[0]};
  // Mono fills a second output too where there is one: both carry the same samples.
  double* const out[2] = {outputs[0], NumOutputs() > 1 ? outputs[1] : outputs[0]};
  inBlock = true;
  // Starts each block at unity, so a receiver that gets no data divides by 1 in stageGain and not
  // by an older drive.
  driveLin = 1.0;
  preLevel = postLevel = 0;
  if (Role() == kSender)
    ProcessSender(in, out, frames);
  else
    ProcessReceiver(in, out, frames);

  readoutCounter += frames;
  if (readoutCounter >= readoutPeriod) {
    // Keeps the remainder so the cycle does not drift: with a period of 48000, a count of 48412
    // goes on from 412. A period of 0 updates in every block and must not reach the modulo.
    readoutCounter = readoutPeriod > 0 ? readoutCounter % readoutPeriod : 0;
    UpdateReadouts();
  }
  ReleaseButtons(frames);
  if (blockOutputs.count > 0) {
    outputValues.Publish(*this, blockOutputs);
    blockOutputs.count = 0;
  }
  inBlock = false;
}

// Writes the normalised signal to the slot and the driven one to the output. With pre 2, inverse 1
// and drive 4, an input of 0.5 is stored as 0.25 and sent on as 1.0.
void Fennick::ProcessSender(const double* const in[2], double* const out[2], int frames) noexcept {
  LinkChannelTable& table = TheLinkChannelTable();
  const int channel = Channel();
  CLinkChannel& slot = table.LinkChannelAt(channel);
  // Taken before BeginSenderWrite claims the slot, so it tells about the previous block.
  const bool unconsumed = slot.Unconsumed();
  SetFromBlock(kSenderLed, channel > 0 && !unconsumed ? 1 : 0, false);
  LinkGains gains;
  LinkRequest request = kRequestNormal;
  if (channel > 0) {
    // A block its receiver never took: the receiver is gone or late, and its gains with it.
    if (!unconsumed) gains = slot.Gains();
    request = slot.Request();
  }
  driveLin = gains.drive;
  // The gains are the table's checked ones: finite and well above 0.
  const double scale = request == kRequestNormal ? 1.0 / gains.pre / gains.inverse : 1.0;
  const double drive = request == kRequestNormal ? gains.drive : 1.0;
  // The receiver's block is never written over while it reads it: that block is not handed over.
  const bool handing = channel > 0 && slot.BeginSenderWrite();
  const int stored = handing ? std::min(frames, int(CLinkChannel::capacity)) : 0;
  double* row0 = table.SenderSamples(channel, 0);
  double* row1 = table.SenderSamples(channel, 1);
  for (int i = 0; i < frames; ++i) {
    // Both inputs are read before either output is written, so a host passing the same buffers for
    // both still gets the right samples.
    const double a = Finite(in[0][i]) * scale, b = Finite(in[1][i]) * scale;
    if (i < stored) {
      row0[i] = a;
      row1[i] = b;
    }
    double x0, x1;
    switch (request) {
      case kRequestSilence: x0 = x1 = 0; break;
      case kRequestImpulse: x0 = x1 = i == 0 ? 1.0 : 0.0; break;
      default:
        x0 = a * drive;
        x1 = b * drive;
        break;
    }
    out[0][i] = x0;
    out[1][i] = x1;
  }
  if (handing) slot.EndSenderWrite(stored);
}

void Fennick::ProcessReceiver(const double* const in[2], double* const out[2], int frames) noexcept {
  LinkChannelTable& table = TheLinkChannelTable();
  const int channel = Channel();
  CLinkChannel& slot = table.LinkChannelAt(channel);
  const int filled = channel > 0 ? slot.BeginReceiverRead() : 0;
  hasData = filled > 0;
  SetFromBlock(kReceiverLed, hasData ? 1 : 0, false);
  channelRequest = kRequestNormal;
  if (hasData) {
    driveLin = LevelGain(driveDb);
    // The inverse match goes to the sender just while the processed signal is heard; otherwise 1.0
    // is sent.
    slot.SetGains({driveLin, preGainLin, inverseMatch && abfx == 1 ? gainLin : 1.0});
    channelRequest = active ? kRequestNormal : kRequestUnscaled;
    if (channelRequest != kRequestUnscaled) channelRequest = static_cast<LinkRequest>(probe.HandOver(frames));
    slot.SetRequest(channelRequest);
  }
  const double* pre0 = table.SenderSamples(channel, 0);
  const double* pre1 = table.SenderSamples(channel, 1);
  const bool loudness = preMeter.IsLoudnessMode();
  const double ref = LevelGain(refLevelDb + (loudness ? kLoudnessReadoutOffsetDb : 0.0));
  const double perRef = ref > 0 ? 1 / ref : 0;
  const bool gainStage = matchMode == kGainStage;
  // Takes the drive back out and undoes the normalisation: input 0.5 with pre 2, inverse 1 and
  // drive 4 returns from a neutral chain as 1.0, and times 2 / 4 is 0.5 again.
  const double stageGain = preGainLin / driveLin;
  for (int i = 0; i < frames; ++i) {
    double l = Finite(in[0][i]), r = Finite(in[1][i]);
    if (!hasData || channelRequest == kRequestUnscaled) {
      out[0][i] = l;
      out[1][i] = r;
      continue;
    }
    if (probe.running) {
      const CLatencyProbe::Result result = probe.Process(l, r);
      if (result != CLatencyProbe::kMeasuring) EndMeasurement(result == CLatencyProbe::kFound);
    }
    double g = 1;
    // With fadeLength 4 the gain runs 0.25, 0.5, 0.75, 1; resting at 0 keeps the counter from
    // running down without end.
    if (--fadeCounter > 0)
      g = 1 - double(fadeCounter) / fadeLength;
    else
      fadeCounter = 0;
    // Beyond the sender's samples (its block was shorter, or longer than the slot): silence.
    double s = i < filled ? pre0[i] : 0.0, u = i < filled ? pre1[i] : 0.0;
    // The delays run before the muting below, so they go on taking the sender's samples while a
    // probe is measuring.
    s = delayLeft.Process(s);
    u = delayRight.Process(u);
    const bool probing = probe.running != 0;
    if (probing) s = u = l = r = 0;

    // ---- Measurement and match.
    if (--holdOff > 0) {
      preLevel = preMeter.Process(0, 0);
      prePeak = 0;
    } else {
      holdOff = 0;
      preLevel = preMeter.Process(s, u);
      prePeak = preMeter.peak;
    }
    preMax = std::max(preMax, preLevel);
    preRel = preLevel * perRef;
    preMaxRel = preMax * perRef;
    postLevel = holdOff > 0 ? postMeter.Process(0, 0) : postMeter.Process(l, r);
    // The floor keeps the ratios finite: with silence on both sides post / pre is 1, not 0 / 0.
    const double post = std::max(postLevel, kLeastMeasuredLevel), pre = std::max(preLevel, kLeastMeasuredLevel);
    switch (matchMode) {
      // What the set gain leaves over: post 0.4, pre 0.1 and gain 2 give 2, so the chain is still
      // about 6 dB louder.
      case kManualMatch: diffRatio = post / pre / gainLin; break;
      case kAutoMatch:
        // Stays at unity until the post meter has a full window, so a part-filled one does not
        // drive the match.
        gainLin = postMeter.filled >= postMeter.windowLength ? post / pre : 1.0;
        diffRatio = 1;
        break;
      default:
        gainLin = 1;
        diffRatio = postLevel / pre;
        break;
    }
    if (probing) preLevel = postLevel = 0;

    // ---- Output.
    const double p0 = gainStage ? preGainLin * s : s, p1 = gainStage ? preGainLin * u : u;
    double x0 = p0, x1 = p1;
    if (abfx == 1) {
      if (gainStage) {
        x0 = l * stageGain;
        x1 = r * stageGain;
      } else if (inverseMatch) {
        x0 = l;  // matched in front of the chain already
        x1 = r;
      } else {
        const double match = 1 / gainLin;
        x0 = l * match;
        x1 = r * match;
      }
      // Subtracts the matched signal, so a chain that changes nothing but the level leaves
      // silence.
      if (deltaMonitor) {
        x0 = p0 - x0;
        x1 = p1 - x1;
      }
    }
    out[0][i] = x0 * g;
    out[1][i] = x1 * g;
  }
  // Hands the slot back after the last sample is read; until then the sender cannot write it.
  if (hasData) slot.EndReceiverRead();
}

void Fennick::ClearProcessingHistory() {
  delayLeft.SetLength(delayLeft.length);
  delayRight.SetLength(delayRight.length);
  ResetLevels();
  holdOff = holdOffLength;
}

// Ends a probe from inside the sample loop; found or not, the button, kPdc and the greyed controls
// are released.
void Fennick::EndMeasurement(bool found) noexcept {
  probe.Stop();
  // Nothing found changes nothing: the latency in force stays, with its delay and its levels.
  if (found) {
    latency = probe.latency;
    delayLeft.SetLength(std::min(kDelayCapacity, latency));
    delayRight.SetLength(std::min(kDelayCapacity, latency));
    SetFromBlock(kLatency, latency);
    ResetLevels();
    fadeCounter = fadeLength;
  }
  measureButton = 0;
  SetFromBlock(kPdc, 0);
  SetLinkControlsGreyed(false);
}

// Fills a fresh set of texts and publishes it in each case; a text not written below keeps its
// no-reading form, as for a sender or a receiver without data.
void Fennick::UpdateReadouts() noexcept {
  FennickReadouts shown;
  for (char* text : shown.texts) FormatNoReadout(text, FennickReadouts::kTextSize);
  const int channel = Channel();
  if (Role() == kReceiver && hasData && channel > 0) {
    // Comes first so that the texts below are built with the settings it brings.
    ApplyBroadcast();
    if (!disableStorage && matchMode == kAutoMatch) SetStoredGain(kGainDiffStore, MatchLevelDb(gainLin));
    if (channelRequest != kRequestUnscaled) {
      const auto n = [](double x) { return RoundedTenthDb(std::clamp(MatchLevelDb(x), -144.0, 144.0)); };
      const auto show = [&](int readout, double db, bool minusInfinity) {
        FormatReadoutDb(shown.texts[readout], FennickReadouts::kTextSize, db, minusInfinity);
      };
      const double offset = preMeter.IsLoudnessMode() ? kLoudnessReadoutOffsetDb : 0.0;
      // The loudness modes' offset never lowers the floor: nothing measured stays -144.
      const auto sender = [&](double x) { return std::max(kNoLevelDb, n(driveLin * x) - offset); };
      if (preLevel >= kLeastMeasuredLevel) show(kReadPreDiff, n(preRel), true);
      // Negated because the sender divides by this gain: pre 2 shows as -6.0.
      show(kReadPreGain, -n(preGainLin), false);
      show(kReadSenderCurrent, sender(preLevel), true);
      show(kReadSenderMax, sender(preMax), false);
      const bool bothMeasured = preLevel >= kLeastMeasuredLevel && postLevel >= kLeastMeasuredLevel;
      const double diff = matchMode == kGainStage ? 0.0 : n(diffRatio);
      if (matchMode == kGainStage)
        show(kReadDiff, 0.0, false);
      else if (bothMeasured)
        show(kReadDiff, diff, true);
      // Gain staging shows stageGain in dB: pre 2 and drive 4 give -6.0.
      show(kReadGain, matchMode == kGainStage ? -RoundedTenthDb(MatchLevelDb(driveLin / preGainLin)) : -n(gainLin),
           false);
      // Gain staging passes a difference of 0, so it never counts as a mismatch.
      shown.mismatch = FennickReadouts::Mismatched(diff, preLevel, postLevel);
    }
  }
  readoutHandover.Publish(shown);
}

void Fennick::ApplyBroadcast() noexcept {
  const LinkBroadcast read = PendingBroadcast();
  switch (read.index) {
    case kActive:
    case kDriveFX:
    case kABFX:
    case kMatchMode:
    case kDeltaMonitor:
    case kDisableStorage:
      SetFromBlock(read.index, read.value);
      ApplyParameter(read.index, false, false, false);
      break;
    case kResetSenderRms: ResetLevels(); break;
    case kResetPreGainDiff: ResetPreGain(); break;
    case kBalancePreGainDiff: BalancePreGain(false); break;
    case kResetGainDiff: ResetGain(); break;
    case kBalanceGainDiff: BalanceGain(); break;
    default: break;
  }
  // Passing the record that was read lets a newer one published meanwhile survive.
  TheLinkChannelTable().LinkChannelAt(Channel()).ClearBroadcast(read);
}

// Counts pressed buttons down in frames: 1000 left with blocks of 512 goes to 488, then below 1,
// and the parameter returns to 0.
void Fennick::ReleaseButtons(int frames) noexcept {
  for (int b = 0; b < kButtonCount; ++b) {
    if (ParameterAt(kButtonParameters[b])->LoadValue() == 0) continue;
    buttonCountdown[b] -= frames;
    if (buttonCountdown[b] >= 1) continue;
    buttonCountdown[b] = 0;
    buttonValue[b] = 0;
    SetFromBlock(kButtonParameters[b], 0);
  }
}

// Changes a parameter from the audio path; an equal value stops here, so neither editor nor host
// hears of it.
void Fennick::SetFromBlock(int index, double plain, bool tellHost) noexcept {
  IParamValue& parameter = *ParameterAt(index);
  if (parameter.LoadValue() == plain) return;
  parameter.StoreValue(plain);
  if (editor) editor->ReceiveParameterValue(index, plain, false);
  if (!tellHost) return;
  // One entry per parameter in a block: a later value replaces the earlier one.
  for (int k = 0; k < blockOutputs.count; ++k)
    if (blockOutputs.index[k] == index) {
      blockOutputs.value[k] = plain;
      return;
    }
  blockOutputs.Add(index, plain);
}
