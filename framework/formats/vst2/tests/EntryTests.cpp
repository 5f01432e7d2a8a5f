// The effect record as a host reads it right after the entry point, for both builds of the test
// product, and the host identification the constructor does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"
#include "platform/os/Module.h"

namespace {

using namespace vst2;

// Checks what a host sees in a new effect before it sets anything: the record's fields first, then
// the names and versions the dispatcher gives. Both builds run through the same checks and differ
// only in channel counts and flags. The legacy test does without the module wrapper, so it has to
// close the effect and the library itself.
TEST(Vst2Entry, EffectRecordOfBothBuilds) {
  struct Case {
    const char* path;
    int32_t inputs, outputs, flags;
  };
  // The two flag values differ by 0x1039 - 0x1031 = 8, a single bit.
  for (const Case& c : {Case{kTestFx, 4, 2, 0x1031}, Case{kTestFxMono, 2, 1, 0x1039}}) {
    SCOPED_TRACE(c.path);
    auto module = LoadTestModule(c.path);
    ASSERT_TRUE(module);
    auto fx = module->CreateEffect();
    ASSERT_TRUE(fx);
    const EffectRecord* e = fx->Effect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->numInputs, c.inputs);
    EXPECT_EQ(e->numOutputs, c.outputs);
    EXPECT_EQ(e->flags, c.flags);
    EXPECT_EQ(e->numParams, 4);
    EXPECT_EQ(e->numPrograms, 2);
    EXPECT_EQ(e->version, 1301);
    EXPECT_EQ(e->uniqueID, ('Q' << 24) | ('V' << 16) | ('t' << 8) | 's');
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->processDoubleReplacing, nullptr);
    EXPECT_EQ(fx->ProgramName(0), "Empty");
    EXPECT_EQ(fx->ProgramName(1), "Empty");
    EXPECT_EQ(fx->Name(), "Vst2 Test Effect");
    EXPECT_EQ(fx->Vendor(), "Quenfield");
    EXPECT_EQ(fx->DispatchText(kEffGetProductString), "Vst2 Test Product");
    // The same number as the record's version field; the two must change together.
    EXPECT_EQ(fx->Dispatch(kEffGetVendorVersion), 1301);
    EXPECT_EQ(fx->Dispatch(kEffGetVstVersion), 2400);
    EXPECT_EQ(fx->Dispatch(kEffIdentify), 0x4E764566);
    EXPECT_EQ(fx->Dispatch(kEffGetPlugCategory), 1);
  }
}

}  // namespace

namespace {

// Answers 0 to each request, so the effect has to come up without any help from its host.
intptr_t SilentHost(vst2::EffectRecord*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

// Older hosts enter through "main": the same effect as VSTPluginMain gives.
TEST(Vst2Entry, LegacyEntryName) {
  void* handle = dlopen(kTestFx, RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(handle) << dlerror();
  auto entry = reinterpret_cast<vst2::EntryProc>(dlsym(handle, "main"));
  ASSERT_TRUE(entry);
  vst2::EffectRecord* effect = entry(&SilentHost);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->magic, vst2::kEffectMagic);
  EXPECT_EQ(effect->numParams, 4);
  // Closing ends the effect, so the record must not be used afterwards. It has to come before
  // CloseModule, because the dispatcher's code lives in that library.
  effect->dispatcher(effect, vst2::kEffClose, 0, 0, nullptr, 0.0f);
  platform::CloseModule(handle);
}

}  // namespace
