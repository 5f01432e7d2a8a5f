#pragma once
// The loaded module (the shared object or program that holds the calling code), in place of
// the instance handle a Windows DLL keeps from its entry. Each plug-in file links its own copy
// of this layer, so ThisModule() names the file it is called from.
#include <string>

namespace platform {

using ModuleHandle = const void*;

ModuleHandle ThisModule() noexcept;

// Folder of the module's file, ending in a separator; at most 256 characters, empty on failure.
std::string ModuleFolder(ModuleHandle module);
// File name of the module, without its folder; empty on failure.
std::string ModuleFileName(ModuleHandle module);
// Folder of the running program (the host), ending in a separator; empty on failure.
std::string HostProgramFolder();

// Unloads a file a host side opened with dlopen (null: nothing). Under ThreadSanitizer the file
// stays loaded until the process ends: the sanitizer takes the exit-time destructors of the
// file's statics into a list of its own and runs them at exit, where an unloaded file's code is
// gone.
void CloseModule(void* handle) noexcept;

}  // namespace platform
