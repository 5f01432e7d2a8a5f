/*
 * Pins down the preset XML that PresetDocument writes and reads. Print turns the preset name and
 * the name and value entries into a fixed text; Parse fills the same fields from such a text.
 * Vendor and product, given at construction, must match the text, while the version element must
 * be present but may differ. A refused text leaves the earlier name and entries in place.
 */
#include "framework/core/PresetDocument.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

PresetDocument Quenfield() { return PresetDocument("Quenfield", "Morvane", "1.3.1"); }

// With at least one named Param as body, the defaults give a text that Quenfield() accepts, so a
// refusal case can spoil one part at a time. The closing Preset tag is fixed, so presetTag has to
// be an opening tag.
std::string Document(const std::string& parameterBody, const std::string& vendor = "Quenfield",
                     const std::string& presetTag = "<Preset name=\"P\">") {
  return "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n"
         "<PluginVendor>" + vendor + "</PluginVendor>\n<PluginName>Morvane</PluginName>\n"
         "<PluginVersion>9.9.9</PluginVersion>\n" + presetTag + "<Parameter>" + parameterBody +
         "</Parameter></Preset>\n</PresetXMLTree>\n";
}

TEST(PresetDocument, PrintsTheFixedLayout) {
  PresetDocument doc = Quenfield();
  doc.presetName = "Init";
  doc.entries = {{"Gain", 0.5}, {"Freq", -12.0}};
  std::string text;
  ASSERT_TRUE(doc.Print(text));
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" ?>\n"
            "<PresetXMLTree version=\"1\">\n"
            "    <PluginVendor>Quenfield</PluginVendor>\n"
            "    <PluginName>Morvane</PluginName>\n"
            "    <PluginVersion>1.3.1</PluginVersion>\n"
            "    <Preset name=\"Init\">\n"
            "        <Parameter>\n"
            "            <Param name=\"Gain\" val=\"0.500000\" />\n"
            "            <Param name=\"Freq\" val=\"-12.000000\" />\n"
            "        </Parameter>\n"
            "    </Preset>\n"
            "</PresetXMLTree>\n");
}

TEST(PresetDocument, RoundTripsNamesWithMarkupAndSixDecimals) {
  PresetDocument doc = Quenfield();
  doc.presetName = "A & <B> \"q\" 'x'";
  // Values keep six decimals: 1.23456789 comes back as 1.234568, and -0.0000004 rounds to zero.
  doc.entries = {{"Lo<Cut>&", 1.23456789}, {"Q \"wide\"", 1e12}, {"Neg", -0.0000004}};
  std::string text;
  ASSERT_TRUE(doc.Print(text));
  PresetDocument back = Quenfield();
  ASSERT_TRUE(back.Parse(text));
  EXPECT_EQ(back.presetName, doc.presetName);
  ASSERT_EQ(back.entries.size(), 3u);
  EXPECT_EQ(back.entries[0].name, "Lo<Cut>&");
  EXPECT_DOUBLE_EQ(back.entries[0].value, 1.234568);
  EXPECT_EQ(back.entries[1].name, "Q \"wide\"");
  EXPECT_DOUBLE_EQ(back.entries[1].value, 1e12);
  EXPECT_EQ(back.entries[2].value, -0.0);

  // Bytes that are no UTF-8 would not read back: they are written as '?'; valid sequences stay.
  doc.presetName = "cut \xd4\"q\" \xed\xa0\x80 caf\xc3\xa9 \xf0\x9f\x8e\xb9";
  ASSERT_TRUE(doc.Print(text));
  ASSERT_TRUE(back.Parse(text));
  // The byte d4 opens a two-byte sequence but a quote follows, so it alone becomes '?' and the
  // quote stays. The bytes ed a0 80 would encode a surrogate, which UTF-8 forbids, and each of the
  // three becomes its own '?'.
  EXPECT_EQ(back.presetName, "cut ?\"q\" ??? caf\xc3\xa9 \xf0\x9f\x8e\xb9");
}

TEST(PresetDocument, ReadsWhatTheChecksAllow) {
  // Another version, comments, unnamed params, missing and bad values, text after a NUL.
  PresetDocument doc = Quenfield();
  std::string text = Document(
      "<!-- note --><Param name=\"A\" val=\"2.5\"/><Param val=\"7\"/><Param name=\"\" val=\"1\"/>"
      "<Param name=\"B\"/><Param name=\"C\" val=\"x\"/><Param name=\"D\" val=\"nan\"/>"
      "<Param name=\"E\" val=\"-inf\"/>");
  // The NUL is added as a one-character string because a literal holding it would be appended only
  // up to that NUL.
  text += std::string(1, '\0') + "<<garbage";
  ASSERT_TRUE(doc.Parse(text));
  EXPECT_EQ(doc.presetName, "P");
  ASSERT_EQ(doc.entries.size(), 5u);
  // Seven Params give five entries: the one without a name and the one with an empty name are
  // dropped. A missing val, "x" and nan read as 0, while -inf is kept.
  const double expected[] = {2.5, 0.0, 0.0, 0.0, -HUGE_VAL};
  const char* names[] = {"A", "B", "C", "D", "E"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(doc.entries[i].name, names[i]);
    EXPECT_EQ(doc.entries[i].value, expected[i]) << names[i];
  }
}

TEST(PresetDocument, RefusesMalformedDocumentsAndStaysUnchanged) {
  const std::string param = "<Param name=\"A\" val=\"1\"/>";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not XML", "hello"},
      {"unclosed", "<PresetXMLTree><PluginVendor>Quenfield"},
      {"other root", "<Tree/>"},
      {"vendor case", Document(param, "quenfield")},
      {"empty vendor", Document(param, "")},
      {"other product", [&] {
         std::string t = Document(param);
         return t.replace(t.find("Morvane"), 7, "Pellinor");
       }()},
      {"no version", [&] {
         std::string t = Document(param);
         // 36 is the length of the whole element: 15 characters of opening tag, 5 of text and 16
         // of closing tag. A new version text in Document() must change the search text and this
         // count too.
         return t.replace(t.find("<PluginVersion>9.9.9</PluginVersion>"), 36, "");
       }()},
      {"id before name", Document(param, "Quenfield", "<Preset id=\"1\" name=\"P\">")},
      {"no attribute", Document(param, "Quenfield", "<Preset>")},
      {"empty Parameter", Document("")},
      {"comment only", Document("<!-- x -->")},
      {"foreign element after params", Document(param + param + "<Other/>")},
      // Texts that end inside a UTF-8 sequence or a byte-order mark.
      {"cut sequence in text", "<PresetXMLTree>\xF0"},
      {"cut sequence in a value", "<PresetXMLTree a=\"\xF4\x8F"},
      {"cut sequence in a name", "<PresetXMLTree><\xE2"},
      {"cut mark", "\xEF\xBB"},
      {"no Preset", "<PresetXMLTree><PluginVendor>Quenfield</PluginVendor><PluginName>Morvane</PluginName>"
                    "<PluginVersion>1</PluginVersion></PresetXMLTree>"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh document holding values that no case text contains, so a Parse that
    // fails halfway after storing something would show.
    PresetDocument doc = Quenfield();
    doc.presetName = "kept";
    doc.entries = {{"X", 3.0}};
    EXPECT_FALSE(doc.Parse(c.text)) << c.what;
    EXPECT_EQ(doc.presetName, "kept") << c.what;
    ASSERT_EQ(doc.entries.size(), 1u) << c.what;
    EXPECT_EQ(doc.entries[0].value, 3.0) << c.what;
  }
}

TEST(PresetDocument, RefusesDeepNestingWithoutRecursingIntoIt) {
  // Deep enough to exhaust any thread's stack inside TinyXML.
  const int depth = 1 << 19;
  std::string text;
  // Each level takes 3 characters to open and 4 to close.
  text.reserve(depth * 7);
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  PresetDocument doc = Quenfield();
  EXPECT_FALSE(doc.Parse(text));
  // Slashes inside quotes or unquoted values do not hide a level.
  std::string hidden;
  // A scan that took either form as closing itself would stay near depth zero and pass all the
  // open levels on to the recursive parser.
  for (int i = 0; i < depth; ++i) hidden += (i % 2) ? "<a x=\"/>\">" : "<a x=b/>";
  EXPECT_FALSE(doc.Parse(hidden));
}

}  // namespace
