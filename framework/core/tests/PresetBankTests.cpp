#include <gtest/gtest.h>

#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

namespace {

using Values = std::vector<double>;

std::string Block(const Values& values) {
  std::string out;
  for (double v : values) out += Double(v);
  return out;
}

TEST(PresetBank, OneRecordPerSlotWithoutChunkLengths) {
  StateTestPlugin plugin(false, 2);
  plugin.SetValues({2.0, 0.0, 1.0, 1.5});
  plugin.MakePresetFromNamedParams("A", 0, nullptr);
  plugin.SetPresetName(1, "B");
  Bytes bank;
  ASSERT_TRUE(plugin.SerializePresets(&bank));
  EXPECT_EQ(bank.str(), Text("A") + '\x01' + Block({2.0, 0.0, 1.0, 1.5}) + Text("B") + '\x00');
}

// Three slots with distinct states, slot 1 current.
struct BankSource : StateTestPlugin {
  BankSource() : StateTestPlugin(false, 3) {
    for (int i = 0; i < 3; ++i) {
      SetValues({double(i), double(i % 3), 1.0, 0.5 + 0.5 * i});
      MakePresetFromNamedParams(("Slot " + std::to_string(i)).c_str(), 0, nullptr);
    }
    currentPreset = 1;
  }
};

TEST(PresetBank, RoundTripSelectsTheCurrentSlot) {
  BankSource source;
  Bytes bank;
  ASSERT_TRUE(source.SerializePresets(&bank));
  StateTestPlugin target(false, 3);
  target.currentPreset = 1;
  EXPECT_EQ(target.UnserializePresets(&bank, 0), bank.Size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(target.PresetName(i)), "Slot " + std::to_string(i));
    EXPECT_TRUE(target.PresetAt(i)->initialised);
    EXPECT_EQ(BytesOf(target.PresetAt(i)->chunk), BytesOf(source.PresetAt(i)->chunk));
  }
  EXPECT_EQ(target.Values(), (Values{1.0, 1.0, 1.0, 1.0}));
}

TEST(PresetBank, ACutBankRestoresWholeRecordsOnlyAndNeverStartsOver) {
  BankSource source;
  Bytes whole;
  ASSERT_TRUE(source.SerializePresets(&whole));
  const int record = 4 + 6 + 1 + 32;
  for (int length = 0; length < whole.Size(); ++length) {
    const Bytes bank(whole.str().substr(0, static_cast<size_t>(length)));
    StateTestPlugin target(false, 3);
    target.currentPreset = 1;
    EXPECT_EQ(target.UnserializePresets(&bank, 0), -1) << length;
    for (int i : {0, 2}) {
      const bool restored = length >= (i + 1) * record;
      EXPECT_EQ(target.PresetAt(i)->initialised, restored) << length << " slot " << i;
      EXPECT_EQ(std::string(target.PresetName(i)), (restored ? "Slot " : "empty ") + std::to_string(i)) << length;
    }
    // The current slot is still selected: left empty by the cut, it captures the live state.
    EXPECT_TRUE(target.PresetAt(1)->initialised) << length;
    EXPECT_STREQ(target.PresetName(1), length >= 2 * record ? "Slot 1" : "user preset 1") << length;
  }
}

TEST(PresetBank, DamagedRecordsStopTheRead) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"negative name length", Int32(0x80000000) + "A\x01"},
      {"name length past the end", Int32(0x7ffffffb) + "A\x01"},
      {"chunk cut short", Text("A") + '\x01' + Block({1.0, 1.0}).substr(0, 12)},
  };
  for (const auto& c : cases) {
    const Bytes bank(c.bytes);
    StateTestPlugin target(false, 2);
    target.MakePresetFromDefaults("kept");
    EXPECT_EQ(target.UnserializePresets(&bank, 0), -1) << c.what;
    EXPECT_STREQ(target.PresetName(0), "kept") << c.what;
  }
}

TEST(PresetBank, ProductsThatKeepTheirProgramInSlotZeroReadOnlyTheFirstRecord) {
  BankSource source;
  Bytes bank;
  ASSERT_TRUE(source.SerializePresets(&bank));
  StateTestPlugin target(false, 3);
  target.bankReadsFirstSlotOnly = true;
  EXPECT_EQ(target.UnserializePresets(&bank, 0), 4 + 6 + 1 + 32);
  EXPECT_STREQ(target.PresetName(0), "Slot 0");
  EXPECT_STREQ(target.PresetName(1), "empty 1");
  EXPECT_EQ(target.Values(), (Values{0.0, 0.0, 1.0, 0.5}));
}

}  // namespace
