// Ulvandor's standalone program in this process, its editor headless, on a JACK server of its
// own (dummy back end). The program is one instance: "Int. Mixer" mixes the device's two inputs
// as channel 1, "Ext. Mixer" has no sender to hear, a send mode passes its input through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "app/standalone/StandaloneApp.h"
#include "app/standalone/tests/AppEnvironment.h"
#include "app/standalone/tests/JackProgramRun.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/os/testing/RunLength.h"
#include "products/Ulvandor/Ulvandor.h"

namespace {

using namespace ulvandor;

constexpr double kAmplitude = 0.25;  // -12 dBFS, far above the gate

float Tone(int channel, uint64_t n) {
  return float(kAmplitude * std::sin(2.0 * std::numbers::pi * (channel == 0 ? 1000.0 : 750.0) * double(n) / 48000.0));
}

TEST(UlvandorProgram, MixesItsInputsAsChannelOneAndHasNoSendersToHear) {
  JackServer server(48000, 1024);
  ASSERT_TRUE(server.Ready()) << "jackd did not start";
  AppEnvironment env;
  const std::string folder = env.Path() + "data/Ulvandor/";
  WriteJackSettings(folder, 48000, 1024, 1024);
  StandaloneApp app(StandaloneBuildConstants());
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running) << app.Error();
  ASSERT_TRUE(app.Audio().StreamOpen());
  auto* ulvandor = dynamic_cast<Ulvandor*>(app.Plugin());
  ASSERT_NE(ulvandor, nullptr);
  ASSERT_NE(ulvandor->editor, nullptr);
  EXPECT_TRUE(ulvandor->editor->IsWindowOpen());
  EXPECT_EQ(ulvandor->NumInputs(), 2);
  EXPECT_EQ(ulvandor->NumOutputs(), 2);
  for (int c = 0; c < 2; ++c) EXPECT_TRUE(ulvandor->InputConnected(c) && ulvandor->OutputConnected(c)) << c;
  EXPECT_EQ(ulvandor->blockSize, 1024);
  // Its default preset lives in the program's own folder beside the plug-ins' ones.
  EXPECT_EQ(std::string(ulvandor->FormatFolder()), folder + IFxPathes::FormatFolderName(ulvandor->FormatId()) + "/");
  EXPECT_STREQ(IFxPathes::FormatFolderName(ulvandor->FormatId()), "APP");

  SetPlain(ulvandor, kAttack, 0.01);
  SetPlain(ulvandor, kRelease, 0.01);
  JackProbe probe(48000 * 6, &Tone);
  ASSERT_TRUE(probe.Active());
  ASSERT_TRUE(probe.ConnectTo("RtApiJack", "inport", "outport"));
  // In the server's time, however long a loaded machine takes; the message loop turns meanwhile.
  ProgramLoop loop(app);
  // The loudest sample of each side over the last tenth of a second recorded.
  auto recentPeaks = [&] {
    const size_t end = probe.Recorded(), from = end - 4800;
    std::array<double, 2> peaks{};
    for (int c = 0; c < 2; ++c)
      for (size_t i = from; i < end; ++i) peaks[c] = std::max(peaks[c], std::fabs(double(probe.Channel(c)[i])));
    return peaks;
  };
  auto playFor = [&](double seconds) { return loop.RunUntilRecorded(probe, probe.Recorded() + size_t(seconds * 48000)); };

  // Past the stream's muted start (51 buffers) and fade; then channel 1 alone is loud: the
  // balanced mix opens it fully, the silent channels 2 to 8 not.
  ASSERT_TRUE(playFor((StandaloneAudio::kMutedBuffers + 2) * 1024 / 48000.0));
  ASSERT_TRUE(playFor(0.5));
  double gains[kChannels];
  {
    IScopedLock lock(&ulvandor->instanceLock);  // between two of the device's blocks
    for (int k = 0; k < kChannels; ++k) gains[k] = ulvandor->ChannelGain(k);
  }
  const double gain = gains[0];
  EXPECT_NEAR(gain, 1.0, 0.01);
  for (int k = 1; k < kChannels; ++k) EXPECT_LT(gains[k], 0.01) << k;
  for (double peak : recentPeaks()) EXPECT_NEAR(peak, gain * kAmplitude, 0.01 * kAmplitude);

  SetPlain(ulvandor, kPluginMode, kExtMixer);
  ASSERT_TRUE(playFor(0.5));
  for (double peak : recentPeaks()) EXPECT_EQ(peak, 0.0);

  SetPlain(ulvandor, kPluginMode, kFirstSendMode + 4);
  ASSERT_TRUE(playFor(0.5));
  for (double peak : recentPeaks()) EXPECT_NEAR(peak, kAmplitude, 1e-3);

  // Under a sanitizer the mix runs many times slower than the device's real time allows.
  if (!platform::kSanitizedBuild) {
    EXPECT_EQ(app.Audio().XrunCount(), 0u);
  }
  // The device stops and closes while the instance is still there, which goes after it.
  app.Audio().StopAndClose();
  EXPECT_FALSE(app.Audio().StreamOpen());
  ASSERT_EQ(app.Plugin(), ulvandor);
  ulvandor->UpdateEditorMeters();  // no callback comes any more: the instance is the test's alone
  app.Poll(40);
  app.Shutdown();
  EXPECT_EQ(app.Plugin(), nullptr);
}

}  // namespace
