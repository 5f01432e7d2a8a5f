// Brivant's state: the parameters, the factory presets, the state chunk's round trip, refused
// chunks and preset files, and the routing's permutation through automation and state.
#include <algorithm>
#include <fstream>
#include <set>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "products/Brivant/tests/BrivantTesting.h"

namespace {

using namespace brivant;
using namespace product_signals;

using BrivantState = BrivantTest;

std::vector<int> Routing(const Brivant& plugin) {
  std::vector<int> modules;
  for (int slot = 0; slot < kModuleSlots; ++slot) modules.push_back(int(plugin.ParameterAt(kRoutingPos0 + slot)->value));
  return modules;
}

bool IsPermutation(std::vector<int> modules) {
  std::sort(modules.begin(), modules.end());
  for (int m = 0; m < kModuleSlots; ++m)
    if (modules[size_t(m)] != m) return false;
  return true;
}

TEST_F(BrivantState, ParametersPresetsAndNamedList) {
  BrivantPtr plugin = Make();
  EXPECT_EQ(plugin->NumParameters(), 263);
  EXPECT_EQ(plugin->NumPresets(), 18);
  std::set<std::string> names;
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    const IParamValue* p = plugin->ParameterAt(i);
    EXPECT_NE(p->type, kParamUntyped) << i;
    EXPECT_TRUE(names.insert(p->name).second) << p->name;
  }
  // Presets carry the routing and the modules, not the global settings.
  EXPECT_FALSE(plugin->ParameterAt(kGuiScale)->storeFlag);
  EXPECT_FALSE(plugin->ParameterAt(kOsMode)->storeFlag);
  EXPECT_TRUE(plugin->ParameterAt(kRoutingPos0)->storeFlag);
  EXPECT_TRUE(plugin->ParameterAt(kLimit1_Ceiling)->storeFlag);
  EXPECT_EQ(Routing(*plugin), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// The editor's "rebuild the list" code builds the list anew, each preset once.
TEST_F(BrivantState, RebuildingThePresetListKeepsEachPresetOnce) {
  BrivantPtr plugin = Make();
  for (int i = 0; i < 3; ++i) plugin->ApplyParameterChange(kCodeRebuildPresetList);
  EXPECT_EQ(plugin->NumPresets(), 18);
}

TEST_F(BrivantState, RoundTripGivesTheSameValuesAndBytes) {
  BrivantPtr plugin = Make();
  std::mt19937 random(5);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int i = 0; i < plugin->NumParameters(); ++i)
    if (i < kRoutingPos0 || i > kRoutingPos12) plugin->SetParameterFromHost(i, uniform(random));
  // A stored order restores exactly.
  const int order[kModuleSlots] = {12, 3, 8, 0, 5, 1, 10, 2, 7, 4, 11, 6, 9};
  for (int slot = 0; slot < kModuleSlots; ++slot) Set(*plugin, kRoutingPos0 + slot, order[slot]);
  ASSERT_TRUE(IsPermutation(Routing(*plugin)));
  const std::string saved = Chunk(*plugin);
  BrivantPtr restored = Make();
  ASSERT_EQ(restored->LoadChunk(Bytes(saved)), int(saved.size()));
  // Values as precise as the document writes them.
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_NEAR(restored->ParameterAt(i)->value, plugin->ParameterAt(i)->value, 1e-3) << plugin->ParameterAt(i)->name;
  EXPECT_EQ(Chunk(*restored), saved);
  for (int slot = 0; slot < kModuleSlots; ++slot) EXPECT_EQ(restored->routing[slot], order[slot]) << slot;
}

// A cut chunk, one of BrivantMono and bytes of no document are refused and change nothing.
TEST_F(BrivantState, RefusedChunksChangeNothing) {
  BrivantPtr plugin = Make();
  Set(*plugin, kComp0_thres, -30);
  const std::string saved = Chunk(*plugin);
  BrivantPtr target = Make();
  Set(*target, kComp0_thres, -12);
  const std::vector<double> before = Values(*target);
  std::string mono = saved;
  for (size_t at = mono.find("Brivant"); at != std::string::npos; at = mono.find("Brivant", at + 11))
    mono.replace(at, 7, "BrivantMono");
  ASSERT_NE(mono, saved);
  for (const std::string& bytes : {saved.substr(0, saved.size() / 2), saved.substr(0, 40), mono,
                                   std::string("garbage"), std::string()}) {
    EXPECT_LT(target->LoadChunk(Bytes(bytes)), 0) << bytes.size();
    EXPECT_EQ(Values(*target), before);
  }
}

// A damaged "default.tps" leaves the defaults.
TEST_F(BrivantState, ADamagedDefaultPresetLeavesTheDefaults) {
  const std::vector<double> defaults = Values(*Make());
  std::filesystem::path file;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder))
    if (entry.path().filename() == "default.tps") file = entry.path();
  if (file.empty()) {
    // No default written yet: save one to damage.
    BrivantPtr plugin = Make();
    plugin->SaveDefaultPreset(plugin->FormatDataFolder().Get());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder))
      if (entry.path().filename() == "default.tps") file = entry.path();
  }
  ASSERT_FALSE(file.empty());
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 3);
  EXPECT_EQ(Values(*Make()), defaults);
}

// Automation that would put a module in two slots swaps it with the slot that held it: the
// routing stays a permutation and the host hears both positions.
TEST_F(BrivantState, RoutingStaysAPermutation) {
  BrivantPtr plugin = Make();
  plugin->ClearCalls();
  Set(*plugin, kRoutingPos0 + 2, kComp1);
  std::vector<int> expected{0, 1, 8, 3, 4, 5, 6, 7, 2, 9, 10, 11, 12};
  EXPECT_EQ(Routing(*plugin), expected);
  for (int slot = 0; slot < kModuleSlots; ++slot) EXPECT_EQ(plugin->routing[slot], expected[size_t(slot)]);
  std::mt19937 random(9);
  for (int i = 0; i < 200; ++i) {
    Set(*plugin, kRoutingPos0 + int(random() % kModuleSlots), double(random() % kModuleSlots));
    ASSERT_TRUE(IsPermutation(Routing(*plugin))) << i;
  }
}

// A default preset with every value away from its default plays as those values set by a host.
// Left at their defaults: bypass and the side-chain monitors and de-esser listens, which replace
// the output, and what draws random numbers (the EQ tolerances, the saturation's fluctuation, the
// noise stage); the routing takes the reverse order.
TEST_F(BrivantState, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  const int kept[] = {kBypass,         kEQ_Tolerances,  kSat_fluctuation, kAnalog_offon,   kComp0_SCMonitor,
                      kComp1_SCMonitor, kGate0_SCMonitor, kGate1_SCMonitor, kDees0_SCMonitor, kDees1_SCMonitor,
                      kDees0_Listen,    kDees1_Listen};
  std::vector<TrialValue> reversed;
  for (int slot = 0; slot < kModuleSlots; ++slot) reversed.push_back({kRoutingPos0 + slot, double(kModuleSlots - 1 - slot)});
  ExpectTheDefaultPresetPlaysAsAHostsValues<Brivant>(kept, reversed, 48000);
}

}  // namespace
