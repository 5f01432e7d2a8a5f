// Every product's VST3 file loaded and unloaded again and again by a host that links no graphics
// library of its own, as an outside C host: each cycle hands the factory and the instance a host
// context made as a C host makes it, makes an instance and releases it. A cycle may leave nothing
// behind: under LeakSanitizer nothing made by a cycle outlives the unload, and in an optimised
// build the resident size stays flat over many cycles. In the sanitizer build the host context
// also shows that the plug-in calls a host's objects without asking for C++ type information.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/vst3/Vst3Interfaces.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // their allocators keep freed blocks: the resident size says nothing
#else
constexpr bool kSanitized = false;
#endif
#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer fails at exit once a library it instrumented is gone (platform::CloseModule keeps
// modules for it too): the file stays mapped, and every cycle still enters and leaves the module.
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif

std::string BundleName(const std::string& bundle) {
  const std::string file = bundle.substr(bundle.find_last_of('/') + 1);
  return file.substr(0, file.find('.'));
}

std::string Binary(const std::string& bundle) {
#if defined(__x86_64__)
  const char* arch = "x86_64-linux";
#else
  const char* arch = "i386-linux";
#endif
  return bundle + "/Contents/" + arch + "/" + BundleName(bundle) + ".so";
}

// A host context as a C program lays it out: a table of plain functions behind the object's first
// word, with no type information before it. It offers no interface beyond the root's.
struct CHostContext {
  const void* const* table;
  int references;
};

vst3::Result QF_VST3_CALL HostQueryInterface(void*, const uint8_t*, void** object) {
  *object = nullptr;
  return vst3::kNoInterface;
}
uint32_t QF_VST3_CALL HostAddRef(void* self) { return uint32_t(++static_cast<CHostContext*>(self)->references); }
uint32_t QF_VST3_CALL HostRelease(void* self) { return uint32_t(--static_cast<CHostContext*>(self)->references); }

const void* const kHostTable[] = {nullptr, nullptr, reinterpret_cast<const void*>(&HostQueryInterface),
                                  reinterpret_cast<const void*>(&HostAddRef),
                                  reinterpret_cast<const void*>(&HostRelease)};

// One load, instance and unload, as a host scanning or opening a project does it.
void Cycle(const std::string& bundle) {
  CHostContext host{kHostTable + 2, 1};
  auto* context = reinterpret_cast<vst3::FUnknown*>(&host);
  void* handle = dlopen(Binary(bundle).c_str(), RTLD_NOW | RTLD_LOCAL | kKeepMapped);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
  auto exit = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"));
  auto getFactory = reinterpret_cast<vst3::IPluginFactory* (*)()>(dlsym(handle, "GetPluginFactory"));
  ASSERT_TRUE(entry && exit && getFactory);
  ASSERT_TRUE(entry(handle));
  vst3::IPluginFactory* factory = getFactory();
  ASSERT_NE(factory, nullptr);
  void* factory3 = nullptr;
  ASSERT_EQ(factory->queryInterface(vst3::IPluginFactory3::iid.bytes, &factory3), vst3::kResultOk);
  EXPECT_EQ(static_cast<vst3::IPluginFactory3*>(factory3)->setHostContext(context), vst3::kResultOk);
  static_cast<vst3::IPluginFactory3*>(factory3)->release();
  vst3::ClassInfo info{};
  ASSERT_EQ(factory->getClassInfo(0, &info), vst3::kResultOk);
  void* object = nullptr;
  ASSERT_EQ(factory->createInstance(info.cid.bytes, vst3::IComponent::iid.bytes, &object), vst3::kResultOk);
  auto* component = static_cast<vst3::IComponent*>(object);
  EXPECT_EQ(component->initialize(context), vst3::kResultOk);
  component->terminate();
  component->release();
  factory->release();
  EXPECT_EQ(host.references, 1) << "every reference the plug-in took is given back";
  EXPECT_TRUE(exit());
  EXPECT_EQ(dlclose(handle), 0);
}

// What is resident after the allocator gives its free pages back: memory freed into a thread's
// arena stays resident until trimmed, and how many arenas the cycles' threads use depends on how
// they overlap on a loaded machine, which is no leak of ours.
long ResidentKilobytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The heap's blocks in use, in every arena: what a cycle leaves allocated, whatever pages it
// happens to share.
long HeapKilobytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

class ModuleReload : public ::testing::TestWithParam<const char*> {};

TEST_P(ModuleReload, ACycleOfLoadInstanceAndUnloadLeavesNothingBehind) {
  // The first cycles bring in what stays for good (the libraries' own tables, the allocator's
  // arenas); after them the process must stay as it is.
  const int warmUp = 5, cycles = kSanitized ? 3 : 100;
  for (int i = 0; i < warmUp; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(GetParam()));
  const long resident = ResidentKilobytes(), heap = HeapKilobytes();
  for (int i = 0; i < cycles; ++i) ASSERT_NO_FATAL_FAILURE(Cycle(GetParam()));
  const long residentGrowth = ResidentKilobytes() - resident, heapGrowth = HeapKilobytes() - heap;
  if (!kSanitized) {
    EXPECT_LT(heapGrowth, 64) << "kB of heap over " << cycles << " cycles";
    EXPECT_LT(residentGrowth, 512) << "kB resident over " << cycles << " cycles";
  }
  std::printf("over %d cycles the heap grew by %ld kB, the resident size by %ld kB\n", cycles, heapGrowth,
              residentGrowth);
}

const char* const kBundles[] = {QF_VST3_PRODUCT_BUNDLES};

INSTANTIATE_TEST_SUITE_P(Products, ModuleReload, ::testing::ValuesIn(kBundles),
                         [](const ::testing::TestParamInfo<const char*>& info) { return BundleName(info.param); });

}  // namespace
