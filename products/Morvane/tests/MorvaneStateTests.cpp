/*
 * Checks how Morvane's settings and its A/B store are saved to a chunk of bytes and read back: the
 * exact framing, full and selective reads, and the refusal of cut, damaged or foreign data. The
 * round trips move a source plugin off its defaults, save it with Chunk, load the bytes into a
 * fresh plugin and compare Values and AbValues of the two. Tests that edit the document find it
 * through the chunk's length fields and must rebuild those fields, or the framing would no longer
 * fit.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/core/testing/CommaLocale.h"
#include "products/Morvane/tests/MorvaneTesting.h"

namespace {

using namespace morvane;

// Copies the bytes because pos need not be aligned for a uint32_t. The caller makes sure that four
// bytes exist from pos on.
uint32_t Int32At(const std::string& bytes, size_t pos) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + pos, 4);
  return value;
}
std::string Int32Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// A value for every parameter away from its default, inside its range and on its step, with a
// decimal form the six decimals of the document hold exactly.
void MoveAwayFromDefaults(Morvane& plugin, double fraction) {
  for (int i = 0; i < plugin.NumParameters(); ++i) {
    IParamValue* p = plugin.ParameterAt(i);
    double v = p->minimum + fraction * (p->maximum - p->minimum);
    // Rounds to the nearest step counted from the minimum: over a range of 0 to 15 in steps of 1,
    // a fraction of 0.37 gives 5.55 and then 6. If 6 is the default, the next line takes 7; at the
    // top of the range it steps down instead.
    v = p->minimum + std::round((v - p->minimum) / p->step) * p->step;
    if (v == p->defaultValue) v = v + p->step <= p->maximum ? v + p->step : v - p->step;
    char text[64];
    // Going through three decimals drops the residue of the step arithmetic and leaves the double
    // nearest to a short decimal. Written with six decimals and read back it is the same double,
    // so the tests can compare exactly.
    std::snprintf(text, sizeof text, "%.3f", v);
    p->value = std::strtod(text, nullptr);
  }
  plugin.ApplyAllParameterChanges();
}

class MorvaneState : public MorvaneTest {};

// The document's length is at 16 and its text at 20; a marker follows at 16 + s1, s2 at 20 + s1,
// the store's length at 24 + s1 and its text at 28 + s1, then 8 closing bytes. s1 and s2 each
// count the 4-byte length field after them as well as the text.
TEST_F(MorvaneState, TheChunkFramesTheDocumentAndTheAbStore) {
  MorvanePtr plugin = Make();
  const std::string chunk = Chunk(*plugin);
  ASSERT_GE(chunk.size(), 32u);
  // The byte counts 12 and 8 are passed because the literals contain zero bytes, where a string
  // built without a count would end.
  EXPECT_EQ(chunk.substr(0, 12), std::string("\xC3\xD2\xE1\xF0\x04\x00\x00\x00\xC4\xD2\xE1\xF0", 12));
  EXPECT_EQ(chunk.substr(chunk.size() - 8), std::string("\xC6\xD2\xE1\xF0\x00\x00\x00\x00", 8));
  const uint32_t s1 = Int32At(chunk, 12);
  EXPECT_EQ(s1, 4 + Int32At(chunk, 16));
  EXPECT_EQ(Int32At(chunk, 16 + s1), 0xF0E1D2C5u);
  const uint32_t s2 = Int32At(chunk, 20 + s1);
  EXPECT_EQ(s2, 4 + Int32At(chunk, 24 + s1));
  // The fixed 32 bytes are 12 of header, 4 for s1, 4 for the marker, 4 for s2 and 8 at the close.
  EXPECT_EQ(chunk.size(), 32 + s1 + s2);
  const std::string document = chunk.substr(20, s1 - 4);
  EXPECT_NE(document.find("<PluginName>Morvane</PluginName>"), std::string::npos);
  EXPECT_NE(document.find("<Param name=\"Freq 12\" val=\"18000.000000\" />"), std::string::npos);
  EXPECT_NE(chunk.substr(24 + s1).find("<Preset name=\"AB\">"), std::string::npos);
}

TEST_F(MorvaneState, RoundTripGivesTheSameValuesAndTheSameBytes) {
  MorvanePtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  source->CaptureCurrent();
  MoveAwayFromDefaults(*source, 0.81);  // the store now differs from the live setting
  const std::string saved = Chunk(*source);

  MorvanePtr restored = Make();
  Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), static_cast<int>(saved.size()));
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(AbValues(*restored), AbValues(*source));
  // The loaded values must also reach the copies in mirror and bands, not just the parameters.
  EXPECT_EQ(restored->mirror.vrdAttack, source->ParameterAt(kVrdAttack)->value);
  EXPECT_EQ(restored->bands.frequency[11], source->ParameterAt(BandParam(11, kFilterFreq))->value);
  EXPECT_EQ(Chunk(*restored), saved);
}

// Tries every shorter length, from no bytes to all but the last. The longest cuts still hold the
// whole document, so a load that applied it before checking the rest would fail here. One plugin
// serves all lengths, since each refusal must leave it unchanged.
TEST_F(MorvaneState, ACutChunkSetsNothing) {
  MorvanePtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  source->CaptureCurrent();
  const std::string saved = Chunk(*source);

  MorvanePtr plugin = Make();
  const std::vector<double> values = Values(*plugin), store = AbValues(*plugin);
  for (size_t length = 0; length < saved.size(); ++length) {
    Bytes chunk(saved.substr(0, length));
    ASSERT_LT(plugin->LoadChunk(chunk), 0) << length;
    ASSERT_EQ(Values(*plugin), values) << length;
    ASSERT_EQ(AbValues(*plugin), store) << length;
  }
}

TEST_F(MorvaneState, RefusedChunksChangeNothing) {
  MorvanePtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  const uint32_t s1 = Int32At(saved, 12);
  // Swaps a piece of the document and writes both length fields anew, so the framing stays valid
  // and the refusal has to come from the content. The text in from must occur in the document.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string document = saved.substr(20, s1 - 4);
    document.replace(document.find(from), from.size(), to);
    const uint32_t length = static_cast<uint32_t>(document.size());
    return saved.substr(0, 12) + Int32Bytes(length + 4) + Int32Bytes(length) + document + saved.substr(16 + s1);
  };
  // The damaged store has two of the last four bytes of its text overwritten, just before the 8
  // closing bytes. Its length still fits, so only reading the text can show the damage.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 5", saved.substr(0, 4) + Int32Bytes(5) + saved.substr(8)},
      {"another product's document", replaced("<PluginName>Morvane<", "<PluginName>Pellinor<")},
      {"another vendor's document", replaced("<PluginVendor>Quenfield<", "<PluginVendor>Other<")},
      {"a damaged document", replaced("</PresetXMLTree>", "</Preset")},
      {"a damaged A/B store", saved.substr(0, saved.size() - 12) + "xx" + saved.substr(saved.size() - 10)},
  };
  for (const auto& c : cases) {
    MorvanePtr plugin = Make();
    // Cleared after Make, so that Calls shows only what the refused read itself caused.
    plugin->ClearCalls();
    const std::vector<double> values = Values(*plugin), store = AbValues(*plugin);
    Bytes chunk(c.bytes);
    EXPECT_EQ(plugin->ReadState(&chunk, 0), -1) << c.what;
    EXPECT_EQ(Values(*plugin), values) << c.what;
    EXPECT_EQ(AbValues(*plugin), store) << c.what;
    EXPECT_TRUE(plugin->Calls().empty()) << c.what;
  }
}

// An unset QF_TEST_DATA fails the test here but does not end it: the caller goes on with an empty
// string.
std::string Fixture(const char* name) {
  const char* data = std::getenv("QF_TEST_DATA");
  EXPECT_NE(data, nullptr);
  return data ? MorvaneTest::ReadFile(std::string(data) + "/tests/data/" + name) : "";
}

// The mono tests read this file as another product's chunk.
TEST_F(MorvaneState, ItsDefaultChunkIsTheFixture) {
  MorvanePtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), Fixture("Morvane-default.chunk"));
}

// Saved by MorvaneMono 1.3.1 with its defaults (the mono tests check that it still writes it).
TEST_F(MorvaneState, AMonoChunkIsAnotherProductsAndRefused) {
  const std::string mono = Fixture("MorvaneMono-default.chunk");
  // An empty chunk is refused too, so without this check a missing file would pass for a refused
  // one.
  ASSERT_GT(mono.size(), 32u);
  MorvanePtr plugin = Make();
  MoveAwayFromDefaults(*plugin, 0.37);
  const std::vector<double> values = Values(*plugin), store = AbValues(*plugin);
  Bytes chunk(mono);
  EXPECT_EQ(plugin->LoadChunk(chunk), -1);
  EXPECT_EQ(Values(*plugin), values);
  EXPECT_EQ(AbValues(*plugin), store);
}

TEST_F(MorvaneState, SelectiveReadsChangeOnlyPresetParametersAndKeepTheStore) {
  MorvanePtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  source->CaptureCurrent();
  IStateBuffer chunk;
  ASSERT_TRUE(source->WriteState(&chunk));

  MorvanePtr plugin = Make();
  const std::vector<double> before = Values(*plugin), store = AbValues(*plugin);
  // The selective read takes only parameters with storeFlag set and leaves the store alone, yet
  // still returns the end of the whole chunk. The second read, with false, brings in the rest.
  EXPECT_EQ(plugin->ReadStateSelective(&chunk, 0, true), chunk.Size());
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    const bool carried = plugin->ParameterAt(i)->storeFlag;
    EXPECT_EQ(plugin->ParameterAt(i)->value, carried ? source->ParameterAt(i)->value : before[i]) << i;
  }
  EXPECT_EQ(AbValues(*plugin), store);
  EXPECT_EQ(plugin->ReadStateSelective(&chunk, 0, false), chunk.Size());
  EXPECT_EQ(Values(*plugin), Values(*source));
  EXPECT_EQ(AbValues(*plugin), AbValues(*source));
}

TEST_F(MorvaneState, ReadsAtAnyStartAndTheBareDocument) {
  MorvanePtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  const std::string lead = "earlier data";

  MorvanePtr plugin = Make();
  Bytes after(lead + saved);
  // The result is the position where reading ended, not the count of bytes read, so the lead is
  // included.
  EXPECT_EQ(plugin->ReadState(&after, static_cast<int>(lead.size())), static_cast<int>(after.Size()));
  EXPECT_EQ(Values(*plugin), Values(*source));

  MorvanePtr bare = Make();
  const uint32_t s1 = Int32At(saved, 12);
  // From 16 on, s1 bytes are the document's length field and its text, without header, store or
  // closing bytes.
  Bytes document(saved.substr(16, s1));
  EXPECT_EQ(bare->ReadState(&document, 0), static_cast<int>(s1));
  EXPECT_EQ(Values(*bare), Values(*source));

  IStateBuffer empty;
  EXPECT_LT(bare->ReadState(&empty, 0), 1);
  EXPECT_EQ(Values(*bare), Values(*source));
}

TEST_F(MorvaneState, OutOfRangeValuesAreHeldToTheirRanges) {
  MorvanePtr source = Make();
  std::string saved = Chunk(*source);
  const uint32_t s1 = Int32At(saved, 12);
  std::string document = saved.substr(20, s1 - 4);
  // The key includes the quote that closes the name, so "Q 1" cannot match "Q 10".
  auto set = [&document](const std::string& name, const std::string& value) {
    const std::string key = "<Param name=\"" + name + "\" val=\"";
    const size_t at = document.find(key) + key.size();
    document.replace(at, document.find('"', at) - at, value);
  };
  set("Q 1", "0.005");
  set("Freq 2", "25000");
  set("Slope 3", "40");
  const uint32_t length = static_cast<uint32_t>(document.size());
  Bytes chunk(saved.substr(0, 12) + Int32Bytes(length + 4) + Int32Bytes(length) + document +
                    saved.substr(16 + s1));
  MorvanePtr plugin = Make();
  ASSERT_EQ(plugin->LoadChunk(chunk), chunk.Size());
  // Names count bands from 1 and BandParam from 0: "Q 1" is band 0. The 0.005 rises to the minimum
  // 0.01, while 25000 and 40 fall to the maxima 20000 and 15.
  EXPECT_EQ(plugin->ParameterAt(BandParam(0, kFilterQ))->value, 0.01);
  EXPECT_EQ(plugin->ParameterAt(BandParam(1, kFilterFreq))->value, 20000.0);
  EXPECT_EQ(plugin->ParameterAt(BandParam(2, kFilterSlope))->value, 15.0);
}

TEST_F(MorvaneState, AHostsCommaLocaleChangesNoByte) {
  MorvanePtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  // A fixed value, so that its exact text can be looked for. The reference bytes are saved before
  // the locale changes.
  source->ParameterAt(kVrdMix)->value = 50.0;
  const std::string saved = Chunk(*source);
  EXPECT_NE(saved.find("<Param name=\"Vrd Mix\" val=\"50.000000\" />"), std::string::npos);

  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma (scripts/setup makes de_DE.UTF-8)";
  MorvanePtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin).find(','), std::string::npos);
  Bytes chunk(saved);
  ASSERT_EQ(plugin->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*plugin), Values(*source));
  EXPECT_EQ(Chunk(*plugin), saved);
}

}  // namespace
