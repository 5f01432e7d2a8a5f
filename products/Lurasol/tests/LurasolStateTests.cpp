// Lurasol's state chunk: its form, what it brings back, and chunks that are not its own or not
// whole.
#include <cstring>
#include <string>

#include "framework/core/SectionedStateChunk.h"
#include "framework/core/tests/StateBytes.h"
#include "products/Lurasol/tests/LurasolTesting.h"

using namespace lurasol;

namespace {

std::vector<double> CurveValues(const SpectrumCurve& c) { return {c.values.get(), c.values.get() + c.count}; }
std::vector<double> Frequencies(const SpectrumCurve& c) { return {c.frequencies.get(), c.frequencies.get() + c.count}; }

std::string Int32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

IStateBuffer Buffer(const std::string& bytes) {
  IStateBuffer b;
  b.AppendBytes(bytes.data(), int(bytes.size()));
  return b;
}

// An instance with a capture and a user reference, as loading files leaves them.
std::unique_ptr<Lurasol> WithCurves(bool reference) {
  auto fx = LurasolTest::MakeAt();
  for (int i = 0; i < kMatchBandCount; ++i) fx->captured.values[i] = 0.01 / (1 + i);
  fx->captureAvailable = true;
  if (reference) {
    for (int i = 0; i < kMatchBandCount; ++i) {
      fx->userReference.values[i] = 0.02 / (2 + i);
      fx->userReference.frequencies[i] = 11 * std::exp2(i / 6.0);
    }
    fx->referenceLoaded = true;
    fx->referenceName = "warm mix.ref";
  }
  fx->UpdateMatchFilters();
  LurasolTest::Set(*fx, kGain, 3.5);
  return fx;
}

TEST_F(LurasolTest, ANewChunkHasTwoEmptySections) {
  auto fx = MakeAt();
  const std::string chunk = Chunk(*fx);
  ASSERT_EQ(chunk.size(), 152u);
  EXPECT_EQ(chunk.substr(0, 8), Int32(0xF0E1D2C3) + Int32(20));
  EXPECT_EQ(chunk.substr(8, 8), Int32(0xF0E1D2C4) + Int32(120));
  EXPECT_EQ(chunk.substr(136), Int32(0xF0E1D2C5) + Int32(0) + Int32(0xF0E1D2C6) + Int32(0));
  // Sizes of the full form: 1080 for the capture, 1084 and the name for the reference.
  auto full = WithCurves(true);
  const std::string bytes = Chunk(*full);
  ASSERT_EQ(bytes.size(), 152u + 1080 + 1084 + 12);
  uint32_t size = 0;
  std::memcpy(&size, bytes.data() + 140, 4);
  EXPECT_EQ(size, 1080u);
}

TEST_F(LurasolTest, AChunkBringsBackTheCurvesTheirFlagsAndTheMatch) {
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference);
    auto saved = WithCurves(reference);
    Set(*saved, kActivityState, kMatched);
    const std::string chunk = Chunk(*saved);
    auto fx = MakeAt();
    // Loaded while a capture runs: the capture restored is the one that stays.
    if (reference) {
      Set(*fx, kActivityState, kCapture);
      Run(*fx, product_signals::Noise(48000, 3));
      EXPECT_TRUE(fx->captureAvailable);
    }
    const std::vector<double> builtIn = CurveValues(fx->userReference);
    ASSERT_EQ(fx->LoadChunk(Buffer(chunk)), int(chunk.size()));
    EXPECT_EQ(fx->ParameterAt(kGain)->value, 3.5);
    EXPECT_EQ(fx->activityState, kMatched);
    EXPECT_TRUE(fx->captureAvailable);
    EXPECT_EQ(CurveValues(fx->captured), CurveValues(saved->captured));
    EXPECT_EQ(Frequencies(fx->captured), Frequencies(saved->captured));
    EXPECT_EQ(fx->referenceLoaded, reference);
    EXPECT_EQ(fx->referenceName, reference ? "warm mix.ref" : "(None)");
    EXPECT_EQ(CurveValues(fx->userReference), reference ? CurveValues(saved->userReference) : builtIn);
    EXPECT_EQ(Frequencies(fx->userReference), Frequencies(saved->userReference));
    // Loaded before the first block (a session reopened) the match is there at once; loaded
    // while blocks run it follows from the next block.
    EXPECT_EQ(fx->MatchCurrent(), !reference);
    Run(*fx, std::vector<double>(512, 0.0));
    EXPECT_TRUE(fx->MatchCurrent());
    Run(*saved, std::vector<double>(512, 0.0));
    EXPECT_EQ(CurveValues(fx->difference), CurveValues(saved->difference));
    EXPECT_EQ(Chunk(*fx), chunk);
  }
}

TEST_F(LurasolTest, ChunksNotOfThisFormOrNotWholeChangeNothing) {
  auto source = WithCurves(true);
  const std::string full = Chunk(*source);
  std::string version4 = full, bare = full.substr(16, 120), wrongBands = full;
  std::memcpy(&version4[4], "\x04\0\0\0", 4);
  std::memcpy(&wrongBands[148], "\x85\0\0\0", 4);  // 133 bands in the capture
  std::string nanValue = full;
  const double nan = std::nan("");
  std::memcpy(&nanValue[152 + 8 * 3], &nan, 8);  // a captured value
  const struct {
    const char* name;
    std::string bytes;
    bool read;
  } rows[] = {{"version 4", version4, false}, {"a bare parameter block", bare, false}, {"empty", "", false},
              {"133 bands", wrongBands, true}, {"a value not a number", nanValue, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto fx = MakeAt();
    const std::string before = Chunk(*fx);
    const int read = fx->LoadChunk(Buffer(row.bytes));
    EXPECT_EQ(read >= 0, row.read);
    EXPECT_FALSE(fx->captureAvailable);  // the capture section is passed over
    if (row.read) {
      EXPECT_TRUE(fx->referenceLoaded);  // the reference behind it is its own
      EXPECT_EQ(fx->ParameterAt(kGain)->value, 3.5);
    } else {
      EXPECT_EQ(Chunk(*fx), before);
    }
  }
  // Cut anywhere: nothing at all is taken.
  {
    auto fx = MakeAt();
    const std::string before = Chunk(*fx);
    for (size_t cut = 0; cut < full.size(); cut += 7) {
      ASSERT_LT(fx->LoadChunk(Buffer(full.substr(0, cut))), 0) << cut;
      ASSERT_EQ(Chunk(*fx), before) << cut;
    }
  }
  // A preset (selective) takes the parameters and keeps the curves.
  auto fx = MakeAt();
  const IStateBuffer preset = Buffer(full);
  ASSERT_EQ(fx->ReadStateSelective(&preset, 0, true), int(full.size()));
  EXPECT_EQ(fx->ParameterAt(kGain)->value, 3.5);
  EXPECT_FALSE(fx->captureAvailable);
  EXPECT_FALSE(fx->referenceLoaded);
}

}  // namespace
