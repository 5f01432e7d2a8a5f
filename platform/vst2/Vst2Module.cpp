#include "platform/vst2/Vst2Module.h"

#include <dlfcn.h>

#include <atomic>

#include "platform/os/Module.h"

namespace vst2 {

namespace {

// The instance whose entry point runs on this thread: a plug-in asks its host before the host
// has its effect record to tell instances apart.
thread_local HostState* tCreating = nullptr;

intptr_t HostCallbackFunction(EffectRecord* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                              float opt) {
  // The record's host pointer is set once the entry point has returned, while the plug-in's own
  // threads (an editor's background tick) may already call: it is published as an atomic.
  void* user = effect ? std::atomic_ref<void*>(effect->user).load(std::memory_order_acquire) : nullptr;
  HostState* host = user ? static_cast<HostState*>(user) : tCreating;
  if (!host) return opcode == kHostVersion ? kInterfaceVersion : 0;
  return host->Answer(effect, opcode, index, value, ptr, opt);
}

}  // namespace

std::unique_ptr<Vst2Module> Vst2Module::Load(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryProc>(dlsym(handle, "VSTPluginMain"));
  if (!entry) entry = reinterpret_cast<EntryProc>(dlsym(handle, "main"));
  if (!entry) {
    if (error) *error = path + ": neither VSTPluginMain nor main";
    platform::CloseModule(handle);
    return nullptr;
  }
  return std::unique_ptr<Vst2Module>(new Vst2Module(handle, entry));
}

std::unique_ptr<Vst2Module> Vst2Module::FromEntry(EntryProc entry) {
  if (!entry) return nullptr;
  return std::unique_ptr<Vst2Module>(new Vst2Module(nullptr, entry));
}

Vst2Module::~Vst2Module() {
  platform::CloseModule(mHandle);
}

std::unique_ptr<hosting::HostedPlugin> Vst2Module::CreateInstance() { return CreateEffect(); }

std::unique_ptr<Vst2Plugin> Vst2Module::CreateEffect(const HostSettings& settings) {
  auto host = std::make_unique<HostState>();
  host->productString = settings.productString;
  host->vendorVersion = settings.vendorVersion;
  tCreating = host.get();
  EffectRecord* effect = mEntry(&HostCallbackFunction);
  tCreating = nullptr;
  if (!effect) return nullptr;
  if (effect->magic != kEffectMagic) return nullptr;  // not an effect: nothing of it is safe to call
  std::atomic_ref<void*>(effect->user).store(host.get(), std::memory_order_release);
  auto plugin = std::make_unique<Vst2Plugin>(effect, std::move(host));
  if (settings.open) plugin->Open();
  return plugin;
}

}  // namespace vst2
