#pragma once
// The exported entry points of one product's VST3 module. qf_fx_format_vst3 compiles one line,
// QF_VST3_ENTRY_POINTS("<Name>"), into each module, so the entries live in the module itself.
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst3/Vst3Factory.h"
#include "platform/os/Module.h"

#define QF_VST3_EXPORT extern "C" __attribute__((visibility("default")))

#define QF_VST3_ENTRY_POINTS(className)                                                       \
  QF_VST3_EXPORT void* GetPluginFactory() { return Vst3PluginFactory(className); }             \
  QF_VST3_EXPORT bool ModuleEntry(void*) { return DllMain(platform::ThisModule(), 1, nullptr); } \
  QF_VST3_EXPORT bool ModuleExit() { return true; }                                            \
  QF_VST3_EXPORT bool InitDll() { return DllMain(platform::ThisModule(), 1, nullptr); }        \
  QF_VST3_EXPORT bool ExitDll() { return true; }
