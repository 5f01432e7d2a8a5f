#pragma once
// Our VST2 host side: loads a VST2 file as a host does (dlopen with RTLD_LOCAL, the entry point
// VSTPluginMain or main with our host callback) and drives each instance it makes through the
// hosting interface. Tests and the offline renderer use this one host side.
#include <memory>
#include <string>

#include "platform/hosting/HostedPlugin.h"
#include "platform/vst2/Vst2Abi.h"
#include "platform/vst2/Vst2Plugin.h"

namespace vst2 {

class Vst2Module : public hosting::HostedModule {
 public:
  // Null, with the reason in error, when the file cannot be loaded or has no entry point.
  static std::unique_ptr<Vst2Module> Load(const std::string& path, std::string* error = nullptr);
  // An entry point linked into this program (benchmarks, in-process checks).
  static std::unique_ptr<Vst2Module> FromEntry(EntryProc entry);
  ~Vst2Module() override;

  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override;
  // The same, as the VST2 host side, with what the host answers set before the entry runs.
  std::unique_ptr<Vst2Plugin> CreateEffect(const HostSettings& settings = {});

 private:
  Vst2Module(void* handle, EntryProc entry) noexcept : mHandle(handle), mEntry(entry) {}

  void* mHandle;
  EntryProc mEntry;
};

}  // namespace vst2
