#pragma once
// A VST3 bundle loaded as a host loads it: the shared object under Contents/<arch>-linux opened
// with RTLD_LOCAL, ModuleEntry, the factory (given our host context), its class list; ModuleExit
// and unloading when the module goes. Instances come out as hosting::HostedPlugin objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3host {

class HostApplication;

class Vst3Module : public hosting::HostedModule {
 public:
  // Null with *error set when the bundle cannot be loaded or has no audio effect class.
  static std::unique_ptr<Vst3Module> Load(const std::string& bundlePath, const std::string& hostName = "Quenfield Host",
                                          std::string* error = nullptr);
  ~Vst3Module() override;

  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override;

  // The shared object inside a bundle folder, for this machine.
  static std::string BinaryPath(const std::string& bundlePath);

  vst3::IPluginFactory* Factory() const noexcept { return mFactory; }
  vst3::IPluginFactory3* Factory3() const noexcept { return mFactory3; }
  const vst3::FactoryInfo& FactoryInformation() const noexcept { return mFactoryInfo; }
  const std::vector<vst3::ClassInfo2>& Classes() const noexcept { return mClasses; }
  HostApplication* Host() const noexcept { return mHost; }
  void* Handle() const noexcept { return mHandle; }

 private:
  Vst3Module() = default;
  bool Open(const std::string& bundlePath, const std::string& hostName, std::string* error);

  void* mHandle = nullptr;
  bool mEntered = false;
  HostApplication* mHost = nullptr;
  vst3::IPluginFactory* mFactory = nullptr;
  vst3::IPluginFactory3* mFactory3 = nullptr;
  vst3::FactoryInfo mFactoryInfo{};
  std::vector<vst3::ClassInfo2> mClasses;
  int mEffectClass = -1;
};

}  // namespace vst3host
