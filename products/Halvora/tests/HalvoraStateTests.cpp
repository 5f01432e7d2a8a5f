// The state chunk: parameters as XML, both histories as raw entries.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/SectionedStateChunk.h"
#include "products/Halvora/HalvoraEntry.h"
#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

// pos is a byte offset. The read's own result is dropped and v starts at 0, so the tests judge
// only the value that comes back.
int32_t IntAt(const IStateBuffer& chunk, int pos) {
  int32_t v = 0;
  chunk.ReadInt32(pos, &v);
  return v;
}

// Where the product section's body starts.
int ProductBody(const IStateBuffer& chunk) { return 16 + IntAt(chunk, 12) + 8; }

// Pins the byte layout the later tests patch: magic at 0, version at 4, then sections of tag,
// length and body. The product body here is 12 bytes: its version 2, the live count and the stored
// count, both 0. A closing tag with length 0 ends the chunk at product + 20.
TEST(HalvoraState, AFreshInstanceWritesTheSectionsWithEmptyHistories) {
  HalvoraRig rig;
  IStateBuffer chunk;
  ASSERT_TRUE(rig.fx->SaveChunk(&chunk));
  EXPECT_EQ(static_cast<uint32_t>(IntAt(chunk, 0)), 0xF0E1D2C3u);
  EXPECT_EQ(IntAt(chunk, 4), 1);
  EXPECT_EQ(static_cast<uint32_t>(IntAt(chunk, 8)), 0xF0E1D2C4u);
  const int product = ProductBody(chunk);
  EXPECT_EQ(static_cast<uint32_t>(IntAt(chunk, product - 8)), 0xF0E1D2C5u);
  EXPECT_EQ(IntAt(chunk, product - 4), 12);
  EXPECT_EQ(IntAt(chunk, product), 2);
  EXPECT_EQ(IntAt(chunk, product + 4), 0);
  EXPECT_EQ(IntAt(chunk, product + 8), 0);
  EXPECT_EQ(static_cast<uint32_t>(IntAt(chunk, product + 12)), 0xF0E1D2C6u);
  EXPECT_EQ(IntAt(chunk, product + 16), 0);
  EXPECT_EQ(chunk.Size(), product + 20);
}

TEST(HalvoraState, AStateSavedDuringAMeasurementRestoresItsHistoriesAndSettings) {
  HalvoraRig a;
  // Ebu() and the target both move settings off what a new rig has, so the checks on b cannot pass
  // by default values.
  a.Ebu();
  a.Set(kLoudnessTarget, -24.0);
  a.Play({{3, {-23}}});
  a.fx->ApplyParameterChange(kStoreMemory);
  // Playing on after the store makes the live history differ from the stored one, so a load that
  // swapped the two would show.
  a.Play({{0.3, {-30}}});  // short enough that the later entries are few
  IStateBuffer chunk;
  ASSERT_TRUE(a.fx->SaveChunk(&chunk));

  HalvoraRig b;
  EXPECT_EQ(b.fx->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(b.fx->ilTargetLevel, -24.0);
  EXPECT_EQ(b.fx->weightingMode, 1);
  for (auto [from, to] : {std::pair{&a.fx->LiveHistory(), &b.fx->LiveHistory()},
                          std::pair{&a.fx->StoredHistory(), &b.fx->StoredHistory()}}) {
    // Must stop the test on a mismatch, because the loop below indexes both histories by the count
    // of the first.
    ASSERT_EQ(to->Count(), from->Count());
    for (int i = 0; i < from->Count(); ++i) {
      // memcmp compares padding too, so both sides go through CleanEntry first.
      const HistoryEntry x = CleanEntry(*from->At(i)), y = CleanEntry(*to->At(i));
      EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << i;
    }
  }
  EXPECT_NEAR(b.fx->LiveHistory().At(b.fx->LiveHistory().Count() - 1)->integrated,
              a.fx->LiveHistory().At(a.fx->LiveHistory().Count() - 1)->integrated, 1e-12);
}

TEST(HalvoraState, HistoriesOfOneToThreeEntriesAreKept) {
  HalvoraRig a;
  a.Play({{0.2, {-23}}});
  // 0.2 s gives two entries. Asserting it here keeps the check after the load from passing on an
  // empty history.
  ASSERT_EQ(a.fx->LiveHistory().Count(), 2);
  IStateBuffer chunk;
  a.fx->SaveChunk(&chunk);
  HalvoraRig b;
  b.fx->LoadChunk(chunk);
  EXPECT_EQ(b.fx->LiveHistory().Count(), 2);
}

TEST(HalvoraState, PaddingBytesAreZero) {
  HalvoraRig a;
  a.Play({{0.5, {-23}}});
  IStateBuffer chunk;
  a.fx->SaveChunk(&chunk);
  const auto* bytes = static_cast<const unsigned char*>(chunk.Data());
  // Skips the product version and the live count, 4 bytes each, to reach the first live entry.
  const int first = ProductBody(chunk) + 8;
  for (int i = 0; i < a.fx->LiveHistory().Count(); ++i) {
    const unsigned char* e = bytes + first + 224 * i;
    // Offsets 189 to 191 fill up to the 4-byte boundary at 192, and 219 to 223 fill the tail up to
    // the entry size of 224.
    for (int b : {189, 190, 191, 219, 220, 221, 222, 223}) EXPECT_EQ(e[b], 0) << i << " " << b;
  }
}

// Damaged chunks change nothing: the parameters and both histories stay.
class HalvoraDamagedState : public ::testing::TestWithParam<int> {};

TEST_P(HalvoraDamagedState, LeavesEverythingAsItWas) {
  HalvoraRig a;
  a.Play({{1, {-23}}});
  a.Set(kLoudnessTarget, -30.0);
  IStateBuffer chunk;
  a.fx->SaveChunk(&chunk);
  auto* bytes = static_cast<unsigned char*>(chunk.Data());
  const int product = ProductBody(chunk);
  IStateBuffer damaged;
  switch (GetParam()) {
    // With nothing stored, the last 300 bytes are the closing section (8), the stored count (4)
    // and 288 bytes of live entries: one whole entry and 64 bytes of the one before.
    case 0: damaged.AppendBytes(bytes, chunk.Size() - 300); break;  // cut inside the entries
    // 1 << 30 entries of 224 bytes come to 7 * 2^35 bytes, which wraps to 0 in 32 bits, so a size
    // computed that way would look as if it fitted.
    case 1: {                                                      // a count beyond the capacity
      damaged.AppendBuffer(chunk);
      const int32_t huge = 1 << 30;
      std::memcpy(static_cast<unsigned char*>(damaged.Data()) + product + 4, &huge, 4);
      break;
    }
    // Offset 144 within the first live entry. The number fits an int32_t, but as seconds it is
    // 7.2e12, which does not.
    case 2: {  // an entry whose hours the graph could not add up
      damaged.AppendBuffer(chunk);
      const int32_t hours = 2000000000;
      std::memcpy(static_cast<unsigned char*>(damaged.Data()) + product + 8 + 144, &hours, 4);
      break;
    }
    // Parameter 3 lands here. A saved chunk carries 1 at offset 4.
    default: {  // version 2 in the header
      damaged.AppendBuffer(chunk);
      const int32_t two = 2;
      std::memcpy(static_cast<unsigned char*>(damaged.Data()) + 4, &two, 4);
      break;
    }
  }
  HalvoraRig b;
  // Half a second against the one second in the chunk, so entries taken from it would change the
  // count.
  b.Play({{0.5, {-40}}});
  const int before = b.fx->LiveHistory().Count();
  // A refusal is a negative result; a successful load returns the chunk's size.
  EXPECT_LT(b.fx->LoadChunk(damaged), 0);
  EXPECT_EQ(b.fx->LiveHistory().Count(), before);
  // The rig's own target, not the -30 in the chunk, so parameters applied before the refusal would
  // be caught.
  EXPECT_EQ(b.fx->ilTargetLevel, -18.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HalvoraDamagedState, ::testing::Values(0, 1, 2, 3));

// A project saved by a build whose history took a non-finite value restores: the parameters
// and every entry, the values that are not numbers cleaned to the floor.
TEST(HalvoraState, AStoredValueThatIsNotFiniteIsCleanedNotARefusal) {
  HalvoraRig a;
  a.Play({{1, {-23}}});
  a.Set(kLoudnessTarget, -30.0);
  IStateBuffer chunk;
  a.fx->SaveChunk(&chunk);
  const int firstEntry = ProductBody(chunk) + 8;
  const double nan = NAN, inf = -INFINITY;
  auto* bytes = static_cast<unsigned char*>(chunk.Data());
  // Values start 16 bytes into an entry, 8 bytes each. The NaN goes into the first entry and the
  // infinity into the second, 224 bytes on.
  std::memcpy(bytes + firstEntry + 16 + 8 * kShortTerm, &nan, 8);
  std::memcpy(bytes + firstEntry + 224 + 16 + 8 * kMomentary, &inf, 8);
  HalvoraRig b;
  EXPECT_EQ(b.fx->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(b.fx->ilTargetLevel, -30.0);
  ASSERT_EQ(b.fx->LiveHistory().Count(), a.fx->LiveHistory().Count());
  EXPECT_EQ(b.fx->LiveHistory().At(0)->values[kShortTerm], -144.0);
  EXPECT_EQ(b.fx->LiveHistory().At(1)->values[kMomentary], -144.0);
  // The neighbouring value in the damaged entry must come through unchanged: cleaning works per
  // value, not per entry.
  EXPECT_EQ(b.fx->LiveHistory().At(0)->values[kMomentary], a.fx->LiveHistory().At(0)->values[kMomentary]);
}

TEST(HalvoraState, AProductSectionOfAnotherVersionKeepsTheHistories) {
  HalvoraRig a;
  a.Set(kLoudnessTarget, -30.0);
  IStateBuffer chunk;
  a.fx->SaveChunk(&chunk);
  const int32_t three = 3;
  // The product body opens with its own version, normally 2. Unlike a wrong header version, this
  // one skips just its section: the load still returns the full size and applies the parameters.
  std::memcpy(static_cast<unsigned char*>(chunk.Data()) + ProductBody(chunk), &three, 4);
  HalvoraRig b;
  b.Play({{0.5, {-40}}});
  const int before = b.fx->LiveHistory().Count();
  EXPECT_EQ(b.fx->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(b.fx->LiveHistory().Count(), before);
  EXPECT_EQ(b.fx->ilTargetLevel, -30.0);
}

TEST(HalvoraState, APresetChunkKeepsTheMeasurementRunning) {
  HalvoraRig a;
  a.Set(kLoudnessTarget, -16.0);
  IStateBuffer preset;
  // The body holds parameters alone, with no product section, so loading it has no history to put
  // in place.
  ASSERT_TRUE(SectionedStateChunk::WritePreset(&preset, 1, [&](IStateBuffer& body) {
    return a.fx->SerializeParams(&body);
  }));
  HalvoraRig b;
  b.Play({{1, {-23}}});
  const int before = b.fx->LiveHistory().Count();
  EXPECT_EQ(b.fx->LoadChunk(preset), preset.Size());
  EXPECT_EQ(b.fx->ilTargetLevel, -16.0);
  EXPECT_EQ(b.fx->LiveHistory().Count(), before);
}

// Settings that arrive unchanged keep the measurement, the integrated loudness included: a
// preset chunk of the current settings, a selective factory recall of the preset in use and a
// host re-sending "Gating mode". A real change of the gating does start it again.
class HalvoraUnchangedSettings : public ::testing::TestWithParam<int> {};

TEST_P(HalvoraUnchangedSettings, KeepTheIntegratedLoudness) {
  HalvoraRig rig;
  Halvora& fx = *rig.fx;
  constexpr int kFactory = 1;  // "EBU R128 LUFS +27": G10 gating and K weighting, as the rig sets them
  if (GetParam() == 1) {
    // Selected before the measurement, so that the second selection below recalls the preset
    // already in use.
    ASSERT_TRUE(fx.SelectPreset(kFactory, true));
  }
  rig.Ebu();
  // Needed for ServiceHost() to bring the read-outs into kOutIL, which the checks below read.
  rig.Set(kWriteAutomationData, 1);
  rig.Play({{10, {-23}}});
  const int entries = fx.LiveHistory().Count();
  switch (GetParam()) {
    case 0: {
      IStateBuffer preset;
      ASSERT_TRUE(SectionedStateChunk::WritePreset(&preset, 1, [&](IStateBuffer& body) {
        return fx.SerializeParams(&body);
      }));
      EXPECT_EQ(fx.LoadChunk(preset), preset.Size());
      break;
    }
    case 1: ASSERT_TRUE(fx.SelectPreset(kFactory, true)); break;
    default: rig.Set(kGateMode, 2); break;
  }
  // A restarted measurement would hold only these 0.2 s, less than one 400 ms gating block, and so
  // could not read -23.
  rig.Play({{0.2, {-23}}});
  EXPECT_GT(fx.LiveHistory().Count(), entries);
  EXPECT_NEAR(fx.LiveHistory().At(fx.LiveHistory().Count() - 1)->integrated, -23.0, 0.1);
  fx.ServiceHost();
  EXPECT_NEAR(fx.ParameterAt(kOutIL)->value, -23.0, 0.1);

  // The counterpart: a different gating mode restarts, and 0.2 s later there is no full gating
  // block, so the read-out lies below -100.
  rig.Set(kGateMode, 1);
  rig.Play({{0.2, {-23}}});
  fx.ServiceHost();
  EXPECT_LT(fx.ParameterAt(kOutIL)->value, -100.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HalvoraUnchangedSettings, ::testing::Values(0, 1, 2));

}  // namespace
