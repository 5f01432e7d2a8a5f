// The dialogue meter on a synthetic talker at a rate its detector takes and at one it does not,
// and its settable short window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/loudness/tests/SyntheticSpeech.h"
#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"

namespace {
// Twelve seconds of the talker, mono, through both meters in blocks of 512.
void Talk(double fs, DialogLoudnessMeter& dialog, EbuLoudnessMeter& ebu) {
  SyntheticSpeech talker(fs);
  std::vector<double> x(512);
  const double* in[6] = {x.data()};
  for (int b = 0; b < static_cast<int>(12 * fs / 512); ++b) {
    for (double& v : x) v = 1.5 * talker.Next();
    dialog.ProcessBlock(in, 512, kLoudnessMono, false, true);
    ebu.ProcessBlock(in, 512, kLoudnessMono, false, true);
  }
}
}  // namespace

// At 48 kHz the speech blocks make the dialogue loudness, its share and its range; at 96 kHz
// (the detector takes only 32, 44.1 and 48 kHz) those stay absent and the rest measures.
TEST(DialogLoudnessMeter, TalkerAtTakenAndOtherRates) {
  for (double fs : {48000.0, 96000.0}) {
    DialogLoudnessMeter dialog;
    EbuLoudnessMeter ebu;
    ASSERT_TRUE(dialog.SetSampleRate(fs, 3000.0));
    ASSERT_TRUE(ebu.SetSampleRate(fs));
    Talk(fs, dialog, ebu);
    EXPECT_TRUE(dialog.ShortWindow().HasValue());
    EXPECT_TRUE(dialog.ProgrammeRange().HasValues());
    EXPECT_NEAR(dialog.ShortWindow().GetLoudness(), ebu.ShortTerm().GetLoudness(), 0.1);
    EXPECT_NEAR(dialog.Momentary().GetMaxLoudness(), ebu.Momentary().GetMaxLoudness(), 0.1);
    if (fs == 48000.0) {
      EXPECT_TRUE(dialog.HasDialogueLoudness());
      EXPECT_GT(dialog.DialogueShare(), 50.0);
      EXPECT_LE(dialog.DialogueShare(), 100.0);
      EXPECT_NEAR(dialog.Dialogue().GetLoudness(1), ebu.Integrated().GetLoudness(), 3.0);
      EXPECT_TRUE(dialog.DialogueRange().HasValues());
    } else {
      EXPECT_FALSE(dialog.HasDialogueLoudness());
      EXPECT_EQ(dialog.DialogueShare(), 0.0);
      EXPECT_FALSE(dialog.DialogueRange().HasValues());
      EXPECT_EQ(dialog.DialogueRange().GetRange(), 0.0);
    }
  }
}

// A 10 ms short window reads the last 10 ms at each 100 ms read-out; a window it cannot take
// changes nothing, not even the measurement so far.
TEST(DialogLoudnessMeter, ShortWindowOfAnyLength) {
  const double fs = 48000.0;
  DialogLoudnessMeter m;
  ASSERT_TRUE(m.SetSampleRate(fs, 10.0));
  EXPECT_EQ(m.ShortWindow().Length(), 480);
  EXPECT_EQ(m.ShortWindow().HopLength(), 4800);
  // 90 ms at -20 dBFS, then 10 ms at -30 dBFS, stereo: the short window reads -30, the momentary more.
  for (int hop = 0; hop < 10; ++hop) {
    for (int i = 0; i < 4800; ++i) {
      const double a = std::pow(10.0, (i < 4320 ? -20.0 : -30.0) / 20.0);
      const double v = a * std::sin(2.0 * std::numbers::pi * 1000.0 * i / fs);
      const double x[6] = {v, v};
      m.ProcessPeaks(x, kLoudnessStereo, false);
      m.ProcessFrame(x, kLoudnessStereo, true);
    }
    ASSERT_TRUE(m.ShortWindow().Hopped());
    EXPECT_NEAR(m.ShortWindow().GetLoudness(), -30.0, 0.15) << hop;
    if (hop >= 4) {
      EXPECT_GT(m.Momentary().GetLoudness(), -21.0) << hop;
    }
  }
  const double before = m.ShortWindow().Mean();
  for (double ms : {0.0, -5.0, std::nan(""), 200000.0}) {
    EXPECT_FALSE(m.SetShortWindow(ms)) << ms;
    EXPECT_EQ(m.ShortWindowMs(), 10.0);
    EXPECT_EQ(m.ShortWindow().Mean(), before);
  }
  EXPECT_TRUE(m.SetShortWindow(99999.0));
  EXPECT_EQ(m.ShortWindow().HopLength(), 4800);
  EXPECT_EQ(m.ShortWindow().Mean(), 0.0);
  // A rate set up again keeps the window when the new one cannot be had.
  ASSERT_TRUE(m.SetSampleRate(44100.0, -1.0));
  EXPECT_EQ(m.ShortWindowMs(), 99999.0);
  EXPECT_EQ(m.ShortWindow().HopLength(), 4410);
}
