#include <complex>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/ChunkFifo.h"
#include "framework/dsp/ComplexMultiply.h"
#include "framework/dsp/ConvolverImpulse.h"
#include "framework/dsp/SampleFifo.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

TEST(SampleFifo, WritesReadsAndCompacts) {
  SampleFifo fifo;
  EXPECT_EQ(fifo.ReadPointer(), nullptr);
  std::vector<double> x(1000);
  for (int i = 0; i < 1000; ++i) x[i] = i;
  fifo.Write(x.data(), 600 * 8);
  auto* area = static_cast<double*>(fifo.Write(nullptr, 400 * 8));  // left for the caller
  ASSERT_NE(area, nullptr);
  std::memcpy(area, x.data() + 600, 400 * 8);
  fifo.Consume(300 * 8);
  EXPECT_EQ(fifo.UnreadSamples(), 700);
  EXPECT_EQ(fifo.ReadPointer()[0], 300.0);
  fifo.Consume(300 * 8);  // past half: the rest moves to the front
  EXPECT_EQ(fifo.UnreadSamples(), 400);
  EXPECT_EQ(fifo.ReadPointer()[399], 999.0);
  fifo.Consume(1 << 20);  // clamped
  EXPECT_EQ(fifo.UnreadSamples(), 0);
  EXPECT_EQ(fifo.ReadPointer(), nullptr);
  fifo.Write(x.data() + 5, 8);
  EXPECT_EQ(fifo.ReadPointer()[0], 5.0);
  // Silence lands on storage that held samples before.
  const double* silence = fifo.WriteSamples(nullptr, 500);
  ASSERT_NE(silence, nullptr);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(silence[i], 0.0) << i;
  EXPECT_EQ(fifo.UnreadSamples(), 501);
}

// A queue refilled a block at a time and drained in shorter reads, as the convolvers' output is:
// every sample comes out in order, a read pointer holds its samples in place until the next
// write, and each refill moves the unread tail to the front of the same storage.
TEST(SampleFifo, ReadsInPlaceUntilTheNextWriteAndRefillsAtTheFront) {
  struct Case {
    int block, read;
  };
  for (const Case c : {Case{1024, 100}, Case{1024, 1024}, Case{4096, 512}, Case{300, 7}, Case{64, 63}}) {
    SampleFifo fifo;
    fifo.Reserve(2 * c.block * 8);
    const double* base = nullptr;
    double written = 0.0, read = 0.0;
    for (int turn = 0; turn < 40; ++turn) {
      const int unreadBefore = fifo.UnreadSamples();
      double* area = fifo.WriteSamples(nullptr, c.block);
      ASSERT_NE(area, nullptr);
      if (!base) base = area;
      ASSERT_EQ(area, base + unreadBefore) << c.block << " " << c.read << " turn " << turn;
      for (int j = 0; j < c.block; ++j) area[j] = written++;
      while (fifo.UnreadSamples() >= c.read) {
        const double* front = fifo.ReadPointer();
        const int unread = fifo.UnreadSamples();
        fifo.Consume(c.read * 8);
        if (unread > c.read) {
          ASSERT_EQ(fifo.ReadPointer(), front + c.read) << c.block << " " << c.read;
        }
        for (int j = 0; j < c.read; ++j) ASSERT_EQ(front[j], read++) << c.block << " " << c.read;
      }
    }
    EXPECT_EQ(written - read, fifo.UnreadSamples());
  }
}

TEST(SampleFifo, FailedGrowthWritesNothing) {
  SampleFifo fifo;
  fifo.Write(nullptr, 64);
  HeapBuffer::SetAllocationLimit(1024);
  EXPECT_EQ(fifo.Write(nullptr, 1 << 20), nullptr);
  HeapBuffer::SetAllocationLimit(0);
  EXPECT_EQ(fifo.UnreadBytes(), 64);
}

TEST(ChunkFifo, QueuesAcrossChunksAndRecycles) {
  ChunkFifo fifo;
  const std::vector<double> x = dftref::RandomSignal(30000, 1);
  size_t written = 0;
  for (int n : {5000, 5000, 9000, 1}) {  // the third does not fit the first chunk's rest
    fifo.Write(x.data() + written, n * 8);
    written += n;
  }
  fifo.Write(nullptr, 10 * 8);  // zeros
  EXPECT_EQ(fifo.QueuedSamples(), 19011);
  std::vector<double> out(19011);
  EXPECT_EQ(fifo.Peek(0, out.data(), 19011 * 8), 19011 * 8);
  for (int i = 0; i < 19001; ++i) ASSERT_EQ(out[i], x[i]) << i;
  for (int i = 19001; i < 19011; ++i) EXPECT_EQ(out[i], 0.0);
  EXPECT_FALSE(fifo.DiffersFrom(x.data(), 19001 * 8));
  std::vector<double> y(x.begin(), x.begin() + 19001);
  y[12345] += 1e-11;
  EXPECT_TRUE(fifo.DiffersFrom(y.data(), 19001 * 8));
  EXPECT_TRUE(fifo.DiffersFrom(x.data(), 20000 * 8));  // more than is queued

  fifo.Consume(12000 * 8);
  EXPECT_EQ(fifo.Peek(0, out.data(), 8), 8);
  EXPECT_EQ(out[0], x[12000]);
  EXPECT_EQ(fifo.Peek(7000 * 8, out.data(), 100 * 8), 11 * 8);  // only what is there
  fifo.Consume(1 << 30);
  EXPECT_EQ(fifo.QueuedBytes(), 0);
  fifo.Clear(-1);
  fifo.Write(x.data(), 8);
  fifo.Peek(0, out.data(), 8);
  EXPECT_EQ(out[0], x[0]);
}

TEST(ChunkFifo, QueuedRunsAndComparisonsSpanChunks) {
  // The same samples written in pieces of other sizes, so that the two queues change chunk at
  // other points, after a part of each is read.
  const std::vector<double> x = dftref::RandomSignal(40000, 4);
  ChunkFifo a, b;
  for (size_t at = 0, n = 3000; at < x.size(); at += n) a.Write(x.data() + at, int(std::min(n, x.size() - at)) * 8);
  for (size_t at = 0, n = 7001; at < x.size(); at += n) b.Write(x.data() + at, int(std::min(n, x.size() - at)) * 8);
  a.Consume(5000 * 8);
  b.Consume(5000 * 8);
  std::vector<double> runs;
  int pieces = 0;
  EXPECT_EQ(a.VisitQueued(30000 * 8, [&](const double* samples, int count) {
    runs.insert(runs.end(), samples, samples + count);
    ++pieces;
  }), 30000 * 8);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(runs, std::vector<double>(x.begin() + 5000, x.begin() + 35000));
  EXPECT_EQ(a.VisitQueued(1 << 30, [](const double*, int) {}), 35000 * 8);  // only what is there
  EXPECT_TRUE(a.SameBytes(b, 35000 * 8));
  EXPECT_TRUE(b.SameBytes(a, 20000 * 8));
  EXPECT_FALSE(a.SameBytes(b, 35001 * 8));  // more than is queued
  // One sample apart is another block, and so is a zero of the other sign.
  std::vector<double> y(x.begin() + 5000, x.end());
  y[25000] += 1e-3;
  ChunkFifo c;
  c.Write(y.data(), int(y.size()) * 8);
  EXPECT_TRUE(c.SameBytes(a, 25000 * 8));
  EXPECT_FALSE(c.SameBytes(a, 25001 * 8));
  std::vector<double> zeros(16, 0.0), signedZeros = zeros;
  signedZeros[9] = -0.0;
  ChunkFifo z, s;
  z.Write(zeros.data(), 16 * 8);
  s.Write(signedZeros.data(), 16 * 8);
  EXPECT_TRUE(z.SameBytes(s, 9 * 8));
  EXPECT_FALSE(z.SameBytes(s, 16 * 8));
}

TEST(ChunkFifo, ReservedChunksServeWritesWithoutAllocating) {
  ChunkFifo fifo;
  fifo.Reserve(200000);
  HeapBuffer::SetAllocationLimit(1);  // only the chunk lists' own small blocks may still grow
  const std::vector<double> x = dftref::RandomSignal(4096, 2);
  for (int round = 0; round < 20; ++round) {
    fifo.Write(x.data(), 4096 * 8);
    fifo.Consume(4096 * 8);
  }
  HeapBuffer::SetAllocationLimit(0);
  EXPECT_EQ(fifo.QueuedBytes(), 0);
}

TEST(ConvolverImpulse, LengthAndChannels) {
  ConvolverImpulse impulse;
  EXPECT_EQ(impulse.sampleRate, 44100.0);
  EXPECT_EQ(impulse.channelCount, 1);
  EXPECT_EQ(impulse.SetLength(4), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(impulse.Samples(0)[i], 0.0);
  impulse.Samples(0)[3] = 2.0;
  impulse.SetChannelCount(5);  // clamped to 2; the new channel copies channel 0
  EXPECT_EQ(impulse.channelCount, 2);
  EXPECT_EQ(impulse.Samples(1)[3], 2.0);
  EXPECT_EQ(impulse.SetLength(6), 6);
  EXPECT_EQ(impulse.channels[1].Size(), 48);
  EXPECT_EQ(impulse.Samples(1)[5], 0.0);
  impulse.SetChannelCount(0);
  EXPECT_EQ(impulse.channelCount, 1);
  EXPECT_EQ(impulse.channels[1].Size(), 0);
  HeapBuffer::SetAllocationLimit(100);
  EXPECT_EQ(impulse.SetLength(1000), 0);
  HeapBuffer::SetAllocationLimit(0);
  EXPECT_EQ(impulse.Length(), 0);
  EXPECT_EQ(impulse.SetLength(-3), 0);
}

TEST(ComplexMultiply, ProductsAndSums) {
  const std::vector<double> a = dftref::RandomSignal(16, 3), b = dftref::RandomSignal(16, 4);
  std::vector<double> product(16, 9.0), sum(16, 1.0), odd(6, 7.0);
  ComplexMultiply(product.data(), a.data(), b.data(), 8);
  ComplexMultiplyAdd(sum.data(), a.data(), b.data(), 8);
  for (int k = 0; k < 8; ++k) {
    const std::complex<double> p = std::complex<double>(a[2 * k], a[2 * k + 1]) * std::complex<double>(b[2 * k], b[2 * k + 1]);
    EXPECT_NEAR(product[2 * k], p.real(), 1e-15);
    EXPECT_NEAR(product[2 * k + 1], p.imag(), 1e-15);
    EXPECT_NEAR(sum[2 * k], 1.0 + p.real(), 1e-15);
    EXPECT_NEAR(sum[2 * k + 1], 1.0 + p.imag(), 1e-15);
  }
  ComplexMultiply(odd.data(), a.data(), b.data(), 3);  // odd counts do nothing
  ComplexMultiplyAdd(odd.data(), a.data(), b.data(), 0);
  EXPECT_EQ(odd, std::vector<double>(6, 7.0));
}

}  // namespace
