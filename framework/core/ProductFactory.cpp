#include "framework/core/ProductFactory.h"

#include <atomic>
#include <new>

#include "framework/core/IEditorCalls.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "platform/os/Once.h"

namespace {

platform::OnceInit gFactoryOnce;
IMutex* gFactoryLock = nullptr;
std::atomic<platform::ModuleHandle> gModule{nullptr};

void MakeFactoryLock() { gFactoryLock = new (std::nothrow) IMutex(); }

void DeleteFactoryLock() {
  delete gFactoryLock;
  gFactoryLock = nullptr;
}

}  // namespace

IFxBase* CreatePlugin(void* hostContext) {
  gFactoryOnce.Run(MakeFactoryLock, DeleteFactoryLock);
  IFxBase* plugin;
  {
    // Instances are made one at a time, also when a host makes several on different threads.
    IScopedLock lock(gFactoryLock);
    plugin = MakeProductObject(hostContext);
  }
  // A latency the constructor asked for is what the host reads first: the background tick would
  // make it so only later, and tell a host that has not asked yet.
  if (plugin) plugin->ApplyRequestedLatencyUnannounced();
  const IEditorCalls* calls = EditorCalls();
  if (plugin && plugin->editor && calls && calls->startBackgroundThread) calls->startBackgroundThread(plugin->editor);
  return plugin;
}

void DestroyPlugin(IFxBase* plugin) {
  if (!plugin) return;
  const IEditorCalls* calls = EditorCalls();
  if (plugin->editor && calls && calls->stopBackgroundThread) calls->stopBackgroundThread(plugin->editor);
  delete plugin;
}

bool DllMain(platform::ModuleHandle module, unsigned, void*) {
  gModule.store(module, std::memory_order_release);
  return true;
}

platform::ModuleHandle PluginModule() noexcept {
  platform::ModuleHandle module = gModule.load(std::memory_order_acquire);
  return module ? module : platform::ThisModule();
}
