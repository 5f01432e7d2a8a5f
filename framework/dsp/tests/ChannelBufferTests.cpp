/*
 * Exercises the helpers that work on blocks of double samples held as an array of channel
 * pointers: allocation, clearing, offset copies, range checks and replacement of non-finite
 * values. The tests fill small buffers with values that encode channel and frame, so that a sample
 * in the wrong place shows up as a wrong number. Several of them swap a channel pointer for null
 * to pin down that such a channel is skipped or, in the finite channel copy, silenced. Rows from
 * AllocChannelBuffers go back through FreeChannelBuffers with the same channel count, so a pointer
 * that was swapped out is put back first.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "framework/core/IDenormalGuard.h"
#include "framework/dsp/ChannelBuffers.h"

namespace {

TEST(ChannelBuffers, CopyClearAndNullChannels) {
  double** source = AllocChannelBuffers(4, 3);
  double** destination = AllocChannelBuffers(6, 3);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(destination, nullptr);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 4; ++i) source[c][i] = 10 * c + i;
  // Known zeros are needed here, because frames 0 and 1 and the skipped channel are later expected
  // to be still untouched.
  ClearChannelBuffers(destination, 6, 3);

  // While the entry is null, keep holds the row's address; it must be back before the row is read
  // again and the array is freed.
  double* keep = source[1];
  source[1] = nullptr;  // a null source channel is skipped
  // The last argument is the frame offset in the destination: four frames from offset 2 fill
  // frames 2 to 5 of 6, so destination[2][5] gets source[2][3] = 23.
  CopyChannelBuffers(source, destination, 4, 3, 2);
  source[1] = keep;
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 6; ++i) {
      const double expected = (c == 1 || i < 2) ? 0.0 : 10 * c + (i - 2);
      EXPECT_EQ(destination[c][i], expected) << c << "," << i;
    }

  // The two calls with a null side must change nothing, so the row still holds 10 to 13 from the
  // first call.
  CopyChannelSamples(source[1], destination[1], 4, 0);
  CopyChannelSamples(nullptr, destination[1], 4, 0);
  CopyChannelSamples(source[1], nullptr, 4, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(destination[1][i], 10 + i);

  ClearChannelBuffers(destination, 6, 2);  // only the first two channels
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(destination[0][i], 0.0);
    EXPECT_EQ(destination[1][i], 0.0);
  }
  EXPECT_EQ(destination[2][5], 23.0);
  FreeChannelBuffers(source, 3);
  FreeChannelBuffers(destination, 3);
}

TEST(ChannelBuffers, NonFiniteSamplesBecomeZeroAndTheRestStays) {
  double** buffers = AllocChannelBuffers(7, 3);
  ASSERT_NE(buffers, nullptr);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 7; ++i) buffers[c][i] = 0.5 * c - 0.1 * i;
  EXPECT_FALSE(ZeroNonFiniteSamples(buffers, 7, 3));
  // The limit is inclusive: the largest finite double passes a limit equal to itself, while NaN
  // fails any limit.
  buffers[2][3] = std::numeric_limits<double>::max();  // large, but a number
  EXPECT_TRUE(AllSamplesWithin(buffers, 7, 3, std::numeric_limits<double>::max()));
  buffers[1][6] = std::numeric_limits<double>::quiet_NaN();  // the last, past the groups of four
  EXPECT_FALSE(AllSamplesWithin(buffers, 7, 3, std::numeric_limits<double>::max()));
  // Six frames stop just short of the NaN at index 6, so the same data passes; with 1e300 the
  // maximum at [2][3] is what fails.
  EXPECT_TRUE(AllSamplesWithin(buffers, 6, 3, std::numeric_limits<double>::max()));
  EXPECT_FALSE(AllSamplesWithin(buffers, 6, 3, 1e300));
  buffers[2][0] = -std::numeric_limits<double>::infinity();
  // The result tells whether anything was replaced: true here for one NaN and one infinity, false
  // again below once both are zero.
  EXPECT_TRUE(ZeroNonFiniteSamples(buffers, 7, 3));
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 7; ++i) {
      const double expected = (c == 1 && i == 6) || (c == 2 && i == 0) ? 0.0
                              : c == 2 && i == 3                       ? std::numeric_limits<double>::max()
                                                                       : 0.5 * c - 0.1 * i;
      EXPECT_EQ(buffers[c][i], expected) << c << "," << i;
    }
  }
  double* keep = buffers[0];
  buffers[0] = nullptr;
  EXPECT_FALSE(ZeroNonFiniteSamples(buffers, 7, 3));
  buffers[0] = keep;
  FreeChannelBuffers(buffers, 3);
}

TEST(ChannelBuffers, AFiniteCopyGivesEveryNumberAndZeroForWhatIsNone) {
  // Each length against each position of one bad sample: the steps of four and the rest.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  for (int frames : {0, 1, 3, 4, 5, 9}) {
    // A bad index of -1 is the run with clean input, and the only run for a length of 0.
    for (int bad = -1; bad < frames; ++bad) {
      for (double wrong : {kNaN, kInf, -kInf}) {
        double source[9], destination[10];
        for (int i = 0; i < 9; ++i) source[i] = i % 2 ? 0.25 * i : -std::numeric_limits<double>::max() / (i + 1);
        if (bad >= 0) source[bad] = wrong;
        // A marker just past the count; destination has ten slots so that this index exists even
        // for nine frames.
        destination[frames] = 7.0;
        EXPECT_EQ(CopyFiniteSamples(source, destination, static_cast<uint64_t>(frames)), bad >= 0) << frames;
        for (int i = 0; i < frames; ++i) EXPECT_EQ(destination[i], i == bad ? 0.0 : source[i]) << frames << "," << i;
        EXPECT_EQ(destination[frames], 7.0) << "written past the count";
      }
    }
  }
  // An addition: flushed, subnormal input is zero, and -0 comes out as +0.
  const double tiny[4] = {std::numeric_limits<double>::denorm_min(), -0.0, 1e-300, -1e-310};
  double copied[4];
  {
    // The guard ends with the braces, so the checks run outside it. With flushing still on, a
    // subnormal left in copied could compare equal to zero.
    IDenormalGuard flush;
    EXPECT_FALSE(CopyFiniteSamples(tiny, copied, 4));
  }
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(copied[i], 0.0) << i;
    // -0.0 == 0.0 holds, so only the sign bit can tell the two zeros apart.
    EXPECT_FALSE(std::signbit(copied[i])) << i;
  }
  EXPECT_EQ(copied[2], 1e-300);
}

TEST(ChannelBuffers, AFiniteCopyOfChannelsSilencesThoseTheSourceLacks) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double left[3] = {0.5, -0.25, 1.0}, right[3] = {kNaN, 2.0, -1.0};
  struct Case {
    const double* first;
    const double* second;
    bool replaced;
  };
  // A missing channel alone does not count as a replacement: the first case expects false although
  // its second output is silenced. The other two expect true because of the NaN in right.
  for (const Case& c : {Case{left, nullptr, false}, Case{nullptr, right, true}, Case{left, right, true}}) {
    const double* source[2] = {c.first, c.second};
    double a[3] = {9, 9, 9}, b[3] = {9, 9, 9};  // what an earlier block left
    double* destination[2] = {a, b};
    EXPECT_EQ(CopyFiniteChannels(source, destination, 3, 2), c.replaced);
    for (int ch = 0; ch < 2; ++ch)
      for (int i = 0; i < 3; ++i) {
        const double* from = source[ch];
        EXPECT_EQ(destination[ch][i], from && std::isfinite(from[i]) ? from[i] : 0.0) << ch << "," << i;
      }
  }
}

TEST(ChannelBuffers, SamplesHeldWithinALimitLoseOnlyWhatLiesOutside) {
  // With a limit of 2.0, finite values outside go to the nearer bound (-3.0 to -2.0, 1e300 to
  // 2.0), but NaN and infinity become 0.0 rather than a full-scale sample. Values exactly at the
  // limit stay.
  double left[5] = {0.5, -3.0, std::numeric_limits<double>::quiet_NaN(), 2.0, -std::numeric_limits<double>::infinity()};
  double right[5] = {1e300, -2.0, 0.25, -1e300, 1.0};
  double* buffers[3] = {left, nullptr, right};
  EXPECT_FALSE(AllSamplesWithin(buffers, 5, 3, 2.0));
  HoldSamplesWithin(buffers, 5, 3, 2.0);
  EXPECT_TRUE(AllSamplesWithin(buffers, 5, 3, 2.0));
  const double heldLeft[5] = {0.5, -2.0, 0.0, 2.0, 0.0}, heldRight[5] = {2.0, -2.0, 0.25, -2.0, 1.0};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(left[n], heldLeft[n]) << n;
    EXPECT_EQ(right[n], heldRight[n]) << n;
  }
}

TEST(ChannelBuffers, RefusesSizesThatCannotBeAllocated) {
  EXPECT_EQ(AllocChannelBuffers(UINT64_MAX / 4, 2), nullptr);  // byte count overflows
  // 2^60 samples are 2^63 bytes, which still fits in 64 bits, so this one must be refused without
  // the product wrapping.
  EXPECT_EQ(AllocChannelBuffers(uint64_t(1) << 60, 1), nullptr);
  EXPECT_EQ(AllocChannelBuffers(8, -1), nullptr);
  // The result for zero channels is left open; what matters is that FreeChannelBuffers accepts it,
  // as it does null.
  double** none = AllocChannelBuffers(8, 0);
  FreeChannelBuffers(none, 0);
  FreeChannelBuffers(nullptr, 2);
}

}  // namespace
