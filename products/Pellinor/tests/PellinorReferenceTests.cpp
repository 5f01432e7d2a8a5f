/*
 * Follows the reference spectrum along its ways into the plug-in: read from a reference file,
 * captured from an audio file at once, or armed in the editor and captured by the refresh ticks.
 * After a success the tests look at the points held, and after a failure they check that the
 * earlier points are still there. One test runs captures against a second thread that saves
 * states, so that a half-swapped reference would show up in the saved bytes. The editor tests also
 * read the recorded resize calls and message boxes, which depend on how many ticks have run.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

#include "framework/core/AudioFileReader.h"
#include "products/Pellinor/dsp/ReferenceFile.h"
#include "products/Pellinor/tests/PellinorEditorFixture.h"

namespace {

using namespace pellinor;

// A float WAV of a sine on each channel.
std::string WriteTone(const std::string& path, int channels, int frames, double frequency, int rate = 48000) {
  // The reader serves as a sample buffer here: allocate, fill each channel, then write it out.
  // EXPECT is used because ASSERT returns without a value and will not compile in a function that
  // returns a string.
  AudioFileReader store;
  EXPECT_EQ(store.Allocate(uint32_t(frames), uint32_t(channels), 32, rate, 0), 0);
  for (int c = 0; c < channels; ++c) {
    float* s = store.GetChannelSamples(uint32_t(c), false);
    for (int i = 0; i < frames; ++i) s[i] = float(0.5 * std::sin(2 * std::numbers::pi * frequency * i / rate));
  }
  EXPECT_EQ(store.WriteWave(path.c_str()), 0);
  return path;
}

// Copies the four bytes in the machine's own order, at any alignment. The caller has to make sure
// that pos + 4 lies within the string.
uint32_t Int32At(const std::string& bytes, size_t pos) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + pos, 4);
  return value;
}

class PellinorReference : public PellinorTest {};

// What the pre-filter analyser shows goes to the file; a file of the reference's point count
// comes back as the reference.
TEST_F(PellinorReference, AReferenceFileRoundTrips) {
  PellinorPtr plugin = Make();
  const std::string path = dataFolder + "live.ref";
  ASSERT_TRUE(plugin->WriteReferenceSpectrumFile(path.c_str()));
  const std::string bytes = ReadFile(path);
  const int n = plugin->preAnalyser.displayCount;
  ASSERT_EQ(n, 134);
  // Twelve bytes of header with the count in the last four, then n frequencies and n levels as
  // doubles: 12 + 16 x 134 = 2156 bytes.
  EXPECT_EQ(bytes.size(), 12u + 16u * n);
  EXPECT_EQ(Int32At(bytes, 8), uint32_t(n));
  ASSERT_TRUE(plugin->ReadReferenceSpectrumFile(path.c_str()));
  EXPECT_TRUE(plugin->reference.ready);
  EXPECT_TRUE(std::equal(plugin->preAnalyser.displayFrequencies, plugin->preAnalyser.displayFrequencies + n,
                         plugin->reference.bandFrequencies.get()));

  // Levels scaled by 3 and a fresh second instance, so that the match can only come from the file.
  // The doubles are stored whole, hence the exact comparison.
  const std::vector<double> points = SomeReference(*plugin, 3.0);
  const std::string other = dataFolder + "other.ref";
  ASSERT_TRUE(WriteReferenceFile(other.c_str(), n, points.data(), points.data() + n));
  PellinorPtr second = Make();
  ASSERT_TRUE(second->ReadReferenceSpectrumFile(other.c_str()));
  EXPECT_EQ(ReferencePoints(*second), points);
}

// A file that is not whole and sound, or of another point count, leaves the reference as it was.
TEST_F(PellinorReference, ABadFileLeavesTheReference) {
  PellinorPtr plugin = Make();
  const int n = plugin->reference.bandCount;
  const std::vector<double> points = SomeReference(*plugin);
  plugin->CommitReference(points.data(), points.data() + n);
  // The curve is kept as well as the points, since a refused file must not lead to a new curve
  // either.
  const std::vector<double> curve(plugin->reference.curve.get(),
                                  plugin->reference.curve.get() + plugin->reference.curveLength);

  const std::string good = dataFolder + "good.ref";
  const std::vector<double> other = SomeReference(*plugin, 5.0);
  ASSERT_TRUE(WriteReferenceFile(good.c_str(), n, other.data(), other.data() + n));
  const std::string bytes = ReadFile(good);
  // One point more than the plug-in has, in the same layout: 135 frequencies, then 135 levels,
  // which stay zero.
  std::vector<double> more = SomeReference(*plugin), longer(2 * (n + 1));
  std::copy_n(more.begin(), n, longer.begin());
  // Keeps the frequencies ascending, as the last of SomeReference's 134 is about 21700 Hz. The
  // point count is then the thing that differs.
  longer[n] = 1e5;
  const std::string plusOne = dataFolder + "plus-one.ref";
  ASSERT_TRUE(WriteReferenceFile(plusOne.c_str(), n + 1, longer.data(), longer.data() + n + 1));
  // The levels start at 12 + 8 x 134 = 1084 and the cut falls at 2156 - 100 = 2056, so the header
  // and the frequencies are still complete.
  const std::string cut = dataFolder + "cut.ref";
  WriteFile(cut, bytes.substr(0, bytes.size() - 100));  // ends inside the levels

  // The last two paths are a file that does not exist and a folder.
  for (const std::string& path : {plusOne, cut, dataFolder + "missing.ref", dataFolder}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(plugin->ReadReferenceSpectrumFile(path.c_str()));
    EXPECT_EQ(ReferencePoints(*plugin), points);
    EXPECT_TRUE(std::equal(curve.begin(), curve.end(), plugin->reference.curve.get()));
  }
  EXPECT_FALSE(plugin->WriteReferenceSpectrumFile((dataFolder + "no/folder/x.ref").c_str()));
  // Linux lets no one create a file under /proc, not even root, so this fails whatever rights the
  // test runs with.
  EXPECT_FALSE(plugin->WriteReferenceSpectrumFile("/proc/x.ref"));
}

TEST_F(PellinorReference, ACaptureTakesTheFilesSpectrumOrSaysWhyNot) {
  PellinorPtr plugin = Make();
  const std::string tone = WriteTone(dataFolder + "tone.wav", 2, 20000, 1000);
  ASSERT_TRUE(plugin->UpdateAnalyzers(tone.c_str()));
  EXPECT_STREQ(plugin->captureMessage.Get(), "Success!");
  EXPECT_TRUE(plugin->reference.ready);
  // The tone's band stands out.
  const ReferenceData& r = plugin->reference;
  int loudest = 0;
  for (int i = 1; i < r.bandCount; ++i)
    if (r.bandLevels[i] > r.bandLevels[loudest]) loudest = i;
  // The tolerance leaves room for a band whose own frequency is not exactly 1000.
  EXPECT_NEAR(r.bandFrequencies[loudest], 1000, 60);

  // Taken after the good capture; the three refused ones below must leave these points in place.
  const std::vector<double> points = ReferencePoints(*plugin);
  const std::string three = WriteTone(dataFolder + "three.wav", 3, 20000, 500);
  EXPECT_FALSE(plugin->UpdateAnalyzers(three.c_str()));
  EXPECT_STREQ(plugin->captureMessage.Get(), "Error: channel count > 2!");
  WriteFile(dataFolder + "noise.wav", "RIFF\x10\x00\x00\x00WAVEjunk");
  EXPECT_FALSE(plugin->UpdateAnalyzers((dataFolder + "noise.wav").c_str()));
  EXPECT_STREQ(plugin->captureMessage.Get(), "Error: file corrupt or unsupported!");
  EXPECT_FALSE(plugin->UpdateAnalyzers(""));
  EXPECT_EQ(ReferencePoints(*plugin), points);
}

// The capture analyses without the instance lock and swaps the reference in under it: a state
// saved meanwhile on another thread holds one whole reference, never half of two.
TEST_F(PellinorReference, AStateSavedDuringCapturesHoldsOneWholeReference) {
  PellinorPtr plugin = Make();
  const std::string low = WriteTone(dataFolder + "low.wav", 1, 16384, 200);
  const std::string high = WriteTone(dataFolder + "high.wav", 1, 16384, 5000);
  // The two references a save may find. They are captured before the thread starts, so the saver
  // reads the vector while nobody writes it.
  std::vector<std::vector<double>> references;
  for (const std::string& path : {low, high}) {
    ASSERT_TRUE(plugin->UpdateAnalyzers(path.c_str()));
    references.push_back(ReferencePoints(*plugin));
  }
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, saves{0};
  std::thread saver([&] {
    while (!done) {
      const std::string chunk = Chunk(*plugin);
      // l1 is the length of the parameter section, which varies with its text, so the reference is
      // found relative to it: count at 28 + l1, frequencies and levels from 32 + l1, 16 bytes for
      // each point.
      const uint32_t l1 = Int32At(chunk, 12);
      const int n = int(Int32At(chunk, 28 + l1));
      std::vector<double> points(2 * size_t(n));
      std::memcpy(points.data(), chunk.data() + 32 + l1, 16 * size_t(n));
      // Frequencies of one capture with levels of the other, or a block partly overwritten, equal
      // neither reference and count as torn.
      if (points != references[0] && points != references[1]) ++torn;
      ++saves;
    }
  });
  // Goes on until there have been at least 8 captures and 8 saves, so quick captures cannot finish
  // before the saver has had its turns. Even rounds capture the high tone and odd ones the low, so
  // the reference changes from the second round on.
  for (int i = 0; i < 8 || saves < 8; ++i) plugin->UpdateAnalyzers((i % 2 ? low : high).c_str());
  // Has to come before the join, as the saver loops until it sees this.
  done = true;
  saver.join();
  EXPECT_EQ(torn, 0);
}

class PellinorEditor : public PellinorEditorTest {};

TEST_F(PellinorEditor, OpensAtTheSavedScaleOnceAndResizesOnTheTickAfterAChange) {
  SetFromHost(kGuiScale, 4);  // 150 % before the first opening
  Open();
  std::vector<HostCall> resizes = plugin->CallsOf(HostCallKind::ResizeEditor);
  ASSERT_EQ(resizes.size(), 1u);
  // At 150 % the sizes are 872 x 1.5 = 1308 and 632 x 1.5 = 948; the 200 % below gives 1744 and
  // 1264 from the same base.
  EXPECT_EQ(resizes[0].index, 1308);
  EXPECT_EQ(resizes[0].a, 948);
  Close();
  Open();  // a second opening keeps the size the window has
  EXPECT_EQ(plugin->CallsOf(HostCallKind::ResizeEditor).size(), 1u);

  SetFromHost(kGuiScale, 6);  // 200 %: the window follows on the next tick
  // Setting the parameter sends no resize by itself; the count goes up once a tick has run.
  EXPECT_EQ(plugin->CallsOf(HostCallKind::ResizeEditor).size(), 1u);
  Ticks(1);
  resizes = plugin->CallsOf(HostCallKind::ResizeEditor);
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_EQ(resizes[1].index, 1744);
  EXPECT_EQ(resizes[1].a, 1264);
  // Further ticks with the scale unchanged must not ask the host again.
  Ticks(3);
  EXPECT_EQ(plugin->CallsOf(HostCallKind::ResizeEditor).size(), 2u);
}

// A chosen audio file is captured on the second refresh tick, and the outcome shown.
TEST_F(PellinorEditor, ACaptureRunsOnTheSecondTickAfterArming) {
  Open();
  // Short files at 44100, unlike the 48000 of the other tests: 1000 frames are still enough for a
  // reference.
  const std::string tone = WriteTone(dataFolder + "tone.wav", 1, 1000, 440, 44100);
  const std::string three = WriteTone(dataFolder + "three.wav", 3, 1000, 440, 44100);
  plugin->ArmReferenceCapture(tone.c_str());
  // The first tick after arming leaves both the reference and the message boxes alone.
  plugin->GuiRefreshTick(nullptr);
  EXPECT_FALSE(plugin->reference.ready);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());
  plugin->GuiRefreshTick(nullptr);
  EXPECT_TRUE(plugin->reference.ready);
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  EXPECT_EQ(Backend().MessageBoxesShown()[0].text, tone);
  EXPECT_EQ(Backend().MessageBoxesShown()[0].caption, "Success!");
  // Idle with an empty path is the state from which the next file is armed below.
  EXPECT_EQ(plugin->captureState, Pellinor::kCaptureIdle);
  EXPECT_STREQ(plugin->capturePath.Get(), "");

  const std::vector<double> points = ReferencePoints(*plugin);
  plugin->ArmReferenceCapture(three.c_str());
  plugin->GuiRefreshTick(nullptr);
  plugin->GuiRefreshTick(nullptr);
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 2u);
  // A refused file is reported in the same way, path as text and reason as caption, and the points
  // stay.
  EXPECT_EQ(Backend().MessageBoxesShown()[1].text, three);
  EXPECT_EQ(Backend().MessageBoxesShown()[1].caption, "Error: channel count > 2!");
  EXPECT_EQ(ReferencePoints(*plugin), points);
}

}  // namespace
