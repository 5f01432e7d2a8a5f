// The delay ring sample by sample and over blocks that wrap it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/dsp/CSampleRing.h"

namespace {

TEST(CSampleRing, BlocksDelayAsSampleStepsDoAcrossTheWrap) {
  for (int length : {0, 1, 7, 64}) {
    CSampleRing steps, blocks, written;
    for (CSampleRing* ring : {&steps, &blocks, &written}) ASSERT_TRUE(ring->Allocate(64, length));
    std::vector<double> x(300);
    for (size_t i = 0; i < x.size(); ++i) x[i] = double(i + 1);
    std::vector<double> y = x;
    // Blocks of 1 to 26 samples, shorter and longer than the ring.
    for (int from = 0, n = 1; from < int(y.size()); from += n, n = n % 26 + 5) {
      n = std::min(n, int(y.size()) - from);
      blocks.ProcessBlock(y.data() + from, n);
      written.Write(x.data() + from, n);
    }
    for (size_t i = 0; i < x.size(); ++i)
      ASSERT_EQ(y[i], steps.Process(x[i])) << "length " << length << ", sample " << i;
    // Read back from any point within the length: the samples written since, oldest first.
    for (int delay = 1; delay <= length; ++delay) {
      std::vector<double> back(size_t(delay), -1.0);
      written.ReadBack(delay, back.data(), delay);
      for (int i = 0; i < delay; ++i) ASSERT_EQ(back[size_t(i)], x[x.size() - size_t(delay - i)]) << length << " " << delay;
    }
    // What was written comes out as from the ring that gave its output.
    for (int i = 0; i < 2 * length + 3; ++i) ASSERT_EQ(written.Process(0.0), blocks.Process(0.0)) << length;
  }
}

TEST(CSampleRing, ClearGivesSilenceForTheWholeLength) {
  CSampleRing ring;
  ASSERT_TRUE(ring.Allocate(16, 5));
  for (int i = 0; i < 8; ++i) ring.Process(1.0);
  ring.Clear();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ring.Process(2.0), 0.0) << i;
  EXPECT_EQ(ring.Process(0.0), 2.0);
}

// A new length starts silent without the ring being cleared: whatever it held, a ring given a
// length runs as a new ring of that length, sample by sample, over blocks that cross the end of
// the silence, and after writes that skip part of it.
TEST(CSampleRing, ANewLengthRunsAsANewRingOfThatLength) {
  for (int length : {1, 7, 40, 64}) {
    for (int way = 0; way < 3; ++way) {
      CSampleRing used, fresh;
      ASSERT_TRUE(used.Allocate(64, 64));
      ASSERT_TRUE(fresh.Allocate(64, length));
      for (int i = 0; i < 100; ++i) used.Process(-1.0 - i);
      used.SetLength(length);
      std::vector<double> x(200), a, b;
      for (size_t i = 0; i < x.size(); ++i) x[i] = double(i + 1);
      a = b = x;
      for (int from = 0, n = 3; from < int(x.size()); from += n, n = n % 23 + 4) {
        n = std::min(n, int(x.size()) - from);
        for (CSampleRing* ring : {&used, &fresh}) {
          double* y = (ring == &used ? a : b).data() + from;
          if (way == 0) {
            for (int i = 0; i < n; ++i) y[i] = ring->Process(y[i]);
          } else if (way == 1 || from > 60) {
            ring->ProcessBlock(y, n);
          } else {
            ring->Write(y, n);
          }
        }
      }
      EXPECT_EQ(a, b) << "length " << length << ", way " << way;
    }
  }
}

// Reading back across the silence a new length starts with gives that silence, not what the ring
// held before.
TEST(CSampleRing, ReadingBackAfterANewLengthGivesSilenceBeforeTheNewSamples) {
  for (int written : {0, 1, 5, 39, 40}) {
    CSampleRing used, fresh;
    ASSERT_TRUE(used.Allocate(64, 64));
    ASSERT_TRUE(fresh.Allocate(64, 40));
    for (int i = 0; i < 100; ++i) used.Process(-1.0 - i);
    used.SetLength(40);
    std::vector<double> x(size_t(written) + 1);
    for (size_t i = 0; i < x.size(); ++i) x[i] = double(i + 1);
    used.Write(x.data(), written);
    fresh.Write(x.data(), written);
    for (int delay = 1; delay <= 40; ++delay) {
      std::vector<double> a(size_t(delay), -7.0), b = a;
      used.ReadBack(delay, a.data(), delay);
      fresh.ReadBack(delay, b.data(), delay);
      ASSERT_EQ(a, b) << written << " written, delay " << delay;
    }
  }
}

TEST(CSampleRing, DelayingInPlaceGivesWhatReadingBackThenWritingGives) {
  // Lengths, delays up to the length, blocks shorter and longer than both, a new length part way.
  for (int length : {1, 7, 64})
    for (int delay : {1, 3, 7, 64}) {
      if (delay > length) continue;
      CSampleRing inPlace, copied;
      for (CSampleRing* ring : {&inPlace, &copied}) {
        ASSERT_TRUE(ring->Allocate(64, 64));
        for (int i = 0; i < 90; ++i) ring->Process(-1.0 - i);
        ring->SetLength(length);
      }
      std::vector<double> x(400);
      for (size_t i = 0; i < x.size(); ++i) x[i] = double(i + 1) * (i % 3 == 0 ? -1.0 : 1.0);
      std::vector<double> y = x, expected = x;
      for (int from = 0, n = 1; from < int(x.size()); from += n, n = n % 29 + 6) {
        n = std::min(n, int(x.size()) - from);
        inPlace.DelayScaled(delay, y.data() + from, n, 0.75);
        for (int done = 0; done < n;) {
          const int part = std::min(n - done, delay);
          std::vector<double> back(static_cast<size_t>(part));
          copied.ReadBack(delay, back.data(), part);
          copied.Write(x.data() + from + done, part);
          for (int i = 0; i < part; ++i) expected[size_t(from + done + i)] = back[size_t(i)] * 0.75;
          done += part;
        }
      }
      ASSERT_EQ(y, expected) << "length " << length << ", delay " << delay;
      // Both rings hold the same afterwards.
      for (int i = 0; i < 2 * length; ++i) ASSERT_EQ(inPlace.Process(0.0), copied.Process(0.0)) << length << " " << delay;
    }
}

}  // namespace
