/*
 * Fills, names, selects, copies and clears the preset slots held in memory. A slot keeps its state
 * as a chunk of bytes, so SlotValues reads it into a second plug-in and compares parameters there.
 * The MakePreset fillers use the first free slot and AddPresetFromNamedParams appends one.
 * SelectPreset sets currentPreset, which ModifyCurrentPreset then uses as its target.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

namespace {

using Values = std::vector<double>;
// The order is Gain, Mode, Bypass, GUI Scale, as in each value list here.
const Values kDefaults = {0.0, 1.0, 0.0, 1.0};

// What a slot holds, read back into a fresh plug-in.
Values SlotValues(const StateTestPlugin& plugin, int slot) {
  // The reader must use the same chunk form, XML or binary, as the plug-in that wrote the slot.
  StateTestPlugin reader(plugin.xmlState);
  EXPECT_GE(reader.ReadState(&plugin.PresetAt(slot)->chunk, 0), 0);
  return reader.Values();
}

TEST(ProgramSlots, FillersWriteTheirValues) {
  StateTestPlugin plugin(false, 4);
  plugin.SetValues({3.0, 2.0, 1.0, 1.5});
  const PresetParamValue pairs[] = {{StateTestPlugin::kBypass, 0.0},
                                    {StateTestPlugin::kMode, 0.0},
                                    {StateTestPlugin::kMode, 3.0},  // a later pair wins
                                    {StateTestPlugin::kGain, 9.999e-8}};  // the marker keeps the current value
  // Gain keeps 3 through the marker, Mode goes to 0 and then 3, Bypass becomes 0, and the unlisted
  // GUI Scale stays at 1.5.
  plugin.MakePresetFromNamedParams("Named", 4, pairs);
  plugin.MakePresetFromNamedParams("Current", 0, nullptr);
  plugin.MakePresetFromDefaults("Defaults");
  const double values[] = {1.0, 2.7, 0.0, 0.5};
  plugin.MakePresetFromValues("Values", values);
  EXPECT_EQ(SlotValues(plugin, 0), (Values{3.0, 2.0, 0.0, 1.5}));  // the 3 is clamped when read back
  // The binary chunk is a row of 8-byte doubles, so Mode starts at byte 8. It is stored as 3 and
  // becomes 2 on reading.
  EXPECT_EQ(BytesOf(plugin.PresetAt(0)->chunk).substr(8, 8), Double(3.0));
  EXPECT_EQ(SlotValues(plugin, 1), (Values{3.0, 2.0, 1.0, 1.5}));
  EXPECT_EQ(SlotValues(plugin, 2), kDefaults);
  EXPECT_EQ(SlotValues(plugin, 3), (Values{1.0, 2.0, 0.0, 0.5}));
  const char* names[] = {"Named", "Current", "Defaults", "Values"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(plugin.PresetAt(i)->initialised);
    EXPECT_STREQ(plugin.PresetName(i), names[i]);
  }

  // With every slot taken the first-free fillers change nothing.
  const std::string before = BytesOf(plugin.PresetAt(0)->chunk);
  plugin.MakePresetFromDefaults("x");
  plugin.MakePresetFromValues("x", values);
  plugin.MakePresetFromNamedParams("x", 0, nullptr);
  EXPECT_EQ(BytesOf(plugin.PresetAt(0)->chunk), before);
  EXPECT_EQ(plugin.NumPresets(), 4);

  // The count of 1 passes just the Bypass pair, so Mode keeps its current 2. Unlike the fillers
  // above, this call grows the list from 4 to 5.
  plugin.AddPresetFromNamedParams("Added", 1, pairs);
  ASSERT_EQ(plugin.NumPresets(), 5);
  EXPECT_STREQ(plugin.PresetName(4), "Added");
  EXPECT_EQ(SlotValues(plugin, 4), (Values{3.0, 2.0, 0.0, 1.5}));
}

TEST(ProgramSlots, XmlFormSlotsCarryTheirName) {
  StateTestPlugin plugin(true, 1);
  plugin.MakePresetFromNamedParams("Warm", 0, nullptr);
  const std::string chunk = BytesOf(plugin.PresetAt(0)->chunk);
  // In XML form the name is part of the chunk itself, in addition to the slot's own name.
  EXPECT_NE(chunk.find("<Preset name=\"Warm\">"), std::string::npos);
  EXPECT_EQ(SlotValues(plugin, 0), kDefaults);
}

TEST(ProgramSlots, SelectingAnEmptySlotCapturesTheStateAsAUserPreset) {
  StateTestPlugin plugin(false, 3);
  plugin.SetPresetName(0, "user preset 1");
  plugin.SetPresetName(1, "my user preset");
  HeapString name;
  plugin.MakeUserPresetName(&name);
  // The number is not the highest in use plus one, which would give 2: with "user preset 1" and
  // "my user preset" present the answer is 3.
  EXPECT_STREQ(name.Get(), "user preset 3");

  plugin.SetValues({5.0, 2.0, 1.0, 1.5});
  // There is nothing to load from an empty slot, so the current state is written into it. Changing
  // the values and selecting again then shows what was captured.
  ASSERT_TRUE(plugin.SelectPreset(2, false));
  EXPECT_EQ(plugin.currentPreset, 2);
  EXPECT_TRUE(plugin.PresetAt(2)->initialised);
  EXPECT_STREQ(plugin.PresetName(2), "user preset 3");
  plugin.SetValues({0.0, 0.0, 0.0, 0.5});
  ASSERT_TRUE(plugin.SelectPreset(2, false));
  EXPECT_EQ(plugin.Values(), (Values{5.0, 2.0, 1.0, 1.5}));
  plugin.SetValues({0.0, 0.0, 0.0, 0.5});
  // With true, GUI Scale stays at the current 0.5; with false the slot's 1.5 came back.
  ASSERT_TRUE(plugin.SelectPreset(2, true));
  EXPECT_EQ(plugin.Values(), (Values{5.0, 2.0, 1.0, 0.5}));

  EXPECT_FALSE(plugin.SelectPreset(3, false));
  EXPECT_FALSE(plugin.SelectPreset(-1, false));
  EXPECT_EQ(plugin.currentPreset, 2);
}

TEST(ProgramSlots, ADamagedSlotIsNotSelected) {
  StateTestPlugin plugin(false, 2);
  plugin.MakePresetFromDefaults("Init");
  // A full chunk has four doubles, 32 bytes. Twelve bytes still hold all of Gain, so this also
  // checks that no value is applied before the whole chunk has been read.
  plugin.PresetAt(0)->chunk.Resize(12, false);
  plugin.SetValues({5.0, 2.0, 1.0, 1.5});
  plugin.currentPreset = 1;
  EXPECT_FALSE(plugin.SelectPreset(0, false));
  EXPECT_EQ(plugin.currentPreset, 1);
  EXPECT_EQ(plugin.Values(), (Values{5.0, 2.0, 1.0, 1.5}));
}

TEST(ProgramSlots, NamesAreCutToTheFieldAndOutOfRangeIndicesDoNothing) {
  StateTestPlugin plugin(false, 2);
  const std::string longName(300, 'n');
  plugin.SetPresetName(0, longName.c_str());
  EXPECT_EQ(std::string(plugin.PresetName(0)), longName.substr(0, 255));
  // Slots 0 and 1 exist, so 2 is the first index past the end. The write must neither add a slot
  // nor land in slot 1, which keeps its first name.
  plugin.SetPresetName(2, "x");
  EXPECT_STREQ(plugin.PresetName(-1), "");
  EXPECT_STREQ(plugin.PresetName(2), "");
  EXPECT_STREQ(plugin.PresetName(1), "empty 1");
}

TEST(ProgramSlots, CopyModifyAndClear) {
  StateTestPlugin plugin(false, 3);
  plugin.SetValues({5.0, 2.0, 1.0, 1.5});
  plugin.MakePresetFromNamedParams("Source", 0, nullptr);
  plugin.MakePresetFromDefaults("Target");
  ASSERT_TRUE(plugin.CopyPreset(0, 1, true));
  EXPECT_STREQ(plugin.PresetName(1), "Source");
  EXPECT_EQ(SlotValues(plugin, 1), (Values{5.0, 2.0, 1.0, 1.5}));

  // An empty slot has nothing to give: the target keeps its state and name.
  EXPECT_FALSE(plugin.CopyPreset(2, 1, true));
  EXPECT_STREQ(plugin.PresetName(1), "Source");
  EXPECT_EQ(SlotValues(plugin, 1), (Values{5.0, 2.0, 1.0, 1.5}));
  EXPECT_FALSE(plugin.CopyPreset(0, 3, true));

  // ModifyCurrentPreset stores the live values in whichever slot currentPreset names, so the index
  // is set first.
  plugin.currentPreset = 1;
  plugin.SetValues({-3.0, 0.0, 0.0, 1.0});
  ASSERT_TRUE(plugin.ModifyCurrentPreset("Changed"));
  EXPECT_STREQ(plugin.PresetName(1), "Changed");
  EXPECT_EQ(SlotValues(plugin, 1), (Values{-3.0, 0.0, 0.0, 1.0}));
  // An empty name updates the state and keeps the old name.
  ASSERT_TRUE(plugin.ModifyCurrentPreset(""));
  EXPECT_STREQ(plugin.PresetName(1), "Changed");

  plugin.AddPresetFromNamedParams("Extra", 0, nullptr);
  // The appended fourth slot goes away, and the remaining three are empty again and named by their
  // index.
  plugin.ClearPresets();
  ASSERT_EQ(plugin.NumPresets(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(plugin.PresetAt(i)->initialised);
    EXPECT_EQ(std::string(plugin.PresetName(i)), "empty " + std::to_string(i));
  }
}

}  // namespace
