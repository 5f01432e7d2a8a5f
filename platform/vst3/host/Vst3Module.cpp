/*
 * Loads a plug-in bundle's shared library, runs its entry point and reads its factory into a list
 * of classes. Load returns a module only if Open succeeds; otherwise the half-open module is
 * destroyed, and its destructor undoes the steps that were reached. CreateInstance then builds a
 * plug-in from the first audio effect class found. Error text goes out through an optional string.
 */
#include "platform/vst3/host/Vst3Module.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/os/Module.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Plugin.h"

namespace vst3host {

namespace {
using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();
using FactoryFunction = vst3::IPluginFactory* (*)();

void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Takes the last path part without its suffix: "/x/Foo.vst3/" gives "Foo". A name that is just
// ".vst3" is kept whole, so stripping the suffix cannot leave an empty name.
std::string Stem(const std::string& bundlePath) {
  std::string path = bundlePath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string suffix = ".vst3";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}
}  // namespace

std::string Vst3Module::BinaryPath(const std::string& bundlePath) {
#if defined(__x86_64__)
  const char* arch = "x86_64-linux";
#else
  const char* arch = "i386-linux";
#endif
  std::string root = bundlePath;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // For "/x/Foo.vst3/" on x86-64 this gives "/x/Foo.vst3/Contents/x86_64-linux/Foo.so".
  return root + "/Contents/" + arch + "/" + Stem(bundlePath) + ".so";
}

std::unique_ptr<Vst3Module> Vst3Module::Load(const std::string& bundlePath, const std::string& hostName,
                                             std::string* error) {
  std::unique_ptr<Vst3Module> module(new Vst3Module());
  if (!module->Open(bundlePath, hostName, error)) return nullptr;
  return module;
}

bool Vst3Module::Open(const std::string& bundlePath, const std::string& hostName, std::string* error) {
  const std::string binary = BinaryPath(bundlePath);
  // RTLD_NOW makes unresolved functions fail here, where they can be reported, instead of at a
  // later call; RTLD_LOCAL keeps the plug-in's symbols from resolving references in libraries
  // loaded later.
  mHandle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle) {
    const char* text = dlerror();
    Fail(error, "cannot load " + binary + ": " + (text ? text : "unknown error"));
    return false;
  }
  auto entry = reinterpret_cast<EntryFunction>(dlsym(mHandle, "ModuleEntry"));
  auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(mHandle, "GetPluginFactory"));
  if (!entry || !getFactory) {
    Fail(error, "missing ModuleEntry or GetPluginFactory in " + binary);
    return false;
  }
  if (!entry(mHandle)) {
    Fail(error, "ModuleEntry failed");
    return false;
  }
  // Marks that ModuleExit is owed; the destructor skips it when entry failed.
  mEntered = true;
  mFactory = getFactory();
  if (!mFactory) {
    Fail(error, "GetPluginFactory returned null");
    return false;
  }
  mHost = new HostApplication(hostName);
  mFactory3 = vst3::QueryInterface<vst3::IPluginFactory3>(mFactory);
  if (mFactory3) mFactory3->setHostContext(static_cast<vst3::IHostApplication*>(mHost));
  auto* factory2 = vst3::QueryInterface<vst3::IPluginFactory2>(mFactory);
  mFactory->getFactoryInfo(&mFactoryInfo);
  for (int32_t i = 0, n = mFactory->countClasses(); i < n; ++i) {
    vst3::ClassInfo2 info{};
    if (factory2) {
      factory2->getClassInfo2(i, &info);
    } else {
      // Without IPluginFactory2 only these four fields are filled; the rest of info stays zeroed.
      vst3::ClassInfo plain{};
      mFactory->getClassInfo(i, &plain);
      info.cid = plain.cid;
      info.cardinality = plain.cardinality;
      std::memcpy(info.category, plain.category, sizeof info.category);
      std::memcpy(info.name, plain.name, sizeof info.name);
    }
    // Remembers the first match by its position in mClasses; the size is read before the push
    // below, so it is this class's index.
    if (mEffectClass < 0 && vst3::SameName(info.category, vst3::kVstAudioEffectClass))
      mEffectClass = static_cast<int>(mClasses.size());
    mClasses.push_back(info);
  }
  if (factory2) factory2->release();
  if (mEffectClass < 0) {
    Fail(error, "no audio effect class in the factory");
    return false;
  }
  return true;
}

Vst3Module::~Vst3Module() {
  // The factory references go before ModuleExit and the unload, as the code behind their release
  // lives in the library.
  if (mFactory3) mFactory3->release();
  if (mFactory) mFactory->release();
  if (mHost) mHost->release();
  if (mEntered) {
    auto exit = reinterpret_cast<ExitFunction>(dlsym(mHandle, "ModuleExit"));
    if (exit) exit();
  }
  platform::CloseModule(mHandle);
}

std::unique_ptr<hosting::HostedPlugin> Vst3Module::CreateInstance() {
  if (mEffectClass < 0) return nullptr;
  const vst3::ClassInfo2& info = mClasses[static_cast<size_t>(mEffectClass)];
  return Vst3Plugin::Create(*this, info);
}

}  // namespace vst3host
