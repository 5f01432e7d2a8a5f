/*
 * Checks the sectioned state form by building the expected bytes by hand and comparing them with
 * what a plug-in writes or accepts. A chunk is a run of marked sections: a head with the version,
 * the parameters, the product's own data and a closing section. The tests write and read whole
 * chunks, then damage them by cutting or by overwriting size fields and markers at fixed offsets.
 * They keep one rule throughout: a read that returns -1 leaves the values, the product data and
 * the applied record as they were. The last tests add a product with a closing text of its own and
 * look at the bytes held in preset slots.
 */
#include <gtest/gtest.h>

#include "framework/core/tests/SectionedPlugin.h"
#include "framework/core/tests/StateBytes.h"

namespace {

using Values = std::vector<double>;
const Values kDefaults = {0.0, 1.0, 0.0, 1.0};
// Gain, mode, bypass and GUI scale in index order. Each value differs from its default, so a
// parameter that was not read shows up in the comparison.
const Values kSet = {1.5, 2.0, 1.0, 0.75};

std::string Block(const Values& values) {
  std::string out;
  for (double v : values) out += Double(v);
  return out;
}

// With the 32-byte parameter block the version sits at offset 4, the parameter marker at 8, its
// size at 12 and the block at 16 to 47. The product marker follows at 48, its size at 52 and its
// body at 56. The replace calls and the expected end positions below rest on these offsets, so a
// change here moves them all. With closing false the chunk stops after the product body, which is
// the slot form.
std::string Sectioned(const std::string& parameters, const std::string& product, bool closing = true,
                      uint32_t version = 4) {
  std::string out = Int32(0xF0E1D2C3) + Int32(version) + Int32(0xF0E1D2C4) + Text(parameters) + Int32(0xF0E1D2C5) +
                    Text(product);
  return closing ? out + Int32(0xF0E1D2C6) + Int32(0) : out;
}

TEST(SectionedState, WritesMarkedAndSizedSections) {
  SectionedPlugin plugin;
  plugin.SetValues({1.5, 2.0, 1.0, 0.75});
  Bytes chunk;
  ASSERT_TRUE(plugin.WriteState(&chunk));
  EXPECT_EQ(chunk.str(), Sectioned(Block(kSet), "product"));
}

TEST(SectionedState, RoundTripsAndSelectiveReadKeepsProductDataAndUnstoredParameters) {
  // The same rules must hold whether the parameter section carries the binary block or the XML
  // text.
  for (bool xml : {false, true}) {
    SectionedPlugin source(xml);
    source.SetValues({1.5, 2.0, 1.0, 0.75});
    source.data = "pattern";
    Bytes chunk;
    ASSERT_TRUE(source.WriteState(&chunk));

    SectionedPlugin full(xml);
    EXPECT_EQ(full.ReadState(&chunk, 0), chunk.Size()) << xml;
    EXPECT_EQ(full.Values(), kSet) << xml;
    EXPECT_EQ(full.data, "pattern") << xml;

    SectionedPlugin selective(xml);
    EXPECT_EQ(selective.ReadStateSelective(&chunk, 0, true), chunk.Size()) << xml;
    // The chunk holds 0.75 for the GUI scale, but that parameter has no store flag, so a selective
    // read leaves it at 1.0 while the end position still covers the whole chunk.
    EXPECT_EQ(selective.Values(), (Values{1.5, 2.0, 1.0, 1.0})) << xml;
    EXPECT_EQ(selective.data, "product") << xml;
  }
}

TEST(SectionedState, ReadsChunksOfEarlierBuildsAndSlots) {
  const struct {
    const char* what;
    std::string bytes;
    std::string data;
  } cases[] = {
      {"bare block", Block(kSet), "product"},
      {"slot form without closing section", Sectioned(Block(kSet), "", false), "product"},
      {"no product section", Sectioned(Block(kSet), "").substr(0, 48), "product"},
      // A later build with one more parameter: the section is read by its size.
      {"longer parameter section", Sectioned(Block(kSet) + Double(5.0), "pdata"), "pdata"},
  };
  // The bare block has no markers at all, and the chunk cut to 48 bytes ends right after the
  // parameter section. Both leave the product data alone. In the longer section the size is 40, so
  // the product marker is at 56; a reader stepping by its own four parameters would look for it at
  // 48 and miss it.
  for (const auto& c : cases) {
    const Bytes chunk(c.bytes);
    SectionedPlugin plugin;
    EXPECT_EQ(plugin.ReadState(&chunk, 0), chunk.Size()) << c.what;
    EXPECT_EQ(plugin.Values(), kSet) << c.what;
    EXPECT_EQ(plugin.data, c.data) << c.what;
  }
}

TEST(SectionedState, RefusedChunksSetNothing) {
  // The bad spot often comes after a good parameter section, so these rows also show that
  // parameters are not set before the rest has been checked. The short section has 24 bytes, three
  // doubles for four parameters.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"other version", Sectioned(Block(kSet), "pdata", true, 3)},
      {"product section refused", Sectioned(Block(kSet), "xdata")},
      {"short parameter section", Sectioned(Block(kSet).substr(0, 24), "pdata")},
      {"empty parameter section", Sectioned("", "pdata")},
      {"parameter size past the end", [] {
         std::string s = Sectioned(Block(kSet), "pdata");
         return s.replace(12, 4, Int32(1000));
       }()},
      {"negative parameter size", [] {
         std::string s = Sectioned(Block(kSet), "pdata");
         return s.replace(12, 4, Int32(0x80000000));
       }()},
      {"product size past the end", [] {
         std::string s = Sectioned(Block(kSet), "pdata");
         // The size 0x7ffffff0 is positive, but added to the body's offset 56 it exceeds the
         // largest 32-bit int, so a bounds check that adds first would wrap to a negative number
         // and let it through.
         return s.replace(52, 4, Int32(0x7ffffff0));
       }()},
      {"no parameter marker", [] {
         std::string s = Sectioned(Block(kSet), "pdata");
         // Puts the product marker where the parameter marker belongs; the order of the sections
         // is fixed.
         return s.replace(8, 4, Int32(0xF0E1D2C5));
       }()},
  };
  for (const auto& c : cases) {
    const Bytes chunk(c.bytes);
    SectionedPlugin plugin;
    EXPECT_EQ(plugin.ReadState(&chunk, 0), -1) << c.what;
    EXPECT_EQ(plugin.Values(), kDefaults) << c.what;
    EXPECT_EQ(plugin.data, "product") << c.what;
    // An empty record shows that no parameter was even set and then put back with a change call.
    EXPECT_TRUE(plugin.applied.empty()) << c.what;
  }
}

TEST(SectionedState, EveryCutEitherEndsBetweenSectionsOrSetsNothing) {
  const std::string whole = Sectioned(Block(kSet), "pdata");  // 48 + 8 + 5 + 8 bytes
  // The loop includes the full 69 bytes. Cuts at 32 to 47 are long enough for a bare block, yet
  // must be refused. At 52 the product marker is whole but its size is missing, which gives -1;
  // the same happens at 65 after the closing marker.
  for (size_t length = 0; length <= whole.size(); ++length) {
    const Bytes chunk(whole.substr(0, length));
    SectionedPlugin plugin;
    const int end = plugin.ReadState(&chunk, 0);
    // A cut within a marker that follows a complete section ends the chunk there.
    int expected = -1;
    if (length >= 48 && length < 52) expected = 48;
    if (length >= 61 && length < 65) expected = 61;
    if (length == whole.size()) expected = static_cast<int>(length);
    EXPECT_EQ(end, expected) << length;
    EXPECT_EQ(plugin.Values(), expected < 0 ? kDefaults : kSet) << length;
    // An end of 48 means the parameters were taken without a product section, so the data changes
    // only from 61 on.
    EXPECT_EQ(plugin.data, expected >= 61 ? "pdata" : "product") << length;
  }
}

TEST(SectionedState, WholeChunksOnlyRefuseEveryCutButKeepTheSlotForm) {
  const std::string whole = Sectioned(Block(kSet), "pdata");
  SectionedPlugin plugin;
  // Calls the reader directly because the last argument, which asks for whole chunks only, is not
  // part of ReadState. One plug-in serves every call: since refused reads must set nothing, it has
  // to stay at its defaults until the accepted read at the end.
  auto read = [&plugin](const std::string& bytes) {
    const Bytes chunk(bytes);
    return SectionedStateChunk::Read(plugin, &chunk, 0, false, SectionedPlugin::kVersion, nullptr, true);
  };
  for (size_t length = 0; length < whole.size(); ++length) {
    EXPECT_EQ(read(whole.substr(0, length)), -1) << length;
    EXPECT_EQ(plugin.Values(), kDefaults) << length;
  }
  // With an empty product section a cut within the closing marker is no slot form either.
  const std::string empty = Sectioned(Block(kSet), "");
  // The chunk with an empty product section is 48 + 8 + 8 = 64 bytes long and its slot form ends
  // at 56. The cuts from 57 to 63 therefore leave a started closing section, which must not pass
  // as the slot form.
  for (size_t length = 57; length < empty.size(); ++length) {
    EXPECT_EQ(read(empty.substr(0, length)), -1) << length;
    EXPECT_EQ(plugin.Values(), kDefaults) << length;
  }
  EXPECT_EQ(read(Sectioned(Block(kSet), "", false)), 56);
  EXPECT_EQ(plugin.Values(), kSet);
}

// A product with a closing section of its own: a text that must start with 'c', taken from the
// reader and applied only once the whole chunk has read.
class ClosingPlugin : public SectionedPlugin {
 public:
  bool WriteState(IStateBuffer* chunk) override {
    return SectionedStateChunk::Write(
        *this, chunk, kVersion,
        [this](IStateBuffer& body) { return body.AppendBytes(data.data(), static_cast<int>(data.size())) > 0; }, {},
        [this](IStateBuffer& body) { return body.AppendBytes(closing.data(), static_cast<int>(closing.size())) > 0; });
  }
  // The product reader stores its data at once, while the closing text waits in a local. The
  // refusal checks below need both: with a bad closing text the data must stay unchanged, so the
  // closing reader has to run first, and a product section refused after that must not leave the
  // new closing text behind.
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override {
    std::string taken;
    bool took = false;
    const int end = SectionedStateChunk::Read(
        *this, chunk, pos, selective, kVersion,
        [this](const IStateBuffer& body, int at, int size) {
          const char* bytes = static_cast<const char*>(body.Data()) + at;
          if (bytes[0] != 'p') return false;
          data.assign(bytes, static_cast<size_t>(size));
          return true;
        },
        true,
        [&](const IStateBuffer& body, int at, int size) {
          const char* bytes = static_cast<const char*>(body.Data()) + at;
          if (bytes[0] != 'c') return false;
          taken.assign(bytes, static_cast<size_t>(size));
          took = true;
          return true;
        });
    // The flag tells a closing text that was taken from a read that never called the closing
    // reader, as in a selective read; without it the latter would replace the member with an empty
    // text.
    if (end >= 0 && took) closing = taken;
    return end;
  }
  std::string closing = "closing";
};

TEST(SectionedState, AClosingSectionOfItsOwnIsWrittenAndReadWhole) {
  ClosingPlugin source;
  source.SetValues({1.5, 2.0, 1.0, 0.75});
  source.data = "pattern";
  source.closing = "cvalue";
  Bytes chunk;
  ASSERT_TRUE(source.WriteState(&chunk));
  const std::string whole = Int32(0xF0E1D2C3) + Int32(4) + Int32(0xF0E1D2C4) + Text(Block(kSet)) +
                            Int32(0xF0E1D2C5) + Text("pattern") + Int32(0xF0E1D2C6) + Text("cvalue");
  EXPECT_EQ(chunk.str(), whole);

  ClosingPlugin full;
  EXPECT_EQ(full.ReadState(&chunk, 0), chunk.Size());
  EXPECT_EQ(full.Values(), kSet);
  EXPECT_EQ(full.data, "pattern");
  EXPECT_EQ(full.closing, "cvalue");
  // A preset keeps both sections of the instance.
  ClosingPlugin selective;
  EXPECT_EQ(selective.ReadStateSelective(&chunk, 0, true), chunk.Size());
  EXPECT_EQ(selective.closing, "closing");
  EXPECT_EQ(selective.data, "product");
  // Cut anywhere, or with either section refused, nothing is set.
  std::string refusedClosing = whole, refusedProduct = whole;
  // The closing text is the last 6 bytes of the chunk, so this hits its 'c'. The next line hits
  // the 'p' of the product data; each reader looks at the first byte.
  refusedClosing[refusedClosing.size() - 6] = 'x';
  refusedProduct[refusedProduct.find("pattern")] = 'x';
  std::vector<std::string> refused{refusedClosing, refusedProduct};
  // The closing section takes 4 + 4 + 6 = 14 of the 77 bytes, so these cuts run from 64 to 76 and
  // the first leaves a single byte of its marker.
  for (size_t length = whole.size() - 13; length < whole.size(); ++length) refused.push_back(whole.substr(0, length));
  for (const std::string& bytes : refused) {
    const Bytes damaged(bytes);
    ClosingPlugin plugin;
    EXPECT_EQ(plugin.ReadState(&damaged, 0), -1) << bytes.size();
    EXPECT_EQ(plugin.Values(), kDefaults) << bytes.size();
    EXPECT_EQ(plugin.data, "product") << bytes.size();
    EXPECT_EQ(plugin.closing, "closing") << bytes.size();
  }
  // A product without a closing reader passes the body over by its size.
  SectionedPlugin plain;
  EXPECT_EQ(plain.ReadState(&chunk, 0), chunk.Size());
  EXPECT_EQ(plain.data, "pattern");
}

TEST(SectionedState, SlotsHoldTheSlotFormExceptDefaults) {
  SectionedPlugin plugin(false, 2);
  const PresetParamValue pairs[] = {{StateTestPlugin::kGain, 1.5}, {StateTestPlugin::kMode, 2}};
  plugin.MakePresetFromNamedParams("Named", 2, pairs);
  plugin.MakePresetFromDefaults("Defaults");
  // Parameters not named in the pairs are stored with their defaults, here bypass 0.0 and GUI
  // scale 1.0.
  EXPECT_EQ(BytesOf(plugin.PresetAt(0)->chunk), Sectioned(Block({1.5, 2.0, 0.0, 1.0}), "", false));
  EXPECT_EQ(BytesOf(plugin.PresetAt(1)->chunk), Block(kDefaults));
  // The values are moved away before each selection, so a slot that set nothing would be noticed.
  // Slot 1 comes last, and the check after the loop is about that one: even the GUI scale goes
  // from 1.5 back to 1.0.
  for (int slot : {0, 1}) {
    plugin.SetValues({9.0, 0.0, 1.0, 1.5});
    EXPECT_TRUE(plugin.SelectPreset(slot, false)) << slot;
  }
  EXPECT_EQ(plugin.Values(), kDefaults);
}

}  // namespace
