#pragma once
// An AAX plug-in file loaded by the host side: the file is opened, its registration entry
// called with a recording collection, and the description kept. Instances are made for one
// component of the first effect (by default the last, the widest layout).
#include <memory>
#include <string>

#include "platform/aax/host/AaxDescriptionRecord.h"
#include "platform/aax/host/AaxHostInstance.h"
#include "platform/hosting/HostedPlugin.h"

namespace platform {

class AaxHostModule : public hosting::HostedModule {
 public:
  // The bundle folder <Name>.aaxplugin or the shared object in it. Null with the reason in
  // error when the file cannot be opened or has no registration entry; a failed registration
  // still gives the module, with its result.
  static std::unique_ptr<AaxHostModule> Load(const std::string& path, std::string* error = nullptr);
  ~AaxHostModule() override;
  AaxHostModule(const AaxHostModule&) = delete;
  AaxHostModule& operator=(const AaxHostModule&) = delete;

  AAX_Result RegistrationResult() const { return mResult; }
  const AaxDescription& Description() const { return mCollection.Description(); }
  // The component new instances use; -1 for the last.
  void SelectComponent(int component) { mComponent = component; }
  // Load, with the component selected: a module of one channel layout (null as Load).
  static std::unique_ptr<hosting::HostedModule> LoadComponent(const std::string& path, int component);

  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override;
  std::unique_ptr<AaxHostInstance> CreateAaxInstance(int component = -1, double sampleRate = 44100.0);

 private:
  AaxHostModule() = default;

  void* mHandle = nullptr;
  AaxRecordingCollection mCollection;
  AAX_Result mResult = kAAX_ErrorNotInitialized;
  int mComponent = -1;
};

// The shared object of a bundle: <bundle>/Contents/x86_64-linux/<Name>.so.
std::string AaxBundleBinary(const std::string& bundle);

}  // namespace platform
