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
  explicit BankSource(bool xml = false) : StateTestPlugin(xml, 3) {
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

// The slots of a bank are parsed, not read into the instance one after the other: only the current
// one's state reaches the parameters, so that the instance lock, which every block takes, is held
// for one state's reading and not for every slot's; the others reach it when they are selected.
TEST(PresetBank, OnlyTheCurrentSlotIsReadIntoTheInstance) {
  for (bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "xml" : "binary");
    BankSource source(xml);
    Bytes bank;
    ASSERT_TRUE(source.SerializePresets(&bank));
    StateTestPlugin target(xml, 3);
    target.currentPreset = 2;
    target.applied.clear();
    ASSERT_EQ(target.UnserializePresets(&bank, 0), bank.Size());
    EXPECT_EQ(target.applied, (std::vector<int>{0, 1, 2, 3})) << "one state's parameter changes";
    EXPECT_EQ(target.Values()[0], 2.0);
    ASSERT_TRUE(target.SelectPreset(0, false));
    EXPECT_EQ(target.Values()[0], 0.0);
  }
}

// What a bank read may change: every slot and the running parameters.
struct Snapshot {
  explicit Snapshot(const StateTestPlugin& plugin) : values(plugin.Values()), current(plugin.currentPreset) {
    for (int i = 0; i < plugin.NumPresets(); ++i) {
      const PresetRecord* slot = plugin.PresetAt(i);
      slots.push_back({slot->initialised, slot->name, BytesOf(slot->chunk)});
    }
  }
  struct Slot {
    bool initialised;
    std::string name, chunk;
    bool operator==(const Slot&) const = default;
  };
  bool operator==(const Snapshot&) const = default;
  Values values;
  int current;
  std::vector<Slot> slots;
};

// A bank cut anywhere, in binary or XML form, changes nothing, though whole records come before
// the cut: it is read whole or not at all.
TEST(PresetBank, ACutBankChangesNothing) {
  for (bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "xml" : "binary");
    BankSource source(xml);
    Bytes whole;
    ASSERT_TRUE(source.SerializePresets(&whole));
    for (int length = 0; length < whole.Size(); ++length) {
      const Bytes bank(whole.str().substr(0, static_cast<size_t>(length)));
      StateTestPlugin target(xml, 3);
      target.SetValues({1.0 / 3.0, 2.0, 1.0, 1.123456789});  // more digits than the XML form keeps
      target.MakePresetFromNamedParams("Mine", 0, nullptr);
      target.currentPreset = 1;
      const Snapshot before(target);
      ASSERT_EQ(target.UnserializePresets(&bank, 0), -1) << length;
      ASSERT_EQ(Snapshot(target), before) << length;
    }
    StateTestPlugin target(xml, 3);
    EXPECT_EQ(target.UnserializePresets(&whole, 0), whole.Size());
    EXPECT_STREQ(target.PresetName(2), "Slot 2");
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
