/*
 * Turns a bundle path or a .so path into a loaded plug-in and hands out instances of it. Load
 * opens the library, finds the registration entry and lets it fill the collection; the creation
 * calls then read the first effect from that record. Registration has to succeed before an
 * instance can be made.
 */
#include "platform/aax/host/AaxHostModule.h"

#include <dlfcn.h>

#include "platform/aax/AAX_Registration.h"
#include "platform/os/Module.h"

namespace platform {

// For example, "/p/Gain.aaxplugin/" gives "/p/Gain.aaxplugin/Contents/x86_64-linux/Gain.so".
std::string AaxBundleBinary(const std::string& bundle) {
  std::string folder = bundle;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.find_last_of('/');
  std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  const std::string suffix = ".aaxplugin";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return folder + "/Contents/x86_64-linux/" + name + ".so";
}

std::unique_ptr<AaxHostModule> AaxHostModule::Load(const std::string& path, std::string* error) {
  const std::string suffix = ".so";
  const bool isBinary = path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
  const std::string binary = isBinary ? path : AaxBundleBinary(path);
  std::unique_ptr<AaxHostModule> module(new AaxHostModule());
  // RTLD_NOW makes unresolved symbols fail here with a message instead of at a later call;
  // RTLD_LOCAL keeps one plug-in's symbols from resolving another's.
  module->mHandle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->mHandle) {
    if (error) *error = dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<AAX_RegistrationEntry>(dlsym(module->mHandle, kAAX_RegistrationEntryName));
  if (!entry) {
    if (error) *error = std::string("no ") + kAAX_RegistrationEntryName + " in " + binary;
    return nullptr;
  }
  module->mResult = entry(&module->mCollection);
  return module;
}

AaxHostModule::~AaxHostModule() {
  // Instances run code from this library, so destroy them before the module.
  platform::CloseModule(mHandle);
}

std::unique_ptr<hosting::HostedModule> AaxHostModule::LoadComponent(const std::string& path, int component) {
  std::unique_ptr<AaxHostModule> module = Load(path);
  if (module) module->SelectComponent(component);
  return module;
}

std::unique_ptr<hosting::HostedPlugin> AaxHostModule::CreateInstance() { return CreateAaxInstance(mComponent); }

std::unique_ptr<AaxHostInstance> AaxHostModule::CreateAaxInstance(int component, double sampleRate) {
  if (mResult != kAAX_Success || Description().effects.empty()) return nullptr;
  const AaxEffectRecord& effect = Description().effects.front();
  // With three components, -1 becomes index 2.
  if (component < 0) component = static_cast<int>(effect.components.size()) - 1;
  return AaxHostInstance::Create(effect, Description(), component, sampleRate);
}

}  // namespace platform
