// The editor's commands and the editor beside running audio: the make-up taken from the output
// peak, the meter resets, and an editor painting and clicking while blocks run and "OS Mode"
// stages arrive from the background tick.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "products/Corvith/tests/CorvithEditorFixture.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithEditor : public CorvithEditorTest {
 public:
  // An output peak of exactly 2.0 (+6.0 dB): the dry signal alone, with "MakeUpGain" at 3 dB.
  void PeakAtPlusSixDecibels() {
    SetPlain(*plugin, kMakeupgain_db, 3);
    SetPlain(*plugin, kdry_wet, 0);  // which resets the meters
    Play(std::vector<double>(2400, 2.0));
    plugin->ClearCalls();
  }
};

// "MakeUpGain" - the output peak (rounded to 0.1 dB), 0.1 dB more with Shift: entered as the
// user's edit, which the host hears, and heard in the next block.
TEST_F(CorvithEditor, TheMakeUpButtonTakesTheOutputPeakUp) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift);
    PeakAtPlusSixDecibels();
    ClickOn(makeUpButton, platform::MouseButton::Left, shift);
    const double expected = shift ? -3.1 : -3.0;
    EXPECT_NEAR(Value(kMakeupgain_db), expected, 1e-9);
    EXPECT_NEAR(plugin->settings.makeUpDb, expected, 1e-9);
    EXPECT_EQ(EditCallKinds(plugin->Calls(), kMakeupgain_db),
              (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
    SetPlain(*plugin, kdry_wet, 100);
    const Channels out = RunBlocks(*plugin, {std::vector<double>(512, 0.25), std::vector<double>(512, 0.25)}, 2, 512);
    EXPECT_NEAR(20 * std::log10(out[0][511] / 0.25), expected, 1e-6);
  }
}

// With the automatic make-up on, or without the user's button held (the code from elsewhere),
// the button changes nothing.
TEST_F(CorvithEditor, TheMakeUpButtonActsOnlyOnTheUsersClickWithoutAutomaticMakeUp) {
  PeakAtPlusSixDecibels();
  plugin->ApplyParameterChange(kCommandMakeUpFromPeak);
  EXPECT_EQ(Value(kMakeupgain_db), 3);
  SetPlain(*plugin, kAutoMakeupgain, 1);
  ClickOn(makeUpButton);
  EXPECT_EQ(Value(kMakeupgain_db), 3);
  EXPECT_TRUE(EditCallKinds(plugin->Calls(), kMakeupgain_db).empty());
}

// A click on any of the four meters resets every meter and histogram, but only the user's own.
TEST_F(CorvithEditor, AMeterClickRestsTheMetersAndOnlyTheUsers) {
  const int readout = plugin->meterControls.readout[kMainInputMeter];
  for (int m = 0; m < kCorvithMeters; ++m) {
    SCOPED_TRACE(m);
    Play(std::vector<double>(4800, 0.5));
    EXPECT_STREQ(Text(readout), "-6.0");
    EXPECT_GT(plugin->shownHistograms.input.largest, 0);
    plugin->ApplyParameterChange(kCommandResetInputMeter + m);
    Ticks(2);
    EXPECT_STREQ(Text(readout), "-6.0");
    ClickOn(plugin->meterControls.bar[m]);
    Ticks(2);
    EXPECT_STREQ(Text(readout), "-inf");
    EXPECT_STREQ(Text(plugin->meterControls.readout[kGainReductionMeter]), "0.0");
    EXPECT_EQ(plugin->shownHistograms.input.largest, 0);
    EXPECT_EQ(plugin->shownHistograms.output.largest, 0);
  }
}

// The editor ticks, paints and clicks the meters while an audio thread runs blocks and a host
// thread moves the settings, "OS Mode" among them: every stage an "OS Mode" change asks for is
// built on the background tick and taken up by the audio thread without the lock. Run under
// ThreadSanitizer too: nothing the editor reads is read from what the audio thread writes.
TEST_F(CorvithEditor, PaintsAndClicksWhileBlocksRunAndStagesArrive) {
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    std::vector<double> in = Noise(256, 9, 0.8), outLeft(256), outRight(256);
    double* ins[2] = {in.data(), in.data()};
    double* outs[2] = {outLeft.data(), outRight.data()};
    while (!stop.load()) {
      plugin->ProcessDoubleBlock(ins, 2, outs, 2, 256);
      blocks.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::thread host([&] {
    for (int step = 0; !stop.load(); ++step) {
      plugin->SetParameterFromHost(kos_mode, (step % 3) / 3.0);
      plugin->SetParameterFromHost(kThreshold_db, (step % 7) / 7.0);
      plugin->SetParameterFromHost(klisten_mode, (step % 6) / 5.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  });
  double sum = 0;
  for (int tick = 0; tick < 120 || blocks.load() < 400; ++tick) {
    Ticks(1);
    sum += plugin->shownReadings.bar[kMainInputMeter] + plugin->shownHistograms.output.largest;
    if (tick % 10 == 0) ClickOn(meterButton);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  stop.store(true);
  host.join();
  audio.join();
  EXPECT_TRUE(std::isfinite(sum));
  EXPECT_GT(sum, 0);
}

}  // namespace
