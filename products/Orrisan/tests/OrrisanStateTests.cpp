// Orrisan's state chunk and reference-curve files: the layout, round trips (with a reference, in
// the XML form), chunks it refuses without changing anything, and files of either resolution.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "framework/core/IScopedLock.h"
#include "products/Orrisan/tests/OrrisanTesting.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

namespace {

using namespace orrisan;
using namespace product_signals;

uint32_t Int32At(const std::string& bytes, size_t pos) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + pos, 4);
  return value;
}
void PutInt32(std::string& bytes, size_t pos, uint32_t value) { std::memcpy(bytes.data() + pos, &value, 4); }

void Randomise(Orrisan& plugin, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < plugin.NumParameters(); ++i)
    if (i != kReset) plugin.SetParameterFromHost(i, unit(random));
}

std::vector<double> Levels(const Orrisan& plugin) {
  return std::vector<double>(plugin.reference.levels.get(), plugin.reference.levels.get() + plugin.reference.count);
}

void SetSomeReference(Orrisan& plugin, double scale) {
  std::vector<double> levels(size_t(plugin.reference.count));
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = scale * (1.0 + double(i % 7));
  plugin.CommitReference(levels.data());
}

class OrrisanState : public OrrisanTest {
 public:
  std::string Path(const char* name) const { return dataFolder + name; }
};

// Header, the parameters as 137 doubles, the reference section (version 1, the count, the points'
// frequencies and levels), the closing section.
TEST_F(OrrisanState, TheChunkHoldsTheParametersAndTheReference) {
  OrrisanPtr plugin = Make();
  const std::string chunk = Chunk(*plugin);
  const int count = plugin->reference.count;
  ASSERT_GT(count, 1);
  EXPECT_EQ(Int32At(chunk, 0), 0xF0E1D2C3u);
  EXPECT_EQ(Int32At(chunk, 4), 4u);
  EXPECT_EQ(Int32At(chunk, 8), 0xF0E1D2C4u);
  EXPECT_EQ(Int32At(chunk, 12), 137u * 8u);
  const size_t product = 16 + 137 * 8;
  EXPECT_EQ(Int32At(chunk, product), 0xF0E1D2C5u);
  EXPECT_EQ(Int32At(chunk, product + 4), 8u + 16u * uint32_t(count));
  EXPECT_EQ(Int32At(chunk, product + 8), 1u);
  EXPECT_EQ(Int32At(chunk, product + 12), uint32_t(count));
  const size_t closing = product + 8 + 8 + 16 * size_t(count);
  EXPECT_EQ(Int32At(chunk, closing), 0xF0E1D2C6u);
  EXPECT_EQ(Int32At(chunk, closing + 4), 0u);
  EXPECT_EQ(chunk.size(), closing + 8);
}

TEST_F(OrrisanState, RoundTripsWithAReferenceAndInTheXmlForm) {
  for (bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "XML" : "binary");
    OrrisanPtr source = Make();
    source->xmlState = xml;
    Randomise(*source, 3);
    // The two parameters named "Main Meter Mode" keep their own values.
    Set(*source, kMainMeterMode, 3);
    Set(*source, kMainMeterChannelMode, 5);
    SetSomeReference(*source, 0.5);
    // The XML form keeps six decimals: the values as it gives them back.
    if (xml) {
      Bytes own(Chunk(*source));
      ASSERT_GT(source->LoadChunk(own), 0);
    }
    const std::string saved = Chunk(*source);
    if (xml) {
      EXPECT_NE(saved.find("PresetXMLTree"), std::string::npos);
    }
    OrrisanPtr restored = Make();
    restored->xmlState = xml;
    Bytes chunk(saved);
    ASSERT_EQ(restored->LoadChunk(chunk), int(saved.size()));
    EXPECT_EQ(Values(*restored), Values(*source));
    EXPECT_EQ(restored->ParameterAt(kMainMeterMode)->value, 3);
    EXPECT_EQ(restored->ParameterAt(kMainMeterChannelMode)->value, 5);
    EXPECT_EQ(Levels(*restored), Levels(*source));
    EXPECT_EQ(Chunk(*restored), saved);
  }
}

// A reference of another point count (an analyser of another resolution) is passed over; the
// parameters still apply.
TEST_F(OrrisanState, AReferenceOfAnotherCountKeepsTheReference) {
  OrrisanPtr source = Make();
  Set(*source, BandParam(3, kFilterGain), 7.5);
  std::string saved = Chunk(*source);
  // The same chunk with a section of one point fewer.
  const size_t product = 16 + 137 * 8;
  const int count = source->reference.count;
  std::string shorter = saved.substr(0, product + 8);
  PutInt32(shorter, product + 4, 8u + 16u * uint32_t(count - 1));
  std::string body = saved.substr(product + 8, 8 + 16 * size_t(count - 1));
  PutInt32(body, 4, uint32_t(count - 1));
  shorter += body + saved.substr(saved.size() - 8);
  OrrisanPtr restored = Make();
  SetSomeReference(*restored, 2.0);
  const std::vector<double> before = Levels(*restored);
  Bytes chunk(shorter);
  ASSERT_EQ(restored->LoadChunk(chunk), int(shorter.size()));
  EXPECT_EQ(restored->ParameterAt(BandParam(3, kFilterGain))->value, 7.5);
  EXPECT_EQ(Levels(*restored), before);
}

// Refused whole: nothing changes, and the reader says so.
TEST_F(OrrisanState, ChunksItRefuseChangeNothing) {
  OrrisanPtr source = Make();
  Randomise(*source, 5);
  SetSomeReference(*source, 3.0);
  const std::string saved = Chunk(*source);
  std::string wrongVersion = saved;
  PutInt32(wrongVersion, 4, 3);
  std::string noHeader = saved.substr(16, 137 * 8);  // the parameter block alone
  std::string cutInReference = saved.substr(0, saved.size() - 100);
  std::string sizeBeyondTheEnd = saved;
  PutInt32(sizeBeyondTheEnd, 16 + 137 * 8 + 4, 0x7FFFFFF0u);
  std::string nonFiniteLevel = saved;
  const double nan = std::nan("");
  std::memcpy(nonFiniteLevel.data() + saved.size() - 16, &nan, 8);
  const std::pair<const char*, std::string> cases[] = {{"another version", wrongVersion},
                                                        {"no header", noHeader},
                                                        {"cut within the reference", cutInReference},
                                                        {"a size beyond the end", sizeBeyondTheEnd},
                                                        {"a level that is not a number", nonFiniteLevel},
                                                        {"empty", std::string()}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    OrrisanPtr plugin = Make();
    SetSomeReference(*plugin, 1.0);
    const std::vector<double> values = Values(*plugin), levels = Levels(*plugin);
    Bytes chunk(bytes);
    EXPECT_LT(plugin->ReadState(&chunk, 0), 0);
    EXPECT_EQ(Values(*plugin), values);
    EXPECT_EQ(Levels(*plugin), levels);
  }
}

// A preset slot's chunk (an empty product section) sets the parameters presets carry and keeps
// the reference.
TEST_F(OrrisanState, APresetChunkKeepsTheReference) {
  OrrisanPtr plugin = Make();
  SetSomeReference(*plugin, 4.0);
  const std::vector<double> levels = Levels(*plugin);
  ASSERT_TRUE(plugin->SelectPreset(3, true));
  EXPECT_EQ(Levels(*plugin), levels);
  EXPECT_EQ(plugin->ParameterAt(BandParam(0, kFilterActive))->value, 1);
}

// The background tick builds the analysers of a "HiRes Analyzer" change beside the test's thread.
using OrrisanThreadsAnalysers = OrrisanState;

TEST_F(OrrisanThreadsAnalysers, ReferenceFilesOfTheLiveSpectrumLoadAgainInEitherResolution) {
  for (int hiRes : {0, 1}) {
    SCOPED_TRACE(hiRes ? "HiRes" : "normal");
    OrrisanPtr plugin = MakeAt(48000.0, 512, false);
    Set(*plugin, kHiResAnalyzer, hiRes);
    // As the background tick does it, whichever comes first; a try that finds the lock taken
    // tries again.
    auto bins = [&] {
      IScopedLock lock(&plugin->instanceLock);
      return plugin->preAnalyser.bins;
    };
    for (int attempt = 0; attempt < 10000 && bins() != (hiRes ? 16384 : 4096); ++attempt) {
      plugin->ReshapeAnalysers();
      std::this_thread::yield();
    }
    EXPECT_EQ(bins(), hiRes ? 16384 : 4096);
    RunBlocks(*plugin, {Noise(48000, 7), Noise(48000, 8)}, 2, 512);
    const std::string path = Path("capture.ref");
    ASSERT_TRUE(plugin->WriteReferenceCurveFile(path.c_str()));
    std::vector<double> frequencies, levels;
    ASSERT_TRUE(ReadReferenceFilePoints(path.c_str(), frequencies, levels));
    OrrisanPtr other = Make();
    ASSERT_TRUE(other->ReadReferenceCurveFile(path.c_str()));
    // On the reference's own points the file's levels, interpolated where the points differ.
    std::vector<double> expected(size_t(other->reference.count));
    MapReferenceLevels(frequencies.data(), levels.data(), int(frequencies.size()), other->reference.frequencies.get(),
                       expected.data(), other->reference.count);
    EXPECT_EQ(Levels(*other), expected);
    double energy = 0;
    for (double level : Levels(*other)) energy += std::fabs(level);
    EXPECT_GT(energy, 0.0);
  }
}

TEST_F(OrrisanState, AFileOfOtherPointsIsInterpolatedOntoTheReferencesPoints) {
  const std::string path = Path("three.ref");
  const double frequencies[3] = {100.0, 1000.0, 10000.0}, levels[3] = {-10.0, 0.0, 20.0};
  ASSERT_TRUE(WriteReferenceFile(path.c_str(), 3, frequencies, levels));
  OrrisanPtr plugin = Make();
  ASSERT_TRUE(plugin->ReadReferenceCurveFile(path.c_str()));
  const OrrisanReference& r = plugin->reference;
  for (int i = 0; i < r.count; ++i) {
    const double f = r.frequencies[i];
    const double expected = f <= 100 ? -10 : f >= 10000 ? 20 : f <= 1000 ? -10 + 10 * std::log10(f / 100) : 20 * std::log10(f / 1000);
    EXPECT_NEAR(r.levels[i], expected, 1e-9) << f << " Hz";
  }
}

// All or nothing: a file that is cut, damaged or not one at all leaves the reference as it was.
TEST_F(OrrisanState, BadReferenceFilesLeaveTheReference) {
  const std::string good = Path("good.ref");
  const double frequencies[4] = {100.0, 200.0, 400.0, 800.0}, levels[4] = {1, 2, 3, 4};
  ASSERT_TRUE(WriteReferenceFile(good.c_str(), 4, frequencies, levels));
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string wrongMarker = bytes, wrongVersion = bytes, countTooLarge = bytes, descending = bytes;
  PutInt32(wrongMarker, 0, 0xF0F0F002u);
  PutInt32(wrongVersion, 4, 2);
  PutInt32(countTooLarge, 8, 0x10000000u);
  const double lower = 50.0;
  std::memcpy(descending.data() + 12 + 8, &lower, 8);
  const std::pair<const char*, std::string> cases[] = {{"cut", bytes.substr(0, bytes.size() - 8)},
                                                        {"another marker", wrongMarker},
                                                        {"another version", wrongVersion},
                                                        {"a count the file does not hold", countTooLarge},
                                                        {"frequencies that fall", descending},
                                                        {"too short for a header", bytes.substr(0, 10)}};
  for (const auto& [what, content] : cases) {
    SCOPED_TRACE(what);
    const std::string path = Path("bad.ref");
    std::ofstream(path, std::ios::binary) << content;
    OrrisanPtr plugin = Make();
    SetSomeReference(*plugin, 1.0);
    const std::vector<double> before = Levels(*plugin);
    EXPECT_FALSE(plugin->ReadReferenceCurveFile(path.c_str()));
    EXPECT_EQ(Levels(*plugin), before);
  }
  OrrisanPtr plugin = Make();
  EXPECT_FALSE(plugin->ReadReferenceCurveFile(Path("missing.ref").c_str()));
  // A file that cannot be written is a failure, not a success.
  EXPECT_FALSE(plugin->WriteReferenceCurveFile(Path("no/such/folder/x.ref").c_str()));
}

}  // namespace
