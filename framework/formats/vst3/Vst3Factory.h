#pragma once
// The module's class factory: one class, the product's audio effect, made through the framework's
// product factory. Built on the first GetPluginFactory and shared by later calls while the host
// holds it; the factory and class information are filled once per process.
#include "platform/vst3/Vst3Interfaces.h"

// The maker's factory information: vendor, address, support mail, the unicode flag.
void FillVst3FactoryInfo(vst3::FactoryInfo* info) noexcept;
// The class information of a product by its class name and four-character id; the version text
// is used when the product is not in the table of sub-categories and versions.
void FillVst3ClassInfo(vst3::ClassInfo2* info, const vst3::Tuid& cid, const char* className, const char* versionText) noexcept;
// The 16 bytes of a product's class id: two fixed words, the maker code, the product id.
vst3::Tuid Vst3ClassId(int32_t uniqueId) noexcept;
// A new instance as its audio-processor interface; null when none could be made.
vst3::FUnknown* CreateVst3Instance(void* context);
// The factory for the module's product, with one reference for the caller; null on failure.
vst3::IPluginFactory* Vst3PluginFactory(const char* className);
