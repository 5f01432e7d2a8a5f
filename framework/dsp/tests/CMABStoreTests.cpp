/*
 * Exercises a store that keeps a second set of values for some of a plug-in's parameters and
 * exchanges it with the live set. The test product is both plug-in and store: swaps go out through
 * its parameter changes to the host and the editor, and the stored set travels as text inside its
 * state chunk. Most tests set live values, swap or capture, and then compare the live and stored
 * lists. A fresh product has the defaults 0, 1 and 0 in its store, so those numbers in an
 * expectation mean that nothing was loaded.
 */
#include "framework/dsp/CMABStore.h"

#include <gtest/gtest.h>

#include "framework/core/IEditorCalls.h"
#include "framework/core/SectionedStateChunk.h"
#include "framework/core/tests/FuzzSeed.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

namespace {

using Values = std::vector<double>;

// A product comparing its first three parameters (not the GUI scale), with the store as the
// product section of its sectioned state chunk.
class ABProduct : public StateTestPlugin, public CMABStore {
public:
  explicit ABProduct(const char* product = "Morvane") {
    SetProductStrings("Quenfield", product, "1.3.1");
    owner = this;
    for (int i = 0; i < 3; ++i) RegisterEntry(i);
  }
  std::vector<double> Stored() const {
    std::vector<double> values;
    for (int i = 0; i < EntryCount(); ++i) values.push_back(EntryValue(i));
    return values;
  }
  void ApplyParameterChange(int index) override {
    StateTestPlugin::ApplyParameterChange(index);
    // A swap applies parameters and so arrives here again while it is still running. Without the
    // store's guard against this, the nested call would start exchanging values in the middle of
    // the outer swap.
    SwapWithCurrent();  // as a product's "A/B" parameter would, through the changes a swap makes
  }
  bool WriteState(IStateBuffer* chunk) override {
    return SectionedStateChunk::Write(*this, chunk, 4, [this](IStateBuffer& body) { return CMABStore_Serialize(&body); });
  }
  int ReadState(const IStateBuffer* chunk, int pos) override { return ReadStateSelective(chunk, pos, false); }
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override {
    return SectionedStateChunk::Read(*this, chunk, pos, selective, 4, [this](const IStateBuffer& body, int at, int size) {
      // The section counts as read only if the text ends exactly at the section's end. A refusal
      // returns -1, which never equals that position, and a text that leaves bytes over fails too.
      return CMABStore_UnSerialize(&body, at, at + size) == at + size;
    });
  }
};

TEST(CMABStore, SwapExchangesLiveAndStoredSettings) {
  ABProduct product;
  EXPECT_EQ(product.Stored(), (Values{0.0, 1.0, 0.0}));
  product.SetValues({6.0, 2.0, 1.0, 1.5});
  // Drops what SetValues recorded, so that the lists below hold the effects of the swap alone.
  product.ClearCalls();
  product.SwapWithCurrent();
  EXPECT_EQ(product.Values(), (Values{0.0, 1.0, 0.0, 1.5}));
  EXPECT_EQ(product.Stored(), (Values{6.0, 2.0, 1.0}));
  // Every parameter is set without an editor, and the host and the product hear of each; the
  // swap the product starts from inside does nothing.
  EXPECT_EQ(product.applied, (std::vector<int>{0, 1, 2}));
  const auto sent = product.CallsOf(HostCallKind::SendValue);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].index, 0);
  // The host receives normalised values: Gain's plain 0.0 goes out as 0.5.
  EXPECT_DOUBLE_EQ(sent[0].value, 0.5);
  product.SwapWithCurrent();
  EXPECT_EQ(product.Values(), (Values{6.0, 2.0, 1.0, 1.5}));
  EXPECT_EQ(product.Stored(), (Values{0.0, 1.0, 0.0}));

  // Capturing copies the live values into the store and leaves them live, so both sets are now the
  // same.
  product.CaptureCurrent();
  EXPECT_EQ(product.Stored(), (Values{6.0, 2.0, 1.0}));
  EXPECT_EQ(product.FindEntryByName("Mode"), 1);
  // The GUI scale was never registered, so it has no entry, and names are matched with their case.
  EXPECT_EQ(product.FindEntryByName("GUI Scale"), -1);
  EXPECT_EQ(product.FindEntryByName("mode"), -1);
}

// An editor that only records the plain values its controls receive.
std::vector<std::pair<int, double>> gReceived;
// Lambdas without captures are needed for plain function pointers, so the record has to be a
// global. Entries are matched by position and must follow the order of the struct's members.
const IEditorCalls kRecordingEditor = {
    [](IGraphics*) {},
    [](IGraphics*) {},
    [](IGraphics*, int index, double value, bool isNormalized) {
      if (!isNormalized) gReceived.emplace_back(index, value);
    },
    [](IGraphics*) {},
    [](IGraphics*) {},
    nullptr,
};

TEST(CMABStore, SwapTellsTheEditorsControls) {
  SetEditorCalls(&kRecordingEditor);
  int fakeEditor = 0;
  {
    ABProduct product;
    // Only a non-null address is wanted; the recording functions ignore the pointer they are
    // given.
    product.editor = reinterpret_cast<IGraphics*>(&fakeEditor);
    product.SetValues({6.0, 2.0, 1.0, 1.5});
    gReceived.clear();
    product.SwapWithCurrent();
    // The editor hears of all four parameters, also of the fourth, which is not in the store and
    // keeps its 1.5.
    EXPECT_EQ(gReceived, (std::vector<std::pair<int, double>>{{0, 0.0}, {1, 1.0}, {2, 0.0}, {3, 1.5}}));
    // The borrowed pointer is taken back before the product is destroyed, and the inner scope ends
    // the product before the global editor table is reset.
    product.editor = nullptr;
  }
  SetEditorCalls(nullptr);
}

TEST(CMABStore, TextIsThePresetDocumentNamedAB) {
  ABProduct product;
  product.SetValues({0.5, 2.0, 1.0, 1.0});
  product.CaptureCurrent();
  Bytes buffer;
  ASSERT_TRUE(product.CMABStore_Serialize(&buffer));
  EXPECT_EQ(buffer.str(), Text("<?xml version=\"1.0\" ?>\n"
                               "<PresetXMLTree version=\"1\">\n"
                               "    <PluginVendor>Quenfield</PluginVendor>\n"
                               "    <PluginName>Morvane</PluginName>\n"
                               "    <PluginVersion>1.3.1</PluginVersion>\n"
                               "    <Preset name=\"AB\">\n"
                               "        <Parameter>\n"
                               "            <Param name=\"Gain\" val=\"0.500000\" />\n"
                               "            <Param name=\"Mode\" val=\"2.000000\" />\n"
                               "            <Param name=\"Bypass\" val=\"1.000000\" />\n"
                               "        </Parameter>\n"
                               "    </Preset>\n"
                               "</PresetXMLTree>\n"));
  CheckSeed("ABStoreFuzzer", "store.bin", buffer.str());
  ABProduct reader;
  // Success returns the position after the text, here the end of the buffer.
  EXPECT_EQ(reader.CMABStore_UnSerialize(&buffer, 0), buffer.Size());
  EXPECT_EQ(reader.Stored(), (Values{0.5, 2.0, 1.0}));
}

// Builds the text by hand without XML declaration or line breaks, and with version 2 where the
// product has 1.3.1: the reader depends on neither.
std::string StoreText(const std::string& params, const char* product = "Morvane") {
  return std::string("<PresetXMLTree><PluginVendor>Quenfield</PluginVendor><PluginName>") + product +
         "</PluginName><PluginVersion>2</PluginVersion><Preset name=\"AB\"><Parameter>" + params +
         "</Parameter></Preset></PresetXMLTree>";
}

TEST(CMABStore, ReadsOnlyWholeTextsOfItsOwnProduct) {
  const std::string mode = "<Param name=\"Mode\" val=\"2\"/>";
  // An end of 0 stands for the whole buffer and -1 for a refusal. After a refusal the store must
  // keep its defaults, even where a valid Mode of 2 came before the foreign element, so values may
  // be taken over only once the whole text has been accepted. The length 0xfffffff0 is -16 as a
  // signed number, and the last case has one byte of a four-byte length.
  const struct {
    const char* what;
    std::string bytes;
    int end;
    Values stored;
  } cases[] = {
      {"an unregistered name is skipped", Text(StoreText("<Param name=\"GUI Scale\" val=\"2\"/>" + mode)), 0,
       {0.0, 2.0, 0.0}},
      {"a Param without val loads 0", Text(StoreText("<Param name=\"Mode\"/>")), 0, {0.0, 0.0, 0.0}},
      {"another product", Text(StoreText(mode, "Brivant")), -1, {0.0, 1.0, 0.0}},
      {"a foreign element after a value", Text(StoreText(mode + "<Other/>")), -1, {0.0, 1.0, 0.0}},
      {"an empty store's text", Text(StoreText("")), -1, {0.0, 1.0, 0.0}},
      {"length past the end", Int32(1000) + StoreText(mode), -1, {0.0, 1.0, 0.0}},
      {"negative length", Int32(0xfffffff0) + StoreText(mode), -1, {0.0, 1.0, 0.0}},
      {"cut length field", "\x05", -1, {0.0, 1.0, 0.0}},
  };
  for (const auto& c : cases) {
    const Bytes buffer(c.bytes);
    ABProduct product;
    EXPECT_EQ(product.CMABStore_UnSerialize(&buffer, 0), c.end == 0 ? buffer.Size() : -1) << c.what;
    EXPECT_EQ(product.Stored(), c.stored) << c.what;
  }
  // A text must also end by the given end.
  const Bytes buffer(Text(StoreText(mode)));
  ABProduct product;
  EXPECT_EQ(product.CMABStore_UnSerialize(&buffer, 0, buffer.Size() - 1), -1);
  EXPECT_EQ(product.CMABStore_UnSerialize(&buffer, -4), -1);
}

TEST(CMABStore, TravelsInTheSectionedStateAndSelectiveReadsKeepIt) {
  ABProduct source;
  source.SetValues({6.0, 2.0, 1.0, 1.5});
  // After the swap the live values are 0, 1, 0 and 1.5, and the store holds 6, 2 and 1, so each
  // set can be recognised after reading.
  source.SwapWithCurrent();
  Bytes chunk;
  ASSERT_TRUE(source.WriteState(&chunk));

  ABProduct full;
  EXPECT_EQ(full.ReadState(&chunk, 0), chunk.Size());
  EXPECT_EQ(full.Values(), (Values{0.0, 1.0, 0.0, 1.5}));
  EXPECT_EQ(full.Stored(), (Values{6.0, 2.0, 1.0}));

  ABProduct selective;
  // A selective read still passes over the whole chunk and returns its end, but leaves the store
  // as it was.
  EXPECT_EQ(selective.ReadStateSelective(&chunk, 0, true), chunk.Size());
  EXPECT_EQ(selective.Stored(), (Values{0.0, 1.0, 0.0}));

  ABProduct other("Pellinor");
  EXPECT_EQ(other.ReadState(&chunk, 0), -1);
  // The first three live values in the chunk equal the defaults, so it is the fourth, still 1.0
  // and not 1.5, that shows nothing was applied.
  EXPECT_EQ(other.Values(), (Values{0.0, 1.0, 0.0, 1.0}));
}

}  // namespace
