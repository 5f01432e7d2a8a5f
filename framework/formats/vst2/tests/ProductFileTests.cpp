// The products' VST2 files as a host sees them right after the entry point.
#include <gtest/gtest.h>

#include <string>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"

namespace {

using namespace vst2;

const char* ProductFile(const std::string& name) {
  for (const char* path : kBatteryFiles)
    if (std::string(path).ends_with("/" + name + ".so")) return path;
  return nullptr;
}

TEST(Vst2ProductFiles, MorvaneBuilds) {
  struct Case {
    const char* name;
    int32_t inputs, outputs, flags;
    const char* id;
  };
  for (const Case& c : {Case{"Morvane", 4, 2, 0x1031, "QV34"}, Case{"MorvaneMono", 2, 1, 0x1039, "QV35"}}) {
    SCOPED_TRACE(c.name);
    const char* path = ProductFile(c.name);
    if (!path) GTEST_SKIP() << "no VST2 build of " << c.name;
    auto module = LoadTestModule(path);
    ASSERT_TRUE(module);
    auto fx = module->CreateEffect();
    const EffectRecord* e = fx->Effect();
    EXPECT_EQ(e->numInputs, c.inputs);
    EXPECT_EQ(e->numOutputs, c.outputs);
    EXPECT_EQ(e->flags, c.flags);
    EXPECT_EQ(e->version, 1301);
    EXPECT_EQ(e->uniqueID, (c.id[0] << 24) | (c.id[1] << 16) | (c.id[2] << 8) | c.id[3]);
    EXPECT_GE(e->numPrograms, 1);
    EXPECT_EQ(fx->Name(), c.name);
    EXPECT_EQ(fx->Vendor(), "Quenfield");
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(fx->SaveChunk(true, &chunk));
    ASSERT_GT(chunk.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + 8),
              (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  }
}

}  // namespace
