#pragma once
// For a product's state tests: program files (".fxp") and preset files (".tps") that are another
// plug-in's or product's, or cut short at any length, load nothing and leave every value.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/testing/RecordingWrapper.h"
#include "framework/core/tests/StateBytes.h"

namespace preset_file_trials {

inline std::vector<double> LiveValues(const IFxBase& plugin) {
  std::vector<double> values;
  for (int i = 0; i < plugin.NumParameters(); ++i) values.push_back(plugin.ParameterAt(i)->value);
  return values;
}

// A program of every value at half travel loads (checkLoaded() looks at it); then, with every
// value moved elsewhere, one of another plug-in, one a value short and every tenth cut of it are
// refused and change nothing.
template <class CheckLoaded>
void ExpectForeignOrCutProgramFilesRefused(RecordingWrapper& plugin, int32_t uniqueId, CheckLoaded checkLoaded) {
  const int count = plugin.NumParameters();
  std::string values;
  for (int i = 0; i < count; ++i) values += BigEndianFloats({0.5f});
  const std::string good = Fxp("FxCk", uniqueId, count, values);
  ASSERT_TRUE(plugin.LoadFxpData(Bytes(good), false));
  checkLoaded();
  for (int i = 0; i < count; ++i) plugin.SetParameterFromHost(i, 0.25);
  const std::vector<double> before = LiveValues(plugin);
  std::vector<std::string> refused = {Fxp("FxCk", uniqueId + 1, count, values),
                                      Fxp("FxCk", uniqueId, count - 1, values.substr(4))};
  for (size_t cut = 0; cut < good.size(); cut += 13) refused.push_back(good.substr(0, cut));
  for (const std::string& bytes : refused) {
    EXPECT_FALSE(plugin.LoadFxpData(Bytes(bytes), false)) << bytes.size();
    EXPECT_EQ(LiveValues(plugin), before) << bytes.size();
  }
}

// A preset the plug-in saves in folder, made another product's (product replaced by other, a
// name of the same length) or cut at every 17th length, loads nothing; parameter `moved` is set
// to `plain` between the save and the loads, so that a load would show.
inline void ExpectForeignOrCutPresetFilesRefused(RecordingWrapper& plugin, const char* vendor, const char* product,
                                                 const char* version, const std::string& folder,
                                                 const std::string& other, int moved, double plain) {
  ASSERT_TRUE(plugin.SavePresetXmlFile(vendor, product, version, folder.c_str(), "p", ".tps", "p", true));
  std::string bytes;
  {
    std::ifstream in(folder + "p.tps", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  plugin.SetParameterFromHost(moved, plugin.ParameterAt(moved)->PlainToNormalized(plain));
  const std::vector<double> before = LiveValues(plugin);
  std::string foreign = bytes;
  foreign.replace(foreign.find(product), other.size(), other);
  std::vector<std::string> refused = {foreign};
  for (size_t cut = 0; cut + 1 < bytes.size(); cut += 17) refused.push_back(bytes.substr(0, cut));
  for (const std::string& file : refused) {
    std::ofstream(folder + "q.tps", std::ios::binary | std::ios::trunc) << file;
    HeapString name;
    EXPECT_FALSE(plugin.LoadPresetXmlFile(vendor, product, version, folder.c_str(), "q", ".tps", &name, true))
        << file.size();
    EXPECT_EQ(LiveValues(plugin), before) << file.size();
  }
}

}  // namespace preset_file_trials
