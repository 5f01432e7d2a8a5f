// Tesquel measuring known signals as a host plays them: EBU Tech 3341 and 3342 read on the
// "OUT:EBU" parameters, AES17 RMS, the calibration gains and offsets, the transport with
// "Sync", the matches and the dialogue meter at a rate its detector does not take.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/loudness/tests/SyntheticSpeech.h"
#include "products/Tesquel/tests/TesquelRig.h"

using namespace tesquel;

namespace {

// One standard signal and what Tech 3341 (loudness, ±0.1) or Tech 3342 (range, ±1) says of it;
// NaN where the document gives nothing.
struct StandardCase {
  std::string name;
  std::vector<const char*> layout;
  std::vector<Segment> signal;
  double integrated, shortTerm, momentary, range;
  int config;
};

std::vector<StandardCase> StandardCases() {
  const double none = std::nan("");
  std::vector<StandardCase> cases;
  for (int config : {kLoudnessStereo, kLoudnessFiveOne}) {
    const std::string suffix = config == kLoudnessStereo ? "In2_0" : "In5_1";
    cases.push_back({"Tech3341Case1" + suffix, kStereo, Stereo({{20.0, -23.0}}), -23, -23, -23, none, config});
    cases.push_back({"Tech3341Case2" + suffix, kStereo, Stereo({{20.0, -33.0}}), -33, -33, -33, none, config});
    for (const GatedCase& c : kGatedCases) {
      if (c.layout.size() > 2 && config == kLoudnessStereo) continue;
      const std::string number(c.name + 4);
      cases.push_back({"Tech3341Case" + number + suffix, c.layout, c.signal, -23, none, none, none, config});
    }
    int number = 1;
    for (const RangeCase& c : kRangeCases)
      cases.push_back({"Tech3342Case" + std::to_string(number++) + suffix, kStereo, c.signal, none, none, none, c.range,
                       config});
  }
  return cases;
}

class TesquelStandardSignals : public TesquelTest, public ::testing::WithParamInterface<StandardCase> {};

TEST_P(TesquelStandardSignals, ReadOnTheEbuOutputParameters) {
  const StandardCase& c = GetParam();
  TesquelRig rig(6);
  rig.Set(kType, kTypeEbu);
  rig.Set(kEbuChannelConfig, c.config);
  rig.Set(kWriteAutomationData, 1);
  rig.Set(kEnableTruePeak, 0);  // nothing here reads it
  rig.Play(c.signal, c.layout, c.config);
  if (!std::isnan(c.integrated)) {
    EXPECT_NEAR(rig.Out(kOutEbuIl), c.integrated, 0.1);
  }
  if (!std::isnan(c.shortTerm)) {
    EXPECT_NEAR(rig.Out(kOutEbuSl), c.shortTerm, 0.1);
  }
  if (!std::isnan(c.momentary)) {
    EXPECT_NEAR(rig.Out(kOutEbuMl), c.momentary, 0.1);
  }
  if (!std::isnan(c.range)) {
    EXPECT_NEAR(rig.Out(kOutEbuLra), c.range, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ebu, TesquelStandardSignals, ::testing::ValuesIn(StandardCases()),
                         [](const auto& info) { return info.param.name; });

// AES17 reads a sine at its peak: a full-scale sine reads 0.0 dBFS, 3.0 dB above its RMS.
TEST_F(TesquelTest, Aes17ReadsAFullScaleSineAtItsPeak) {
  TesquelRig rig;
  rig.Set(kRmsMeterMode, 1);
  rig.Set(kWriteAutomationData, 1);
  rig.PlaySine(2.0, 0.0);
  EXPECT_NEAR(rig.Out(kOutRmsMl), 0.0, 0.05);
  EXPECT_NEAR(rig.Out(kOutRmsIl), 0.0, 0.05);
  EXPECT_NEAR(rig.Out(kOutRmsPeakMax), 0.0, 0.05);
  EXPECT_NEAR(rig.Out(kOutRmsCrest), 3.0, 0.05);
}

// +6 dB of "EBU Gain" raises the audio by 6 dB and starts a new measurement, in which every
// value reads 6 dB up. The programmes last 20 s, as Tech 3341's: the integrated loudness takes
// the blocks of its first 300 ms, before the window is full, so a short one reads lower.
TEST_F(TesquelTest, EbuGainRaisesTheOutputAndTheMeasurementAndClearsIt) {
  TesquelRig rig;
  rig.Set(kType, kTypeEbu);
  rig.Set(kWriteAutomationData, 1);
  rig.PlaySine(20.0, -23.0);
  const int values[] = {kOutEbuIl, kOutEbuMl, kOutEbuMlMax, kOutEbuSl, kOutEbuSlMax, kOutEbuTpMax};
  for (int index : values) EXPECT_NEAR(rig.Out(index), -23.0, 0.1) << index;

  rig.Set(kEbuGain, 6.0);
  EXPECT_FALSE(rig.fx->EbuMeter().HasIntegratedLoudness()) << "the measurement starts again";
  EXPECT_FALSE(rig.fx->EbuMeter().Momentary().HasValue());
  EXPECT_EQ(rig.fx->EbuMeter().GetMaxTruePeak(), -144.0);
  rig.PlaySine(20.0, -23.0);
  for (int index : values) EXPECT_NEAR(rig.Out(index), -17.0, 0.1) << index;
  const double g = std::pow(10.0, 6.0 / 20.0);
  for (int k = 0; k < 2; ++k)
    for (int t = 0; t < 256; ++t) ASSERT_NEAR(rig.out[k][t], rig.in[k][t] * g, 1e-12) << k << " " << t;
}

// With the offset on, the loudness values read relative to the reference, in "LU": a programme
// at the reference reads 0.0. The outputs carry the same.
TEST_F(TesquelTest, EbuOffsetReadsRelativeToTheReference) {
  TesquelRig rig;
  rig.Set(kType, kTypeEbu);
  rig.Set(kEbuOffset, 1);
  rig.Set(kEbuRefLevel, -23.0);
  rig.Set(kWriteAutomationData, 1);
  rig.PlaySine(20.0, -23.0);
  EXPECT_NEAR(rig.Out(kOutEbuIl), 0.0, 1e-9);
  EXPECT_NEAR(rig.Out(kOutEbuSl), 0.0, 0.1);
  EXPECT_NEAR(rig.Out(kOutEbuTpMax), -23.0, 0.1) << "peaks stay absolute";

  rig.fx->GuiOpened();
  rig.fx->GuiRefreshTick(nullptr);
  const DisplayReadings& shown = rig.fx->ShownReadings();
  char text[kReadoutTextSize];
  FormatReadout(text, shown.value[kEbuIlCell], shown.reference, shown.offset, -70, shown.present[kEbuIlCell], 1);
  EXPECT_STREQ(text, "0.0");
  EXPECT_STREQ(UnitTextOf(kEbuIlCell, shown), "LU");
}

// With "Sync" on and the host stopped the peaks move but the loudness stands; starting the
// transport starts a new measurement, without what the stopped part left.
TEST_F(TesquelTest, SyncMeasuresWhileTheHostPlays) {
  TesquelRig rig;
  rig.Set(kType, kTypeEbu);
  rig.Set(kSync, 1);
  rig.fx->hostHasTransport = true;
  rig.fx->hostTransport = {120.0, 0, 0, 0, 0, 0, 4, 4, false, false};
  rig.PlaySine(1.0, -10.0);
  const EbuLoudnessMeter& m = rig.fx->EbuMeter();
  EXPECT_NEAR(PeakLevel(m.Peaks().Tracker(0).extreme), -10.0, 0.1) << "peaks move";
  EXPECT_GT(PeakLevel(m.Peaks().Tracker(0).held), -20.0);
  EXPECT_FALSE(m.Momentary().HasValue()) << "loudness stands";
  EXPECT_FALSE(m.HasIntegratedLoudness());

  rig.fx->hostTransport.playing = true;
  rig.PlaySine(1.0, -20.0);
  EXPECT_NEAR(m.Momentary().GetLoudness(), -20.0, 0.1);
  EXPECT_NEAR(m.GetMaxTruePeak(), -20.0, 0.1) << "the stopped part's peak is gone";
  EXPECT_NEAR(PeakLevel(m.Peaks().Tracker(0).extreme), -20.0, 0.1);

  // Stopping and starting again clears it once more.
  rig.fx->hostTransport.playing = false;
  rig.PlaySine(0.5, -30.0);
  rig.fx->hostTransport.playing = true;
  rig.PlaySine(0.1, -30.0);
  EXPECT_LT(m.Integrated().GetLoudness(), -29.0) << "nothing of the part at -20";
}

// One host restarts a synchronised measurement when it activates the plug-in; others do not,
// nor does it without "Sync".
TEST_F(TesquelTest, ActivationRestartsASynchronisedMeasurementInOneHost) {
  const struct {
    const char* host;
    int sync;
    bool restarts;
  } kCases[] = {{"WaveLab", 1, true}, {"WaveLab", 0, false}, {"Cubase", 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.host << " sync " << c.sync);
    TesquelRig rig;
    rig.fx->SetHost(c.host, 0);
    rig.Set(kType, kTypeEbu);
    rig.Set(kSync, c.sync);
    rig.PlaySine(1.0, -20.0);
    ASSERT_TRUE(rig.fx->EbuMeter().HasIntegratedLoudness());
    rig.fx->SetActive(false);
    rig.fx->SetActive(true);
    EXPECT_EQ(rig.fx->EbuMeter().HasIntegratedLoudness(), !c.restarts);
  }
}

// A match brings the reading to the reference through the type's gain: -26 measured against
// -23 with no gain makes +3.
TEST_F(TesquelTest, MatchSetsTheGainThatBringsTheReadingToTheReference) {
  const struct {
    int type, code, gainIndex;
    double signalDb, expectedGain;
  } kCases[] = {
      {kTypeEbu, kMatchEbuIl, kEbuGain, -26.0, 3.0},
      {kTypeEbu, kMatchEbuTpMax, kEbuGain, -26.0, 3.0},
      {kTypeRms, kMatchRmsPeakMax, kRmsGain, -26.0, 8.0},   // reference -18
      {kTypeDial, kMatchDialSlMax, kDialGain, -26.0, 2.0},  // reference -24
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    TesquelRig rig;
    rig.Set(kType, c.type);
    rig.PlaySine(20.0, c.signalDb);
    rig.fx->ClearCalls();
    rig.fx->editor->mouseDown = true;
    rig.fx->ApplyParameterChange(c.code);
    EXPECT_NEAR(rig.Value(c.gainIndex), c.expectedGain, 0.05);
    ASSERT_EQ(rig.fx->SentValues(c.gainIndex).size(), 1u) << "the host hears the new gain once";
    EXPECT_DOUBLE_EQ(rig.fx->SentValues(c.gainIndex)[0], rig.fx->ParameterAt(c.gainIndex)->GetNormalized());
  }
}

// No match acts on nothing measured (no +60 dB from silence), on a true peak that is not
// measured, or without the user's click.
TEST_F(TesquelTest, NoMatchWithoutAMeasuredValue) {
  const struct {
    const char* what;
    double signalDb;
    int truePeak;
    bool mouseDown;
    std::vector<int> codes;
  } kCases[] = {
      {"silence", -INFINITY, 1, true, {46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
      {"true peak off", -20.0, 0, true, {kMatchRmsTpMax, kMatchEbuTpMax, kMatchDialTpMax}},
      {"no click", -20.0, 1, false, {46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (int type : {kTypeRms, kTypeEbu, kTypeDial}) {
      TesquelRig rig;
      rig.Set(kType, type);
      rig.Set(kEnableTruePeak, c.truePeak);
      rig.PlaySine(4.0, c.signalDb);
      rig.fx->editor->mouseDown = c.mouseDown;
      for (int code : c.codes) rig.fx->ApplyParameterChange(code);
      for (int gain : {kRmsGain, kEbuGain, kDialGain}) EXPECT_EQ(rig.Value(gain), 0.0) << type << " " << gain;
    }
  }
}

// A host that sets the instance up again with another block size keeps the measurement going; a
// new rate starts it again, and the new measurement reads the programme as before.
TEST_F(TesquelTest, ANewBlockSizeKeepsTheMeasurementANewRateStartsIt) {
  TesquelRig rig;
  rig.Set(kType, kTypeEbu);
  rig.PlaySine(20.0, -23.0);
  ASSERT_NEAR(rig.fx->EbuMeter().Integrated().GetLoudness(), -23.0, 0.1);
  rig.fx->RecordingWrapper::Setup(48000.0, 64);
  EXPECT_TRUE(rig.fx->EbuMeter().HasIntegratedLoudness());
  EXPECT_NEAR(rig.fx->EbuMeter().Integrated().GetLoudness(), -23.0, 0.1);
  EXPECT_NEAR(rig.fx->EbuMeter().GetMaxTruePeak(), -23.0, 0.1);

  rig.fx->RecordingWrapper::Setup(96000.0, 512);
  EXPECT_FALSE(rig.fx->EbuMeter().HasIntegratedLoudness());
  EXPECT_EQ(rig.fx->EbuMeter().GetMaxTruePeak(), -144.0);
  rig.rate = 96000.0;
  rig.PlaySine(20.0, -23.0);
  EXPECT_NEAR(rig.fx->EbuMeter().Integrated().GetLoudness(), -23.0, 0.1);
}

// The dialogue detector takes 32, 44.1 and 48 kHz: at 96 kHz the dialogue loudness, its share and
// its range stay absent while the short window, the range of all blocks and the true peak read.
// Where it works, the share reaches the host as a percentage.
TEST_F(TesquelTest, DialogueValuesAtATakenAndAnUntakenRate) {
  for (double rate : {48000.0, 96000.0}) {
    SCOPED_TRACE(rate);
    TesquelRig rig(1, rate);
    rig.Set(kType, kTypeDial);
    rig.Set(kDialChannelConfig, kLoudnessMono);
    rig.Set(kWriteAutomationData, 1);
    SyntheticSpeech talker(rate);
    rig.Run(12.0, [&](int, long) { return 1.5 * talker.Next(); });
    rig.fx->GuiOpened();
    rig.fx->GuiRefreshTick(nullptr);
    const DisplayReadings& r = rig.fx->ShownReadings();
    const bool taken = rate == 48000.0;
    for (int cell : {kDialIlCell, kDialPercentCell, kDialLraCell}) EXPECT_EQ(r.present[cell], taken) << cell;
    for (int cell : {kDialSlCell, kDialSlMaxCell, kDialTpMaxCell, kDialNlraCell}) EXPECT_TRUE(r.present[cell]) << cell;
    EXPECT_GT(r.value[kDialSlCell], -70.0);
    EXPECT_GT(r.value[kDialTpMaxCell], -60.0);
    const double share = rig.Out(kOutDialPercentage);
    if (taken) {
      EXPECT_GT(share, 50.0);
      EXPECT_LE(share, 100.0);
      EXPECT_GT(rig.Out(kOutDialIl), -70.0);
    } else {
      EXPECT_EQ(share, 0.0);
      EXPECT_EQ(rig.Out(kOutDialIl), -70.0) << "the floor of the range: nothing measured";
    }
  }
}

}  // namespace
