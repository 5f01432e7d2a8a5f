// The loudness of the output, measured through the limiter: EBU Tech 3341's stereo signals, the
// transport's gating with "Loudness Sync", and what restarts which measurement.
#include <cmath>
#include <vector>

#include "dsp/loudness/tests/StandardSignals.h"
#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;
using namespace product_signals;

class KestrowLoudness : public KestrowTest {};

constexpr double kRate = 48000;

Channels Play(const std::vector<Segment>& segments) {
  Channels c(2);
  SinePlayer player(kRate, 2);
  player.Play(segments, [&](const double* frame) {
    c[0].push_back(frame[0]);
    c[1].push_back(frame[1]);
  });
  return c;
}

// Threshold and ceiling 0 dB: Tech 3341's stereo sines read their momentary, short-term and
// integrated loudness within its tolerance (0.1 LU), the gated cases their integrated loudness;
// the read-outs hand the integrated loudness and the range to the editor.
TEST_F(KestrowLoudness, Tech3341StereoCasesReadTheirValues) {
  struct Case {
    const char* name;
    std::vector<Segment> signal;
    double expected;
    bool steady;  // one level throughout: momentary and short-term read it too
  };
  std::vector<Case> cases = {{"case1", Stereo({{20.0, -23.0}}), -23.0, true},
                             {"case2", Stereo({{20.0, -33.0}}), -33.0, true}};
  if (!kSanitized)
    for (const GatedCase& g : kGatedCases)
      if (g.layout.size() == 2) cases.push_back({g.name, g.signal, -23.0, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KestrowPtr plugin = MakeAt(kRate, 512);
    Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
    RunBlocks(*plugin, Play(c.signal), 2, 512);
    const EbuLoudnessMeter& meter = plugin->EbuMeter();
    EXPECT_NEAR(meter.Integrated().GetLoudness(), c.expected, 0.1);
    if (c.steady) {
      EXPECT_NEAR(meter.Momentary().GetLoudness(), c.expected, 0.1);
      EXPECT_NEAR(meter.ShortTerm().GetLoudness(), c.expected, 0.1);
    }
    ASSERT_TRUE(plugin->meterHandover.Fetch());
    const KestrowMeterReadings& r = plugin->meterHandover.Current();
    EXPECT_NEAR(r.loudness[0], c.expected, 0.1);
    EXPECT_GE(r.loudness[1], 0.0);  // a range, held
  }
}

// Each mode hands its pair of read-outs to the editor; before anything was measured the ones
// that need blocks show none.
TEST_F(KestrowLoudness, EachModeHandsOverItsReadOuts) {
  const Channels tone = Play(Stereo({{4.0, -23.0}}));
  const struct {
    int mode;
    double current, second;
  } cases[] = {{kLoudnessRms, -23.0, -23.0},  // the two channels' powers added: a sine's peak level
               {kLoudnessEbuMomentary, -23.0, -23.0}, {kLoudnessEbuShortTerm, -23.0, -23.0},
               {kLoudnessOff, -144.0, -144.0}};
  for (const auto& c : cases) {
    KestrowPtr plugin = MakeAt(kRate, 512);
    Set(*plugin, kLoudnessMode, c.mode);
    RunBlocks(*plugin, tone, 2, 512);
    ASSERT_TRUE(plugin->meterHandover.Fetch());
    const KestrowMeterReadings& r = plugin->meterHandover.Current();
    EXPECT_NEAR(r.loudness[0], c.current, 0.15) << c.mode;
    EXPECT_NEAR(r.loudness[1], c.second, 0.15) << c.mode;
  }
  KestrowPtr plugin = MakeAt(kRate, 512);
  Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
  RunBlocks(*plugin, {std::vector<double>(4800), std::vector<double>(4800)}, 2, 512);
  ASSERT_TRUE(plugin->meterHandover.Fetch());
  EXPECT_EQ(plugin->meterHandover.Current().loudness[0], -144.0);
  EXPECT_EQ(plugin->meterHandover.Current().loudness[1], -144.0);
}

// With "Loudness Sync" and a host that has a transport, the EBU and dialogue measurements pause
// while it stands and start from nothing when it plays again; the RMS meter measures throughout.
// A host without a transport integrates throughout.
TEST_F(KestrowLoudness, LoudnessSyncPausesAndRestartsWithTheTransport) {
  const Channels quiet = Play(Stereo({{3.0, -33.0}})), loud = Play(Stereo({{3.0, -13.0}}));
  for (bool transport : {true, false}) {
    SCOPED_TRACE(transport);
    KestrowPtr plugin = MakeAt(kRate, 512);
    plugin->hostHasTransport = transport;
    plugin->hostTransport.tempo = 120;
    plugin->hostTransport.playing = true;
    Set(*plugin, kLoudnessSync, 1);
    Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
    RunBlocks(*plugin, quiet, 2, 512);
    // The fade-in and the first blocks, partial, read a little under the tone.
    const double integrated = plugin->EbuMeter().Integrated().GetLoudness();
    const double shortTerm = plugin->EbuMeter().ShortTerm().GetLoudness();
    EXPECT_NEAR(integrated, -33, 0.4);
    plugin->hostTransport.playing = false;
    RunBlocks(*plugin, loud, 2, 512);
    if (transport) {
      EXPECT_EQ(plugin->EbuMeter().Integrated().GetLoudness(), integrated);
      EXPECT_EQ(plugin->EbuMeter().ShortTerm().GetLoudness(), shortTerm);
    } else {
      EXPECT_GT(plugin->EbuMeter().Integrated().GetLoudness(), -20);
    }
    plugin->hostTransport.playing = true;
    RunBlocks(*plugin, quiet, 2, 512);
    // Playing again it hears only what came since, the loud tone's last latency of output among
    // it; without a transport the loud tone gates the quiet ones out.
    if (transport) {
      EXPECT_LT(plugin->EbuMeter().Integrated().GetLoudness(), -30);
    } else {
      EXPECT_NEAR(plugin->EbuMeter().Integrated().GetLoudness(), -13, 1.0);
    }
  }
  // The dialogue meter's window pauses alike; the RMS meter goes on while the transport stands.
  KestrowPtr plugin = MakeAt(kRate, 512);
  plugin->hostHasTransport = true;
  plugin->hostTransport.tempo = 120;
  plugin->hostTransport.playing = false;
  Set(*plugin, kLoudnessSync, 1);
  Set(*plugin, kLoudnessMode, kLoudnessDialog);
  RunBlocks(*plugin, loud, 2, 512);
  EXPECT_LE(plugin->DialogMeter().ShortWindow().GetMaxLoudness(), -144.0);
  Set(*plugin, kLoudnessMode, kLoudnessRms);
  RunBlocks(*plugin, loud, 2, 512);
  EXPECT_NEAR(plugin->RmsMeter().GetLevel(), -13.0, 0.15);
}

// A change of "Loudness Mode" restarts the RMS and EBU measurements, not the dialogue one.
TEST_F(KestrowLoudness, AModeChangeRestartsRmsAndEbuOnly) {
  const Channels tone = Play(Stereo({{3.5, -23.0}}));
  KestrowPtr plugin = MakeAt(kRate, 512);
  Set(*plugin, kLoudnessMode, kLoudnessDialog);
  RunBlocks(*plugin, tone, 2, 512);
  Set(*plugin, kLoudnessMode, kLoudnessEbuIntegrated);
  RunBlocks(*plugin, tone, 2, 512);
  Set(*plugin, kLoudnessMode, kLoudnessRms);
  RunBlocks(*plugin, tone, 2, 512);
  const double dialogue = plugin->DialogMeter().ShortWindow().GetMaxLoudness();
  EXPECT_NEAR(dialogue, -23.0, 0.2);
  Set(*plugin, kLoudnessMode, kLoudnessEbuShortTerm);
  EXPECT_FALSE(plugin->EbuMeter().HasIntegratedLoudness());
  EXPECT_LE(plugin->RmsMeter().GetMaxLevel(), -144.0);
  EXPECT_EQ(plugin->DialogMeter().ShortWindow().GetMaxLoudness(), dialogue);
  // "Reset Loudness" set by a host (automation, a preset) restarts nothing.
  Set(*plugin, kLoudnessMode, kLoudnessDialog);
  Set(*plugin, kResetLoudness, 1);
  EXPECT_EQ(plugin->DialogMeter().ShortWindow().GetMaxLoudness(), dialogue);
}

}  // namespace
