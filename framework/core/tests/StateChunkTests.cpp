/*
 * Checks the two plain state forms of a plug-in, the binary block of doubles and the
 * length-prefixed XML document. Chunks are either written by one plug-in and read by a fresh one,
 * or put together by hand with damage in a known place. Reads return the position after what they
 * consumed, or -1, and after -1 the values, the preset name and the applied record must be
 * untouched. A comparison of stored values with the current ones closes the set.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

namespace {

using Values = std::vector<double>;
const Values kDefaults = {0.0, 1.0, 0.0, 1.0};

// The block has no header, count or marker, so a value's meaning comes from its place alone.
std::string BinaryBlock(const Values& values) {
  std::string out;
  for (double v : values) out += Double(v);
  return out;
}

TEST(StateChunk, BinaryBlockIsOneDoublePerParameterAndRoundTrips) {
  StateTestPlugin source;
  source.SetValues({1.5, 2.0, 1.0, 0.75});
  Bytes chunk;
  ASSERT_TRUE(source.WriteState(&chunk));
  EXPECT_EQ(chunk.str(), BinaryBlock({1.5, 2.0, 1.0, 0.75}));

  StateTestPlugin target;
  // The result is a position and not a count: four doubles from 0 end at 32. Started at 4, as in
  // the next test, the same block ends at 36.
  EXPECT_EQ(target.ReadState(&chunk, 0), 32);
  EXPECT_EQ(target.Values(), (Values{1.5, 2.0, 1.0, 0.75}));
  EXPECT_EQ(target.applied, (std::vector<int>{0, 1, 2, 3}));
}

TEST(StateChunk, BinaryReadClampsAndSelectiveReadKeepsUnstoredParameters) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Before the block: 4 bytes of something else; after it: more than this plug-in reads.
  const Bytes chunk("skip" + BinaryBlock({100.0, -5.0, nan, 3.0}) + Double(7.0));
  StateTestPlugin full;
  EXPECT_EQ(full.ReadStateSelective(&chunk, 4, false), 36);
  // Gain 100 is cut to its upper limit 24, mode -5 is raised to 0, and the GUI scale 3 comes down
  // to 2.
  EXPECT_EQ(full.Values(), (Values{24.0, 0.0, 0.0, 2.0}));  // a NaN reads as 0, then clamped

  StateTestPlugin selective;
  // The GUI scale is skipped but its 8 bytes still count, so the end is 36 as in the full read.
  EXPECT_EQ(selective.ReadStateSelective(&chunk, 4, true), 36);
  EXPECT_EQ(selective.Values(), (Values{24.0, 0.0, 0.0, 1.0}));  // the GUI scale kept
}

TEST(StateChunk, DamagedBinaryBlocksSetNothing) {
  const std::string whole = BinaryBlock({5.0, 2.0, 1.0, 1.5});
  // Stops at 31 bytes, one short of a whole block. Even where three complete doubles are present,
  // none of them may be set.
  for (size_t length = 0; length < whole.size(); ++length) {
    const Bytes chunk(whole.substr(0, length));
    StateTestPlugin plugin;
    EXPECT_EQ(plugin.ReadState(&chunk, 0), -1) << length;
    EXPECT_EQ(plugin.Values(), kDefaults) << length;
    EXPECT_TRUE(plugin.applied.empty()) << length;
  }
  const Bytes chunk(whole);
  // Position 1 leaves 31 bytes, one too few; -8 is a whole double before the start; 33 and 1 << 30
  // lie past the end.
  for (int pos : {-1, -8, 1, 33, 1 << 30}) {
    StateTestPlugin plugin;
    EXPECT_EQ(plugin.ReadState(&chunk, pos), -1) << pos;
    EXPECT_EQ(plugin.Values(), kDefaults) << pos;
  }
}

struct RefusingPlugin : StateTestPlugin {
  using StateTestPlugin::StateTestPlugin;
  bool AllowStateTransfer(int) override { return false; }
};

// Refusing a transfer is not an error. Writing succeeds with nothing in the chunk, and reading
// moves past the whole state. The change calls still come for all four parameters although no
// value moved, so code reacting to them can't assume a new value.
TEST(StateChunk, RefusedTransferWritesNothingAndReadsWithoutSetting) {
  for (bool xml : {false, true}) {
    RefusingPlugin plugin(xml);
    Bytes chunk;
    EXPECT_TRUE(plugin.WriteState(&chunk));
    EXPECT_EQ(chunk.Size(), 0);
    StateTestPlugin source(xml);
    source.SetValues({3.0, 2.0, 1.0, 1.5});
    // Goes into the same buffer, which works because the refused write left it empty and the state
    // starts at 0.
    ASSERT_TRUE(source.WriteState(&chunk));
    EXPECT_EQ(plugin.ReadState(&chunk, 0), chunk.Size()) << xml;
    EXPECT_EQ(plugin.Values(), kDefaults) << xml;
    EXPECT_EQ(plugin.applied, (std::vector<int>{0, 1, 2, 3})) << xml;
  }
}

TEST(XmlState, ChunkIsALengthAndTheDocumentAndRoundTripsToSixDecimals) {
  StateTestPlugin source(true);
  source.SetPresetName(0, "Init & <more>");
  source.SetValues({1.23456789, 2.0, 1.0, 0.75});
  Bytes chunk;
  ASSERT_TRUE(source.WriteState(&chunk));
  int32_t length = 0;
  ASSERT_EQ(chunk.ReadInt32(0, &length), 4);
  // The length counts the document without its own 4 bytes.
  ASSERT_EQ(length, chunk.Size() - 4);
  const std::string text = chunk.str().substr(4);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n", 0), 0u);
  EXPECT_NE(text.find("    <Preset name=\"Init &amp; &lt;more&gt;\">\n"), std::string::npos);
  EXPECT_NE(text.find("            <Param name=\"Gain\" val=\"1.234568\" />\n"), std::string::npos);
  EXPECT_NE(text.find("            <Param name=\"GUI Scale\" val=\"0.750000\" />\n"), std::string::npos);

  StateTestPlugin target(true);
  EXPECT_EQ(target.ReadState(&chunk, 0), chunk.Size());
  // Six decimals are all the text keeps, so the gain comes back as 1.234568 and not as 1.23456789.
  // The other values fit exactly.
  EXPECT_EQ(target.Values(), (Values{1.234568, 2.0, 1.0, 0.75}));
  EXPECT_STREQ(target.PresetName(0), "Init & <more>");
  EXPECT_EQ(target.applied, (std::vector<int>{0, 1, 2, 3}));

  StateTestPlugin selective(true);
  EXPECT_EQ(selective.ReadStateSelective(&chunk, 0, true), chunk.Size());
  EXPECT_EQ(selective.Values(), (Values{1.234568, 2.0, 1.0, 1.0}));
}

// Leaves out the line breaks and indents the writer produces and names version 0.1, while the
// plug-in calls itself 1.3.1. The reader has to accept both differences; a different product name
// is refused.
std::string Document(const std::string& params, const char* product = "Morvane") {
  return std::string("<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><PluginVendor>Quenfield</PluginVendor>"
                     "<PluginName>") + product + "</PluginName><PluginVersion>0.1</PluginVersion>"
         "<Preset name=\"From file\"><Parameter>" + params + "</Parameter></Preset></PresetXMLTree>";
}

TEST(XmlState, MatchesParametersByName) {
  // Another order, an unknown name, a value out of range, and parameters left out.
  const Bytes chunk(Text(Document("<Param name=\"Mode\" val=\"2\"/><Param name=\"Old\" val=\"9\"/>"
                                  "<Param name=\"Gain\" val=\"-99\"/>")));
  StateTestPlugin plugin(true);
  // Bypass and GUI scale start away from their defaults, so the check tells parameters that kept
  // their value from parameters that were reset. Gain -99 ends at its lower limit -24.
  plugin.SetValues({0.0, 0.0, 1.0, 1.5});
  EXPECT_EQ(plugin.ReadState(&chunk, 0), chunk.Size());
  EXPECT_EQ(plugin.Values(), (Values{-24.0, 2.0, 1.0, 1.5}));
  EXPECT_STREQ(plugin.PresetName(0), "From file");
}

TEST(XmlState, RefusedTextsSetNothing) {
  const std::string two = "<Param name=\"Gain\" val=\"3\"/><Param name=\"Mode\" val=\"2\"/>";
  const std::string good = Document(two);
  // The foreign element follows two good parameters, which must not be set on the way to it. The
  // huge length overflows a 32-bit int once the 4 bytes of the field are added. The text cut short
  // has a length that matches it, so the document itself has to be found incomplete.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"other product", Text(Document(two, "Pellinor"))},
      {"foreign element after two params", Text(Document(two + "<Other/>"))},
      {"empty Parameter", Text(Document(""))},
      {"length past the end", Int32(static_cast<uint32_t>(good.size() + 1)) + good},
      {"huge length", Int32(0x7fffffff) + good},
      {"negative length", Int32(0xffffffff) + good},
      {"zero length", Int32(0) + good},
      {"text cut short", Text(good.substr(0, good.size() - 10))},
      {"short length field", std::string("\x01\x00", 2)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    const Bytes chunk(c.bytes);
    StateTestPlugin plugin(true);
    EXPECT_EQ(plugin.ReadState(&chunk, 0), -1) << c.what;
    EXPECT_EQ(plugin.Values(), kDefaults) << c.what;
    EXPECT_STREQ(plugin.PresetName(0), "empty 0") << c.what;
    EXPECT_TRUE(plugin.applied.empty()) << c.what;
  }
}

TEST(StateChunk, StateEqualsCurrentComparesInSinglePrecision) {
  StateTestPlugin plugin;
  plugin.SetValues({0.1, 1.0, 0.0, 1.0});
  // The second argument is the index at which the values start, so the 99.0 in front must be
  // passed over. As floats 0.1 and 0.1000001 still differ, so the match needs some tolerance; a
  // gap of 0.00002 is already too wide for it.
  const double close[] = {99.0, 0.1000001, 1.0, 0.0, 1.0};
  const double apart[] = {99.0, 0.10002, 1.0, 0.0, 1.0};
  EXPECT_TRUE(plugin.StateEqualsCurrent(close, 1));
  EXPECT_FALSE(plugin.StateEqualsCurrent(apart, 1));
  plugin.xmlState = true;
  // The values that matched a moment ago no longer count as equal once the plug-in keeps its state
  // as XML.
  EXPECT_FALSE(plugin.StateEqualsCurrent(close, 1));
}

}  // namespace
