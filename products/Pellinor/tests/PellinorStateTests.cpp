/*
 * Checks the saved state as bytes and as behaviour. Chunks are taken from one instance, read at
 * fixed offsets or altered in place, and loaded into the same or another instance, whose
 * parameters, reference points and newly saved bytes are then compared. The offsets depend on the
 * length of the parameter text, so tests read that length first and count on from it. Full loads,
 * selective reads and refused chunks are told apart by the returned position and by what has
 * changed. The last test leaves chunks aside and follows committed points into the curve.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "framework/core/IScopedLock.h"
#include "products/Pellinor/tests/PellinorTesting.h"

namespace {

using namespace pellinor;

uint32_t Int32At(const std::string& bytes, size_t pos) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + pos, 4);
  return value;
}
// The points follow a text of any length and may lie at any alignment, so the bytes are copied
// rather than read through a double pointer.
double DoubleAt(const std::string& bytes, size_t pos) {
  double value = 0;
  std::memcpy(&value, bytes.data() + pos, 8);
  return value;
}
// The length is given because small numbers contain zero bytes: 5 would otherwise come out as a
// single character on a little-endian machine.
std::string Int32Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Every parameter at a random value of its range, as a host's automation leaves them.
void Randomise(Pellinor& plugin, unsigned seed) {
  // A fixed seed gives the same values on each run, and different seeds give the tests settings
  // that differ from each other.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < plugin.NumParameters(); ++i) plugin.SetParameterFromHost(i, unit(random));
}

class PellinorState : public PellinorTest {
 protected:
  // The vector holds the frequencies and then the levels, so the second pointer starts bandCount
  // values in.
  void WithReference(Pellinor& plugin) {
    const std::vector<double> points = SomeReference(plugin);
    plugin.CommitReference(points.data(), points.data() + plugin.reference.bandCount);
  }
};

// The chunk field by field: header, the XML parameter section, the reference section (empty while
// no reference is held), the closing section.
TEST_F(PellinorState, TheChunkHoldsTheParametersAndTheReference) {
  for (bool reference : {false, true}) {
    SCOPED_TRACE(reference ? "with a reference" : "without");
    PellinorPtr plugin = Make();
    if (reference) WithReference(*plugin);
    const std::string chunk = Chunk(*plugin);
    // Eight 4-byte words are there even when the sections are empty: four marks, the version and
    // three section lengths, 32 bytes in all.
    ASSERT_GE(chunk.size(), 32u);
    EXPECT_EQ(Int32At(chunk, 0), 0xF0E1D2C3u);
    EXPECT_EQ(Int32At(chunk, 4), 4u);
    EXPECT_EQ(Int32At(chunk, 8), 0xF0E1D2C4u);
    const uint32_t l1 = Int32At(chunk, 12);
    // l1 includes the word that holds the text's length. The text therefore starts at 20 with l1 -
    // 4 bytes, and the next section at 16 + l1.
    EXPECT_EQ(l1, 4 + Int32At(chunk, 16));  // the text's length, then the text
    const std::string document = chunk.substr(20, l1 - 4);
    EXPECT_EQ(document.find("<?xml version=\"1.0\""), 0u);
    EXPECT_NE(document.find("<PresetXMLTree version=\"1\">"), std::string::npos);
    EXPECT_NE(document.find("<PluginName>Pellinor</PluginName>"), std::string::npos);
    EXPECT_NE(document.find("<PluginVersion>3.1.3</PluginVersion>"), std::string::npos);
    EXPECT_NE(document.find("<Param name=\"Freq 12\" val=\"18000.000000\" />"), std::string::npos);
    EXPECT_NE(document.find("<Param name=\"Toggle Tooltips\""), std::string::npos);
    EXPECT_EQ(Int32At(chunk, 16 + l1), 0xF0E1D2C5u);
    const uint32_t l2 = Int32At(chunk, 20 + l1);
    const int n = plugin->reference.bandCount;
    EXPECT_EQ(n, 134);
    if (reference) {
      // A flag word and a count word, then two doubles a point: 8 + 16 x 134 = 2152. Without a
      // reference the two words are left out as well, and l2 is 0.
      ASSERT_EQ(l2, 8u + 16u * n);
      EXPECT_EQ(Int32At(chunk, 24 + l1), 1u);
      EXPECT_EQ(Int32At(chunk, 28 + l1), uint32_t(n));
      const std::vector<double> points = ReferencePoints(*plugin);
      for (int i = 0; i < 2 * n; ++i) EXPECT_EQ(DoubleAt(chunk, 32 + l1 + 8 * i), points[i]) << i;
    } else {
      EXPECT_EQ(l2, 0u);
    }
    EXPECT_EQ(Int32At(chunk, 24 + l1 + l2), 0xF0E1D2C6u);
    EXPECT_EQ(Int32At(chunk, 28 + l1 + l2), 0u);
    EXPECT_EQ(chunk.size(), 32u + l1 + l2);
  }
}

TEST_F(PellinorState, RandomisedAndRestoredTheStateSavesTheSameBytes) {
  PellinorPtr source = Make();
  Randomise(*source, 3);
  WithReference(*source);
  const std::string saved = Chunk(*source);

  // Other values first, so that the load has something to bring back.
  Randomise(*source, 4);
  Bytes chunk(saved);
  // The returned position is the end of the chunk, which shows that it was read through to the
  // closing section.
  ASSERT_EQ(source->LoadChunk(chunk), int(saved.size()));
  EXPECT_EQ(Chunk(*source), saved);

  PellinorPtr restored = Make();
  ASSERT_EQ(restored->LoadChunk(chunk), int(saved.size()));
  // These can be equal to the bit because the source has loaded the chunk too: both now hold the
  // values as the text's decimals give them, not the random ones first set.
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(ReferencePoints(*restored), ReferencePoints(*source));
  EXPECT_TRUE(restored->reference.ready);
  // The band state holds the frequency rounded to three decimals while the parameter keeps its
  // own: 1234.56789 becomes 1234.568.
  EXPECT_EQ(restored->bands.frequency[11], std::floor(source->ParameterAt(97)->value * 1000 + 0.5) / 1000);
  EXPECT_EQ(restored->mirror.guiScale, int(source->ParameterAt(kGuiScale)->value));
  EXPECT_EQ(Chunk(*restored), saved);
}

// What is not a whole chunk of Pellinor's is refused and changes nothing: no parameter, no
// reference.
TEST_F(PellinorState, AForeignOrDamagedChunkChangesNothing) {
  PellinorPtr source = Make();
  Randomise(*source, 5);
  WithReference(*source);
  const std::string saved = Chunk(*source);
  const uint32_t l1 = Int32At(saved, 12);

  std::string doubles;
  // 138 doubles with no mark, version or length in front of them.
  for (int i = 0; i < 138; ++i) {
    const double v = 0.25;
    doubles.append(reinterpret_cast<const char*>(&v), 8);
  }
  std::string version5 = saved;
  version5.replace(4, 4, Int32Bytes(5));
  std::string otherProduct = saved;
  // Old and new text are both 20 characters long, so the length words still fit and the name is
  // all that differs.
  otherProduct.replace(otherProduct.find("<PluginName>Pellinor"), 20, "<PluginName>Pellinox");
  std::string badPoint = saved;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Frequency number 7, counted from 0, in a section whose length and count are still right.
  badPoint.replace(32 + l1 + 8 * 7, 8, std::string(reinterpret_cast<const char*>(&nan), 8));
  std::string descending = saved;
  const double high = 30000.0;
  // The first frequency becomes 30000, above the second at about 10.6.
  descending.replace(32 + l1, 8, std::string(reinterpret_cast<const char*>(&high), 8));
  std::string wrongSize = saved;
  // The length word says 2144 instead of 2152, while the count word still says 134 points.
  wrongSize.replace(20 + l1, 4, Int32Bytes(8 + 16 * 134 - 8));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a bare block of doubles", doubles},
      {"version 5", version5},
      {"another product", otherProduct},
      {"a point not a number", badPoint},
      {"frequencies not ascending", descending},
      {"a reference of the wrong size", wrongSize},
      {"no closing section", saved.substr(0, saved.size() - 8)},
  };

  // Has random values but no reference, so a refused chunk that set a single parameter or brought
  // its reference would be seen.
  PellinorPtr plugin = Make();
  Randomise(*plugin, 6);
  const std::vector<double> values = Values(*plugin), points = ReferencePoints(*plugin);
  const std::string before = Chunk(*plugin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes chunk(c.bytes);
    EXPECT_EQ(plugin->ReadState(&chunk, 0), -1);
    EXPECT_EQ(Values(*plugin), values);
    EXPECT_EQ(ReferencePoints(*plugin), points);
    EXPECT_FALSE(plugin->reference.ready);
  }
  // Cut anywhere: nothing.
  for (size_t length = 0; length < saved.size(); length += 7) {
    Bytes cut(saved.substr(0, length));
    ASSERT_EQ(plugin->ReadState(&cut, 0), -1) << length;
  }
  // Checked once at the end: had one of the cuts changed a parameter or the reference, the saved
  // bytes would differ.
  EXPECT_EQ(Chunk(*plugin), before);
}

// A reference of another point count is passed over: the parameters apply, the reference stays.
TEST_F(PellinorState, AReferenceOfAnotherCountKeepsTheReference) {
  PellinorPtr source = Make();
  source->SetParameterFromHost(kOutputGain, 0.75);
  const std::string saved = Chunk(*source);
  const uint32_t l1 = Int32At(saved, 12);
  // A flag of 1, a count of 3 and six doubles make a well-formed section of 8 + 48 = 56 bytes.
  std::string section = Int32Bytes(1) + Int32Bytes(3);
  for (double v : {10.0, 100.0, 1000.0, 1.0, 2.0, 3.0}) section.append(reinterpret_cast<const char*>(&v), 8);
  // The source holds no reference, so its section is just a length of 0 at 20 + l1. That word is
  // replaced, and the closing section follows from 24 + l1.
  std::string other = saved.substr(0, 20 + l1) + Int32Bytes(uint32_t(section.size())) + section +
                      saved.substr(24 + l1);

  PellinorPtr plugin = Make();
  WithReference(*plugin);
  const std::vector<double> points = ReferencePoints(*plugin);
  Bytes chunk(other);
  // The full length comes back, so the section passed over is skipped and the closing one still
  // read.
  EXPECT_EQ(plugin->LoadChunk(chunk), int(other.size()));
  EXPECT_EQ(plugin->ParameterAt(kOutputGain)->value, source->ParameterAt(kOutputGain)->value);
  EXPECT_EQ(ReferencePoints(*plugin), points);
}

// A preset from the menu (a selective read) sets the named parameters only and keeps the
// reference.
TEST_F(PellinorState, ASelectiveReadSetsThePresetParametersOnly) {
  PellinorPtr source = Make();
  Randomise(*source, 7);
  WithReference(*source);
  const std::string saved = Chunk(*source);
  Bytes chunk(saved);
  ASSERT_EQ(source->LoadChunk(chunk), int(saved.size()));  // the values as the document holds them

  PellinorPtr plugin = Make();
  const std::vector<double> before = Values(*plugin);
  ASSERT_EQ(plugin->ReadStateSelective(&chunk, 0, true), int(saved.size()));
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    // storeFlag marks the parameters a preset sets; the others must keep what they held before the
    // read.
    const double expected = plugin->ParameterAt(i)->storeFlag ? source->ParameterAt(i)->value : before[i];
    EXPECT_EQ(plugin->ParameterAt(i)->value, expected) << plugin->ParameterAt(i)->Name();
  }
  EXPECT_FALSE(plugin->reference.ready);
}

// The reference curve is the points resampled onto the analyser's bins at the current rate.
TEST_F(PellinorState, TheReferenceCurveFollowsThePoints) {
  PellinorPtr plugin = Make();
  const int n = plugin->reference.bandCount;
  std::vector<double> points(2 * n);
  for (int i = 0; i < n; ++i) {
    // Points 200 Hz apart with levels on a straight line: interpolating linearly between any two
    // gives twice the frequency, so the expected curve needs no table.
    points[i] = 10.0 + 200.0 * i;
    points[n + i] = 2.0 * points[i];  // a level rising with frequency
  }
  plugin->CommitReference(points.data(), points.data() + n);
  const ReferenceData& r = plugin->reference;
  ASSERT_EQ(r.curveLength, 4096);
  // At 48000, bin 100 lies at 100 x 24000 / 4095 = 586.08 Hz and should hold 1172.16. Bin 2 is at
  // 11.7 Hz there, just above the first point at 10.
  for (int j : {2, 100, 1000, 3000}) {
    const double f = j * (plugin->sampleRate / 2) / (r.curveLength - 1);
    EXPECT_NEAR(r.curve[j], 2.0 * f, 1e-9) << j;
  }
}

}  // namespace
