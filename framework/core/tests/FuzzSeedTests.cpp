// Comparing the committed seeds with the writers' output also pins every chunk layout byte for
// byte.
#include <gtest/gtest.h>

#include "framework/core/tests/FuzzSeed.h"
#include "framework/core/tests/SectionedPlugin.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// Leaves the plug-in with these values and this preset name, so whatever a caller makes from the
// same object afterwards starts from them.
template <class Plugin> std::string StateOf(Plugin& plugin) {
  plugin.SetValues({1.5, 2.0, 1.0, 0.75});
  plugin.SetPresetName(0, "Init");
  Bytes chunk;
  EXPECT_TRUE(plugin.WriteState(&chunk));
  return chunk.str();
}

// The preset file the preset menus save, which their load reads back.
std::string PresetFileOf(StateTestPlugin& plugin) {
  // These values differ from those StateOf sets, and they stay in the caller's plug-in after the
  // call.
  plugin.SetValues({4.5, 0.0, 1.0, 1.25});
  const TempFolder folder;
  EXPECT_TRUE(plugin.SavePresetXmlFile("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), "Stored", ".tps",
                                       "Stored", false));
  return folder.Read("Stored.tps");
}

// Makes one preset from named parameters and one from the defaults in a plug-in built with 3, so
// the bank holds presets from both routes. The flag picks the XML or the binary form.
std::string BankOf(bool xml) {
  StateTestPlugin plugin(xml, 3);
  plugin.SetValues({-3.0, 0.0, 1.0, 1.5});
  plugin.MakePresetFromNamedParams("First", 0, nullptr);
  plugin.MakePresetFromDefaults("Second");
  Bytes bank;
  EXPECT_TRUE(plugin.SerializePresets(&bank));
  return bank.str();
}

TEST(FuzzSeeds, AreWhatTheWritersMake) {
  StateTestPlugin binary, xml(true);
  SectionedPlugin sectioned, sectionedXml(true);
  // Kept in a variable because two seeds use it: alone for the chunk target, and behind an fxp
  // header further down. PresetFileOf gives the same plug-in other values later.
  const std::string binaryState = StateOf(binary);
  CheckSeed("ChunkFuzzer", "state.bin", binaryState);
  CheckSeed("XmlStateFuzzer", "state.bin", StateOf(xml));
  CheckSeed("SectionedChunkFuzzer", "binary.bin", StateOf(sectioned));
  CheckSeed("SectionedChunkFuzzer", "xml.bin", StateOf(sectionedXml));
  sectioned.MakePresetFromNamedParams("Slot", 0, nullptr);
  CheckSeed("SectionedChunkFuzzer", "slot.bin", BytesOf(sectioned.PresetAt(0)->chunk));
  const int32_t id = binary.uniqueId;
  // Normalised values; the FxpLoad tests load the same four as 12.0, 1.0, 1.0 and 0.5.
  CheckSeed("FxpFuzzer", "list.fxp", Fxp("FxCk", id, 4, BigEndianFloats({0.75f, 0.5f, 1.0f, 0.0f})));
  // The size of 40 covers the two 4-byte integers in front and a state of four 8-byte doubles: 8 +
  // 32.
  CheckSeed("FxpFuzzer", "chunk.fxp", Fxp("FPCh", id, 4, BigEndian(40) + Int32(0x70666674) + Int32(1) + binaryState));
  CheckSeed("FxpFuzzer", "preset.tps", PresetFileOf(binary));
  CheckSeed("BankFuzzer", "binary.bin", BankOf(false));
  CheckSeed("BankFuzzer", "xml.bin", BankOf(true));
}

}  // namespace
