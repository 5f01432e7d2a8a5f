// The state is the "PresetXMLTree" text of the parameters: a round trip gives the same values and
// the same text again, and text from outside (damaged, another product's, unknown names, numbers
// out of range or no numbers at all) is refused or held to the ranges, changing nothing else.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/tests/StateBytes.h"
#include "products/Tiverin/tests/TiverinTesting.h"

namespace {

using namespace tiverin;

// Every host parameter at a random place of its range, as automation leaves them.
void Randomise(Tiverin& plugin, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < kPlaceholder; ++i) plugin.SetParameterFromHost(i, unit(random));
}

// The XML text of a chunk (a length, then the text).
std::string Document(const std::string& chunk) {
  uint32_t length = 0;
  std::memcpy(&length, chunk.data(), 4);
  EXPECT_EQ(length + 4, chunk.size());
  return chunk.substr(4);
}

// The document with its "Param" lines replaced by one per (name, value) pair.
std::string WithParams(const std::string& document, const std::vector<std::pair<std::string, std::string>>& params) {
  const size_t first = document.find("<Param ");
  const size_t end = document.find("</Parameter>");
  EXPECT_NE(first, std::string::npos);
  const size_t indent = document.rfind('\n', first) + 1;
  std::string lines;
  for (const auto& [name, value] : params)
    lines += document.substr(indent, first - indent) + "<Param name=\"" + name + "\" val=\"" + value + "\" />\n";
  return document.substr(0, indent) + lines + document.substr(document.rfind('\n', end) + 1);
}

class TiverinState : public TiverinTest {};

TEST_F(TiverinState, ARoundTripGivesTheSameParametersAndTheSameTextAgain) {
  TiverinPtr plugin = Make();
  Randomise(*plugin, 3);
  const std::string chunk = Chunk(*plugin);
  const std::string document = Document(chunk);
  EXPECT_EQ(document.find("<?xml version=\"1.0\""), 0u);
  EXPECT_NE(document.find("<PluginVendor>Quenfield</PluginVendor>"), std::string::npos);
  EXPECT_NE(document.find("<PluginName>Tiverin</PluginName>"), std::string::npos);
  EXPECT_NE(document.find("<PluginVersion>2.0.7</PluginVersion>"), std::string::npos);
  EXPECT_NE(document.find("<Preset name=\"Default\">"), std::string::npos);
  EXPECT_NE(document.find("<Param name=\"CH Route 5\" val=\""), std::string::npos);

  TiverinPtr restored = Make();
  ASSERT_EQ(restored->LoadChunk(Bytes(chunk)), int(chunk.size()));
  for (int i = 0; i < kPlaceholder; ++i)
    EXPECT_NEAR(restored->ParameterAt(i)->value, plugin->ParameterAt(i)->value, 1e-6) << i;  // "%f" keeps six decimals
  EXPECT_EQ(Chunk(*restored), chunk);
  // What the signal path reads follows the values read.
  EXPECT_EQ(restored->mirror.processingMode, int(plugin->ParameterAt(kProcessingMode)->value));
  EXPECT_NEAR(restored->mirror.crossover[2], plugin->mirror.crossover[2], 1e-6);
  EXPECT_EQ(restored->weightSum, plugin->weightSum);
  TiverinPtr again = Make();
  ASSERT_EQ(again->LoadChunk(Bytes(Chunk(*restored))), int(chunk.size()));
  EXPECT_EQ(Values(*again), Values(*restored));
}

// From a state of set values, each text read: what the case names, and nothing else changed.
TEST_F(TiverinState, TextFromOutsideIsRefusedOrHeldToTheRanges) {
  TiverinPtr source = Make();
  Randomise(*source, 5);
  const std::string document = Document(Chunk(*source));
  auto one = [&](const char* name, const char* value) { return WithParams(document, {{name, value}}); };
  std::string otherProduct = document;
  otherProduct.replace(otherProduct.find("Tiverin"), 7, "Pellinor");
  const struct {
    const char* what;
    std::string text;
    int index;  // the parameter the text changes; -1: the text is refused
    double value;
  } cases[] = {
      {"cut short", document.substr(0, document.size() / 2), -1, 0},
      {"not XML", "Tiverin, volume 6 dB", -1, 0},
      {"another product's", otherProduct, -1, 0},
      {"an unknown name beside a known one",
       WithParams(document, {{"Crossover Count", "9.000000"}, {"Output Volume", "6.000000"}}), kOutputVolume, 6},
      {"a huge number", one("Output Volume", "1e300"), kOutputVolume, 24},
      {"beyond a double", one("XOver3 Freq.", "-1e999"), kXOver3Freq, 10},
      {"no number", one("Dim Val", "loud"), kDimVal, 0},
      {"not a number", one("Dim Val", "nan"), kDimVal, 0},
      {"a number in a menu", one("Processing Mode", "4.000000"), kProcessingMode, 4},
      {"past a menu's end", one("CH Route 2", "77"), kChRoute2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TiverinPtr plugin = Make();
    Randomise(*plugin, 9);
    std::vector<double> expected = Values(*plugin);
    const int result = plugin->LoadChunk(Bytes(Text(c.text)));
    if (c.index < 0) {
      EXPECT_EQ(result, -1);
    } else {
      EXPECT_EQ(result, int(c.text.size() + 4));
      expected[size_t(c.index)] = c.value;
    }
    EXPECT_EQ(Values(*plugin), expected);
    EXPECT_EQ(plugin->mirror.dimDb, plugin->ParameterAt(kDimVal)->value);
    EXPECT_NEAR(plugin->volumeGain, std::pow(10.0, plugin->ParameterAt(kOutputVolume)->value / 20), 1e-12);
  }
}

}  // namespace
