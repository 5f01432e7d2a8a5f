#pragma once
// The single place where plug-in instances come into being, and where they end. Every format's
// entry calls CreatePlugin (the host context goes unchanged to the product constructor) and has
// the host's delete go through DestroyPlugin, so that the editor's background thread only ever
// sees a complete object.
#include "platform/os/Module.h"

class IFxBase;

// Defined once per plug-in file, by its product: `return new (std::nothrow) Product(hostContext);`.
IFxBase* MakeProductObject(void* hostContext);

// Makes one instance under the process-wide factory lock, makes the latency its constructor
// requested its latency (no host has read one yet), then starts its editor's background thread.
// Null when the object could not be allocated.
IFxBase* CreatePlugin(void* hostContext);
// Stops the editor's background thread, then deletes the instance.
void DestroyPlugin(IFxBase* plugin);

// The module entry: keeps the handle of the loaded file for the editor's resources.
bool DllMain(platform::ModuleHandle module, unsigned reason, void* reserved);
// The handle DllMain kept, or the file this code was linked into when no entry ran.
platform::ModuleHandle PluginModule() noexcept;
