// The plain state chunk (one double per parameter) and the preset files the preset menu loads:
// round trips, damaged and foreign bytes refused with nothing changed, and the saved default
// preset heard as if a host had set its values.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/PresetFileLoad.h"
#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;
using namespace product_signals;

class KestrowState : public KestrowTest {
 public:
  // Every parameter away from its default, each as a host sets it ("OS Mode" at 2x).
  static void MoveAwayFromDefaults(Kestrow& plugin, double fraction) {
    for (int i = 0; i < kNumParams; ++i)
      if (i != kOsMode && i != kResetLoudness) plugin.SetParameterFromHost(i, fraction);
    Set(plugin, kOsMode, 1);
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(KestrowState, TheChunkIsOneDoublePerParameterAndRoundTrips) {
  KestrowPtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  for (int i = 0; i < kNumParams; ++i) {
    double value;
    std::memcpy(&value, saved.data() + 8 * i, 8);
    EXPECT_EQ(value, source->ParameterAt(i)->value) << i;
  }
  KestrowPtr restored = Make();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(restored->Settings().thresholdDb, source->Settings().thresholdDb);
  EXPECT_EQ(restored->Factor(), 2);
  EXPECT_EQ(restored->LatencySamples(), source->LatencySamples());
}

// The fuzz target starts from it.
TEST_F(KestrowState, TheDefaultChunkIsTheFuzzSeed) {
  KestrowPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), ReadFile(QF_TEST_SOURCE_DIR "/fuzz/seeds/default.chunk"));
}

TEST_F(KestrowState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  KestrowPtr source = Make();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", ReadFile(QF_TEST_SOURCE_DIR "/../Corvith/fuzz/seeds/default.chunk")},
      {"a detection between its values", withValue(kTruePeak, 0.5)},
      {"a loudness mode that does not exist", withValue(kLoudnessMode, 6)},
      {"a ceiling above 0 dB", withValue(kCeiling, 3)},
      {"not a number", withValue(kDrive, std::nan(""))},
  };
  ASSERT_GT(cases[0].second.size(), saved.size());
  for (size_t cut = 0; cut < saved.size(); ++cut) cases.push_back({"cut", saved.substr(0, cut)});
  KestrowPtr plugin = Make();
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const double threshold = plugin->Settings().thresholdDb;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->Settings().thresholdDb, threshold) << what;
  }
}

// A VST2 program file of the plug-in's parameters: normalised floats, big-endian.
std::string ProgramFile(const Kestrow& plugin, int32_t id, int count) {
  std::string body;
  for (int i = 0; i < count; ++i) {
    const float v = float(plugin.ParameterAt(i % kNumParams)->GetNormalized());
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    body += BigEndian(bits);
  }
  std::string header = "FxCk" + BigEndian(1) + BigEndian(uint32_t(id)) + BigEndian(0x30006) + BigEndian(uint32_t(count));
  header += std::string("From a file").append(28 - 11, '\0');
  const std::string rest = header + body;
  return "CcnK" + BigEndian(uint32_t(rest.size())) + rest;
}

// Through the preset menu's load: a ".tps" and a ".fxp" of the plug-in's own load, one of
// another product's or cut short at any length is refused and changes nothing.
TEST_F(KestrowState, PresetFilesOfAnotherProductOrDamagedAreRefused) {
  KestrowPtr source = Make();
  MoveAwayFromDefaults(*source, 0.43);
  const std::string folder = source->ProductDataFolder().Get();
  ASSERT_TRUE(source->SavePresetXmlFile("Quenfield", "Kestrow", "3.0.6", folder.c_str(), "mine", ".tps", "Mine", false));
  const std::string tps = ReadFile(folder + "mine.tps");
  const std::string fxp = ProgramFile(*source, FourCharCode("QV32"), kNumParams);
  WriteFile(folder + "mine.fxp", fxp);
  std::string foreign = tps;
  foreign.replace(foreign.find("<PluginName>Kestrow"), 19, "<PluginName>Corvith");
  std::vector<std::pair<std::string, std::string>> bad = {
      {"foreign.tps", foreign},
      {"foreign.fxp", ProgramFile(*source, FourCharCode("QVP2"), kNumParams)},
      {"short.fxp", ProgramFile(*source, FourCharCode("QV32"), kNumParams - 1)},
  };
  for (size_t cut = 0; cut < tps.size(); cut += 97) bad.push_back({"cut.tps", tps.substr(0, cut)});
  for (size_t cut = 0; cut < fxp.size(); cut += 5) bad.push_back({"cut.fxp", fxp.substr(0, cut)});

  KestrowPtr plugin = Make();
  const std::vector<double> values = Values(*plugin);
  for (const auto& [name, bytes] : bad) {
    WriteFile(folder + name, bytes);
    EXPECT_FALSE(LoadPresetFileIntoSlotZero(*plugin, (folder + name).c_str())) << name << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), values) << name;
  }
  // The menu loads what presets carry: the store-flagged parameters.
  for (const std::string& good : {std::string("mine.tps"), std::string("mine.fxp")}) {
    KestrowPtr loaded = Make();
    ASSERT_TRUE(LoadPresetFileIntoSlotZero(*loaded, (folder + good).c_str())) << good;
    for (int i = 0; i < kNumParams; ++i) {
      const double expected = loaded->ParameterAt(i)->storeFlag || good == "mine.fxp" ? source->ParameterAt(i)->value
                                                                                      : loaded->ParameterAt(i)->defaultValue;
      EXPECT_NEAR(loaded->ParameterAt(i)->value, expected, 1e-4 * (1 + std::fabs(expected))) << good << " " << i;
    }
  }
}

// A default preset saved with every parameter away from its default (code 29) starts every new
// instance, which then plays what those values set by a host play; a damaged one leaves the
// defaults.
TEST_F(KestrowState, TheSavedDefaultPresetIsHeardAsTheHostsValuesAndADamagedOneIsIgnored) {
  const double fraction = 0.45;
  {
    KestrowPtr saver = Make();
    MoveAwayFromDefaults(*saver, fraction);
    saver->ApplyParameterChange(kCommandSaveDefaultPreset);
  }
  const Channels in = Music(48000, 0.3, 6);
  KestrowPtr preset = MakeAt(48000, 512);
  KestrowPtr host = MakeAt(48000, 512);
  MoveAwayFromDefaults(*host, fraction);
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_NEAR(preset->ParameterAt(i)->value, host->ParameterAt(i)->value, 1e-6) << i;
  EXPECT_EQ(preset->Factor(), 2);
  // The file keeps the shaped threshold and ceiling to a few 1e-7 dB: the outputs agree to that.
  const Channels a = RunBlocks(*preset, in, 2, 512), b = RunBlocks(*host, in, 2, 512);
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < a[0].size(); ++i) ASSERT_NEAR(a[size_t(c)][i], b[size_t(c)][i], 1e-7) << i;

  const std::string file = preset->FormatDataFolder().Get() + std::string("default.tps");
  const std::string text = ReadFile(file);
  ASSERT_FALSE(text.empty());
  WriteFile(file, text.substr(0, text.size() / 2));
  KestrowPtr fresh = Make();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(fresh->ParameterAt(i)->value, fresh->ParameterAt(i)->defaultValue) << i;
}

}  // namespace
