// The phase meter's analysis against signals whose answers are known: two sines a phase apart
// disagree in sign that share of the time and so show their correlation, cos phi; a louder side
// leans the needle its way; silence counts no sign at all. And the point hand-over between the
// audio thread and the paint: every point taken once, in order, none written where the paint
// reads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "products/Nyssar/dsp/CStereoAnalyser.h"
#include "products/Nyssar/dsp/PhasePointHandover.h"

namespace {

constexpr double kRate = 48000;

CStereoAnalyser Analysed(double phaseDegrees, double leftLevel, double rightLevel, int frames) {
  CStereoAnalyser a;
  a.Setup(kRate);
  const double phi = phaseDegrees * std::numbers::pi / 180;
  for (int i = 0; i < frames; ++i) {
    const double w = 2 * std::numbers::pi * 997 * i / kRate;
    a.Process(leftLevel * std::sin(w), rightLevel * std::sin(w + phi));
  }
  return a;
}

TEST(StereoAnalyser, TheCorrelationOfTwoSinesIsTheCosineOfTheirPhase) {
  for (double phi : {0.0, 30.0, 45.0, 90.0, 135.0, 180.0}) {
    const CStereoAnalyser a = Analysed(phi, 0.5, 0.5, 48000);
    EXPECT_EQ(a.period, 1500);
    EXPECT_NEAR(a.ratio, phi / 180, 0.01) << phi;
    EXPECT_NEAR(a.correlation, std::cos(phi * std::numbers::pi / 180), 0.02) << phi;
  }
}

// The needle: up for a centred signal, towards the louder side by |balance|^1.296 x 45 degrees,
// past 45 towards 90 for a signal more out of phase than in it; silence leaves it up and counts
// no sign, a ratio of one half.
TEST(StereoAnalyser, TheNeedleLeansTowardsTheLouderSide) {
  const struct {
    double phi, left, right, angle;
  } rows[] = {
      {0, 0.5, 0.5, 0},
      {0, 0.25, 0.5, std::pow(0.5, 1.296) * 45},     // right twice as loud: balance 0.5
      {0, 0.5, 0.25, -std::pow(0.5, 1.296) * 45},
      {0, 0.5, 0.0, -45},                            // left alone
      {180, 0.25, 0.5, 90 - std::pow(0.5, 1.296) * 45},
      {180, 0.5, 0.5, -90},
      {0, 0.0, 0.0, 0},
  };
  for (const auto& row : rows) {
    const CStereoAnalyser a = Analysed(row.phi, row.left, row.right, 48000);
    EXPECT_NEAR(a.angle, row.angle, 0.5) << row.phi << " " << row.left << " " << row.right;
  }
  const CStereoAnalyser silent = Analysed(0, 0, 0, 4000);
  EXPECT_EQ(silent.ratio, 0.5);
  EXPECT_NEAR(silent.correlation, 0, 1e-15);
  EXPECT_EQ(silent.averageBalance, 0);
}

TEST(PhasePointHandover, PointsAreTakenOnceAndAFullBufferKeepsItsNewestLast) {
  PhasePointHandover points;
  ASSERT_TRUE(points.Allocate());
  auto append = [&](double from, int n) {
    int position = points.BeginAppend();
    const int start = position;
    if (position < 0) return;
    for (int i = 0; i < n; ++i) points.Append(position, from + i, -(from + i));
    points.EndAppend(start, position);
  };
  append(0, 3);
  append(3, 2);
  ASSERT_EQ(points.Take(), 5);
  EXPECT_EQ(points.At(4).left.load(), 4.0);
  EXPECT_EQ(points.BeginAppend(), -1);  // the paint holds them
  points.Release();
  EXPECT_EQ(points.Take(), 0);
  points.Release();
  append(10, PhasePointHandover::kCapacity + 7);
  ASSERT_EQ(points.Take(), PhasePointHandover::kCapacity);
  EXPECT_EQ(points.At(PhasePointHandover::kCapacity - 2).left.load(), 10.0 + PhasePointHandover::kCapacity - 2);
  EXPECT_EQ(points.At(PhasePointHandover::kCapacity - 1).left.load(), 10.0 + PhasePointHandover::kCapacity + 6);
  points.Release();
  append(0, 4);
  points.Restart();
  EXPECT_EQ(points.Take(), 0);
  EXPECT_TRUE(points.restarted.load());
  points.Release();
}

// An audio thread appends numbered frames in blocks while the paint takes and gives back: each
// take is in order and after everything taken before (nothing replayed), and no point is torn.
// The paint leaves the buffer between takes, as one editor frame to the next does, and the audio
// runs until the paint has seen enough, so the run ends however the two threads are scheduled.
TEST(PhasePointHandover, AnAudioThreadAndAPaintNeverShareAPoint) {
  PhasePointHandover points;
  ASSERT_TRUE(points.Allocate());
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    double n = 1;
    for (int block = 0; !stop.load(); ++block) {
      int position = points.BeginAppend();
      const int start = position;
      for (int i = 0; i < 64; ++i, ++n)
        if (position >= 0) points.Append(position, n, -n);
      if (start >= 0) points.EndAppend(start, position);
      if (block % 64 == 0) std::this_thread::yield();
    }
  });
  constexpr long kWanted = 64 * 4000;
  double last = 0;
  long taken = 0;
  bool inOrder = true;
  while (taken < kWanted && inOrder) {
    const int count = points.Take();
    for (int i = 0; i < count && inOrder; ++i) {
      const double left = points.At(i).left.load(), right = points.At(i).right.load();
      inOrder = left > last && right == -left;
      EXPECT_TRUE(inOrder) << i << ": " << left << ", " << right << " after " << last;
      last = left;
    }
    taken += count;
    points.Release();
    std::this_thread::yield();
  }
  stop = true;
  audio.join();
}

}  // namespace
