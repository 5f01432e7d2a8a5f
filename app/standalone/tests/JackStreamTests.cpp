#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "app/standalone/StandaloneAudio.h"
#include "app/standalone/tests/JackServer.h"
#include "app/standalone/tests/PassThroughProduct.h"
#include "platform/os/testing/WaitFor.h"

namespace {

// The stream on a real JACK server (dummy back end, 48 kHz, 256-frame periods) with the
// pass-through product: a probe plays a counting signal into the stream's inputs and records its
// outputs for two seconds.
TEST(JackStream, PassThroughProductRunsTwoSecondsInSubBlocks) {
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Ready()) << "jackd did not start";
  SettingsRecords settings;
  StandaloneSettings& s = settings.current;
  s.driver = 1;
  s.outdev = "system";
  s.sr = "48000";
  s.iovs = "256";
  s.sigvs = "64";
  StandaloneAudio audio(settings, 10);
  ASSERT_TRUE(audio.CreateAudioDriver());
  audio.ListAudioDevices();
  ASSERT_GE(audio.FindAudioDevice("system", true), 0);
  bool closedBeforeDelete = false;
  {
    PassThroughProduct product(nullptr);
    product.onDelete = [&] { closedBeforeDelete = !audio.StreamOpen(); };
    audio.SetPlugin(&product);
    const size_t capacity = 48000 * 3;
    JackProbe probe(capacity);
    ASSERT_TRUE(probe.Active());
    ASSERT_TRUE(audio.StartAudioFromSettings());
    EXPECT_EQ(settings.lastStarted, settings.current);
    EXPECT_EQ(audio.SampleRate(), 48000u);
    EXPECT_EQ(audio.BufferFrames(), 256u);
    EXPECT_EQ(audio.StreamInputs(), 2);
    EXPECT_EQ(audio.StreamOutputs(), 2);
    ASSERT_TRUE(probe.ConnectTo("RtApiJack", "inport", "outport"));
    // Two seconds of the server's time, however long a loaded machine takes for them.
    ASSERT_TRUE(platform::WaitFor([&] { return probe.Recorded() >= 2 * 48000; }));
    audio.StopAndClose();
    EXPECT_FALSE(audio.StreamOpen());

    EXPECT_GT(product.blocks.load(), 2 * 48000 / 64 / 2);  // well over half the two seconds ran
    EXPECT_EQ(product.lastFrames.load(), 64);
    EXPECT_EQ(product.frameChanges.load(), 0);
    EXPECT_EQ(product.blockSize, 64);
    EXPECT_EQ(product.sampleRate, 48000.0);
    // A loaded machine (sanitizer builds beside other tests) makes the server miss periods; each
    // overrun may cost the periods around it, nothing more.
    const size_t xruns = audio.XrunCount();

    // Past the muted buffers and the fade, every recorded sample is a sample the probe played,
    // at one fixed delay, on its own channel.
    const size_t recorded = probe.Recorded();
    const size_t settled = (StandaloneAudio::kMutedBuffers + 4) * 256;
    ASSERT_GT(recorded, settled + 48000);
    const std::vector<float>& left = probe.Channel(0);
    const std::vector<float>& right = probe.Channel(1);
    size_t first = settled;
    while (first < recorded && left[first] == 0.0f) ++first;
    first += 2 * 256;  // past the fade
    ASSERT_LT(first + 48000, recorded);
    const int64_t count = int64_t(std::lround(double(left[first]) * JackProbe::kWrap));
    const int64_t delay = int64_t(first) - count;
    ASSERT_GE(delay, 0);
    size_t mismatches = 0;
    for (size_t i = first; i < first + 48000; ++i) {
      mismatches += left[i] != JackProbe::Value(0, uint64_t(int64_t(i) - delay));
      mismatches += right[i] != JackProbe::Value(1, uint64_t(int64_t(i) - delay));
    }
    EXPECT_LE(mismatches, xruns * 4 * 256 * 2) << "delay " << delay << ", " << xruns << " overruns";
  }
  EXPECT_TRUE(closedBeforeDelete);
}

// A test killed by a timeout runs no destructor; its server must go all the same, or stale
// servers fill JACK's registry and no later test can start one.
TEST(JackStream, ServerEndsWithAKilledTestProcess) {
  // The killed process's children come to this one, which can then see the server end.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    JackServer server(48000, 256);
    const pid_t pid = server.Ready() ? server.Pid() : -1;
    if (write(pipeFds[1], &pid, sizeof pid) != sizeof pid) _exit(1);
    for (;;) pause();  // until killed
  }
  pid_t server = -1;
  const bool told = read(pipeFds[0], &server, sizeof server) == sizeof server;
  close(pipeFds[0]);
  close(pipeFds[1]);
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  ASSERT_TRUE(told && server > 0) << "jackd did not start";
  const bool ended = platform::WaitFor([&] { return waitpid(server, nullptr, WNOHANG) == server; });
  if (!ended) kill(server, SIGKILL), waitpid(server, nullptr, 0);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(ended);
}

}  // namespace
