// Halvora's standalone program in this process, its editor headless, on a JACK server of its own
// (dummy back end): two seconds of the first EBU Tech 3341 signal, a 1 kHz stereo sine at
// -23 dBFS, give an integrated loudness of -23.0 LUFS (within 0.1 LU) on the editor's read-out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "app/standalone/StandaloneApp.h"
#include "app/standalone/tests/AppEnvironment.h"
#include "app/standalone/tests/JackProgramRun.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Halvora/Halvora.h"

namespace {

using namespace halvora;

float Tech3341Case1(int, uint64_t n) {
  return float(std::pow(10.0, -23.0 / 20.0) * std::sin(2.0 * std::numbers::pi * 1000.0 * double(n) / 48000.0));
}

TEST(HalvoraProgram, TechSignalGivesItsIntegratedLoudnessOnTheReadout) {
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Ready()) << "jackd did not start";
  AppEnvironment env;
  WriteJackSettings(env.Path() + "data/Halvora/", 48000, 256, 64);
  StandaloneApp app(StandaloneBuildConstants());
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running) << app.Error();
  ASSERT_TRUE(app.Audio().StreamOpen());
  EXPECT_EQ(app.Audio().SampleRate(), 48000u);
  auto* halvora = dynamic_cast<Halvora*>(app.Plugin());
  ASSERT_NE(halvora, nullptr);
  ASSERT_NE(halvora->editor, nullptr);
  EXPECT_TRUE(halvora->editor->IsWindowOpen());
  // The program shows neither host synchronisation nor automation writing.
  for (int index = 0; index < halvora->editor->ControlCount(); ++index) {
    const IControl* control = halvora->editor->GetControl(index);
    if (control->paramIndex == kSync || control->paramIndex == kWriteAutomationData) {
      EXPECT_TRUE(control->hidden);
    }
  }

  // The program keeps no time code: "TimeCode" chosen in the editor comes back as "Elapsed".
  SetPlain(halvora, kTimerMode, 1);
  EXPECT_EQ(halvora->ParameterAt(kTimerMode)->value, 0.0);
  EXPECT_EQ(halvora->timerMode, 0);
  for (int index = 0; index < halvora->editor->ControlCount(); ++index) {
    const IControl* control = halvora->editor->GetControl(index);
    if (control->paramIndex == kTimerMode) {
      EXPECT_EQ(control->value, 0.0) << "the menu shows \"Elapsed\"";
    }
  }

  SetPlain(halvora, kWFilterMode, 1);  // K weighting
  SetPlain(halvora, kGateMode, 2);
  SetPlain(halvora, kMLIntWindow, 400);
  JackProbe probe(48000 * 4, &Tech3341Case1);
  ASSERT_TRUE(probe.Active());
  ASSERT_TRUE(probe.ConnectTo("RtApiJack", "inport", "outport"));
  // Measured in the server's time, however long a loaded machine takes for it: 0.3 s to get past
  // the stream's muted start and fade, then two seconds from the reset.
  // The program's message loop turns meanwhile, its clock following the real one.
  ProgramLoop loop(app);
  auto played = [&](size_t frames) { return loop.RunUntilRecorded(probe, frames); };
  ASSERT_TRUE(played(48000 * 3 / 10));
  halvora->ApplyParameterChange(kResetMeasurement);
  const size_t reset = probe.Recorded();
  ASSERT_TRUE(played(reset + 2 * 48000));
  app.Audio().StopAndClose();
  halvora->PublishReadouts();
  app.Poll(20);

  auto* readout = dynamic_cast<ITextControl_SVG1*>(halvora->editor->GetControl(halvora->Controls().ilValueControlIndex));
  ASSERT_NE(readout, nullptr);
  const std::string text = readout->text.Get();
  char* end = nullptr;
  const double il = std::strtod(text.c_str(), &end);
  ASSERT_NE(end, text.c_str()) << text;
  EXPECT_NEAR(il, -23.0, 0.1) << text;
  EXPECT_GE(halvora->LiveHistory().Count(), 15) << "about two seconds measured";
  app.Shutdown();
}

}  // namespace
