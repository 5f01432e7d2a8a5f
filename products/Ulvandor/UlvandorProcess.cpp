// The audio-process operation: the send branch, the gathering of the mixer's channels from the
// send slots, and the mixing engine with its two 50 ms ticks.
#include <algorithm>
#include <cmath>

#include "products/Ulvandor/Ulvandor.h"

using namespace ulvandor;

namespace {

// Replaces NaN and infinity by silence before a sample reaches the detectors and smoothers, whose
// kept state would carry it on into later samples.
inline double Finite(double x) noexcept { return std::isfinite(x) ? x : 0.0; }

}  // namespace

// Chooses between sending and mixing by the plug-in mode. Connected channels are expected to be
// the first ones, since the branches compare channel indices with the counts taken here.
void Ulvandor::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  int inCount = 0, outCount = 0;
  for (int c = 0; c < NumInputs(); ++c) inCount += InputConnected(c) ? 1 : 0;
  for (int c = 0; c < NumOutputs(); ++c) outCount += OutputConnected(c) ? 1 : 0;
  if (frames <= 0) return;
  blocksRunning = true;
  if (inCount == 0 || outCount == 0) {
    // Nothing to mix or send, and no slot touched; what the host reads is silence all the same.
    for (int c = 0; c < NumOutputs(); ++c) std::fill(outputs[c], outputs[c] + frames, 0.0);
    // This return comes before the mode is looked at, so the external mixer also needs a connected
    // input before it reads the slots.
    return;
  }
  // Read once, so that the two tests below agree and every GatherSlots is followed by its
  // ReleaseSlots.
  const int mode = settings.pluginMode;
  if (mode >= kFirstSendMode) {
    SendBlock(inputs, outputs, frames, inCount, outCount);
    return;
  }
  if (mode == kExtMixer) GatherSlots();
  MixBlock(inputs, outputs, frames, inCount, outCount);
  if (mode == kExtMixer) ReleaseSlots();
  ClearNonFiniteState();
}

void Ulvandor::SendBlock(double** inputs, double** outputs, int frames, int inCount, int outCount) noexcept {
  // The mode is a parameter, so a chunk may name any slot: the table refuses one outside.
  const int slot = settings.pluginMode - kFirstSendMode;
  // A single input is stored as both left and right. Storing comes before any output is written,
  // so the slot gets the untouched input even if buffers overlap.
  SendSlotTable::Shared().Store(slot, inputs[0], inputs[inCount > 1 ? 1 : 0], frames);
  // The track passes whole, also beyond what a slot holds; an output without an input is silent.
  const int through = std::min(inCount, outCount);
  for (int c = 0; c < NumOutputs(); ++c) {
    if (c < through) {
      // In-place buffers already hold the signal, and std::copy must not be given its own source
      // as destination.
      if (outputs[c] != inputs[c]) std::copy(inputs[c], inputs[c] + frames, outputs[c]);
    } else {
      std::fill(outputs[c], outputs[c] + frames, 0.0);
    }
  }
}

// Slot k feeds channel k, and a slot without a block marks its strip inactive. All sixteen are
// taken, whatever the channel count, and stay held while MixBlock reads them.
void Ulvandor::GatherSlots() noexcept {
  SendSlotTable& table = SendSlotTable::Shared();
  for (int k = 0; k < kChannels; ++k) {
    taken[k] = table.Take(k);
    strips[k].active = taken[k].block ? 1 : 0;
  }
}

void Ulvandor::ReleaseSlots() noexcept {
  SendSlotTable& table = SendSlotTable::Shared();
  for (SendSlotTable::Taken& t : taken) table.Release(t);
}

// Works sample by sample in three stages: fade and measure each channel, derive the gains from all
// levels together, then apply the smoothed gains to the delayed signal and sum. Decibel settings
// are converted once per block, so a change to them is heard from the next block on.
void Ulvandor::MixBlock(double** inputs, double** outputs, int frames, int inCount, int outCount) noexcept {
  const Settings& s = settings;
  const bool prefilter = s.preFilter == 1;
  const double exponent = std::pow(10.0, s.strength);
  const bool plainLevels = exponent == 1.0;
  const double gate = DbToLinear(s.noiseGateDb);
  const double mainVolume = DbToLinear(s.mainVolumeDb);
  // Below kModeratorMuteDb the factor is exactly 0, which silences the shared channels instead of
  // lowering them.
  const double moderatorAttenuation = s.moderatorAttDb < kModeratorMuteDb ? 0.0 : DbToLinear(s.moderatorAttDb);
  // The setting holds the count minus one, so 7 means eight channels; the upper bound protects the
  // arrays of kChannels below.
  const int n = std::min(s.channelCount + 1, kChannels);
  // The moderator counts from 1 in the settings. A number outside the channels in use gives -1, no
  // moderator.
  const int moderator = s.moderatorChannel >= 1 && s.moderatorChannel <= n ? s.moderatorChannel - 1 : -1;
  const bool external = s.pluginMode == kExtMixer;
  const bool monoInput = inCount == 1;
  bool anySolo = false;
  for (int k = 0; k < n; ++k) {
    strips[k].preGain = DbToLinear(strips[k].preGainDb);
    strips[k].weight = DbToLinear(strips[k].weightDb);
    // Only channels in use count, so a solo left on beyond them does not silence the rest.
    anySolo = anySolo || strips[k].solo != 0;
  }

  for (int t = 0; t < frames; ++t) {
    double left[kChannels], right[kChannels], level[kChannels] = {}, gain[kChannels] = {};
    for (int k = 0; k < n; ++k) {
      ChannelStrip& strip = strips[k];
      double l, r;
      if (external) {
        l = taken[k].Left(t);
        r = taken[k].Right(t);
      } else if (monoInput) {
        l = r = k == 0 ? inputs[0][t] : 0.0;
      } else {
        // Inputs are taken in pairs: with three of them, channel 1 gets input 2 on its left and
        // silence on its right.
        l = 2 * k < inCount ? inputs[2 * k][t] : 0.0;
        r = 2 * k + 1 < inCount ? inputs[2 * k + 1][t] : 0.0;
      }
      l = Finite(l);
      r = Finite(r);
      if (strip.mono) l = r = (l + r) * 0.5;
      // While any solo is on, mute is ignored: a channel both muted and soloed is heard.
      const double open = anySolo ? strip.solo != 0 : strip.mute == 0;
      const double fade = muteSmoothers[k].Process(open) * strip.preGain;
      l *= fade;
      r *= fade;
      // The weight changes only the measured level and thus the channel's share, not the sound
      // passed on.
      inputDetectors[k].Process(strip.weight * l, strip.weight * r, prefilter);
      left[k] = l;
      right[k] = r;
      level[k] = inputDetectors[k].level.envelope;
    }

    // The moderator, above the gate, takes no part in the sharing: it is opened below.
    const bool moderating = moderator >= 0 && level[moderator] > gate;
    if (moderating) level[moderator] = 0;
    double sum = 0, weighted = 0;
    int open = 0;
    for (int k = 0; k < n; ++k) {
      // A bypassed channel counts neither in the sum nor among the open ones; it gets its full
      // gain further down.
      if (level[k] < gate || strips[k].bypass) level[k] = 0;
      sum += level[k];
      open += level[k] > 0 ? 1 : 0;
    }
    if (sum > 0) {
      switch (s.mixMode) {
        case kMixOff:
          for (int k = 0; k < n; ++k) gain[k] = level[k] > gate ? 1.0 : 0.0;
          break;
        case kMixAuto:
        case kMixAutoBalanced: {
          double shares[kChannels];
          for (int k = 0; k < n; ++k) {
            shares[k] = plainLevels ? level[k] : std::pow(level[k], exponent);
            weighted += shares[k];
          }
          // A high exponent can turn tiny levels into 0. Written this way, the test also catches
          // NaN, and the gains stay 0.
          if (!(weighted > 0)) break;
          // Levels 0.3 and 0.1 at strength 0 add up to 0.4. Auto scales by 2 / 0.4 = 5, giving
          // 1.5, capped at 1, and 0.5; balanced scales by 2.5, giving 0.75 and 0.25.
          const double scale = (s.mixMode == kMixAuto ? open : 1) / weighted;
          for (int k = 0; k < n; ++k) gain[k] = std::min(shares[k] * scale, 1.0);
          break;
        }
        case kMixPriority: {
          double levelsDb[kChannels];
          // Covers all kChannels entries because the selection gets the whole array; silent and
          // unused channels skip the logarithm of 0.
          for (int k = 0; k < kChannels; ++k) levelsDb[k] = k < n && level[k] > 0 ? LinearToDb(level[k]) : kSilenceDb;
          const int winner = SelectPriorityChannel(levelsDb, kChannels, s.noiseGateDb);
          if (winner >= 0 && winner < n) gain[winner] = 1;
          break;
        }
        default:
          break;
      }
    }
    if (moderating) {
      // Attenuate first, then open the moderator, or its own gain would be lowered too.
      for (int k = 0; k < n; ++k) gain[k] *= moderatorAttenuation;
      gain[moderator] = 1;
    }

    double sumLeft = 0, sumRight = 0;
    for (int k = 0; k < n; ++k) {
      const ChannelStrip& strip = strips[k];
      // Bypass goes through the smoother as well, so switching it glides. It also overrides the
      // moderator's attenuation.
      const double g = gainSmoothers[k].Process(strip.bypass ? 1.0 : gain[k]);
      double l = left[k], r = right[k];
      // The levels were measured before this delay, so a gain can start to open before the sound
      // it belongs to arrives.
      if (delays[k][0].Length() > 0) {
        l = delays[k][0].Process(l);
        r = delays[k][1].Process(r);
      }
      outputDetectors[k].Process(g * l, g * r, prefilter);
      ApplyPanLaw(strip.pan, l, r);
      sumLeft += g * l;
      sumRight += g * r;
    }
    sumLeft *= mainVolume;
    sumRight *= mainVolume;
    // Passing one side twice makes each detector measure that side alone.
    mainDetectors[0].Process(sumLeft, sumLeft, false);
    mainDetectors[1].Process(sumRight, sumRight, false);
    const bool oneOutput = outCount == 1;
    // A single output gets the sum of both sides. Writing after all inputs of this sample were
    // read lets input and output share buffers.
    for (int c = 0; c < NumOutputs(); ++c)
      outputs[c][t] = c == 0 ? (oneOutput ? sumLeft + sumRight : sumLeft) : c == 1 && !oneOutput ? sumRight : 0.0;

    // The counters live on between blocks, so the tick spacing does not depend on the block size.
    if (++meterCounter >= meterLimit) {
      meterCounter = 0;
      UpdateEditorMeters();
    }
    if (++automationCounter >= automationLimit) {
      automationCounter = 0;
      if (s.writeAutomation) WriteStrengthAutomation();
    }
  }
}

void Ulvandor::ClearNonFiniteState() noexcept {
  for (int k = 0; k < kChannels; ++k) {
    inputDetectors[k].ClearNonFiniteState();
    outputDetectors[k].ClearNonFiniteState();
    // The sum is non-finite as soon as either value is, so one test covers both.
    for (CPeakHoldDetector* d : {&gainSmoothers[k], &muteSmoothers[k]})
      if (!std::isfinite(d->envelope + d->maximum)) d->Clear();
  }
  for (ChannelDetector& d : mainDetectors) d.ClearNonFiniteState();
}
