#pragma once
// The library's process group and effect types: what a module tells the host it makes. One
// group per loaded module; it owns its effect types, and each type makes instances through the
// create procedure the plug-in gives it.
#include <memory>
#include <string>
#include <vector>

#include "platform/rtas/CUnknown.h"
#include "platform/rtas/PlugInView.h"
#include "platform/rtas/RtasTypes.h"

namespace rtas {

class CProcess;
using CreateProcessProc = CProcess* (*)();

class CEffectType {
 public:
  CEffectType(OSType typeId, OSType productId, int32_t category);
  virtual ~CEffectType() = default;

  void SetName(const char* name) { mName = name ? name : ""; }
  void SetSupport(int32_t support) noexcept { mSupport = support; }
  void SetStemFormats(int32_t input, int32_t output, int32_t flags) noexcept;
  void AddGestalt(int32_t gestalt) { mGestalts.push_back(gestalt); }
  void SetCreateProc(CreateProcessProc proc) noexcept { mCreate = proc; }
  virtual int ProcessKind() const noexcept = 0;

  OSType TypeId() const noexcept { return mTypeId; }
  OSType ProductId() const noexcept { return mProductId; }
  int32_t Category() const noexcept { return mCategory; }
  const std::string& Name() const noexcept { return mName; }
  int32_t Support() const noexcept { return mSupport; }
  int32_t InputStem() const noexcept { return mInputStem; }
  int32_t OutputStem() const noexcept { return mOutputStem; }
  const std::vector<int32_t>& Gestalts() const noexcept { return mGestalts; }
  bool HasGestalt(int32_t gestalt) const noexcept;
  // A new instance (one reference, the caller's); null without a create procedure or memory.
  CProcess* CreateProcess() const;

 private:
  OSType mTypeId, mProductId;
  int32_t mCategory;
  std::string mName;
  int32_t mSupport = 0;
  int32_t mInputStem = -1, mOutputStem = -1;
  std::vector<int32_t> mGestalts;
  CreateProcessProc mCreate = nullptr;
};

// The data a group shares with its real-time types.
struct SharedGroupData {
  int32_t realTimeTypes = 0;
};

class CEffectTypeRTAS : public CEffectType {
 public:
  CEffectTypeRTAS(OSType typeId, OSType productId, int32_t category, int32_t flags);
  int ProcessKind() const noexcept override { return kProcessKindRealTime; }
  void SetSharedData(SharedGroupData* data) noexcept { mShared = data; }
  SharedGroupData* SharedData() const noexcept { return mShared; }
  int32_t Flags() const noexcept { return mFlags; }

 private:
  int32_t mFlags;
  SharedGroupData* mShared = nullptr;
};

// The host's view of a module's group.
class CProcessGroupInterface : public DOA::CUnknown {
 public:
  // The library's initialisation: the effect types are declared here.
  virtual ComponentResult Initialize() = 0;
  virtual void Idle() = 0;
  virtual int NumEffectTypes() const noexcept = 0;
  virtual CEffectType* EffectTypeAt(int index) const noexcept = 0;
  virtual const std::string& ManufacturerName() const noexcept = 0;
  virtual OSType ManufacturerId() const noexcept = 0;
  virtual const std::string& ProductName() const noexcept = 0;
  virtual int32_t ProductVersion() const noexcept = 0;
  virtual const std::vector<int32_t>& Gestalts() const noexcept = 0;
};

class CEffectGroup : public CProcessGroupInterface {
 public:
  ComponentResult Initialize() override;  // CreateEffectTypes, once
  void Idle() override {}
  int NumEffectTypes() const noexcept override { return int(mTypes.size()); }
  CEffectType* EffectTypeAt(int index) const noexcept override;

  void DefineManufacturer(const char* name, OSType id);
  void DefineProduct(const char* name, int32_t version);
  void AddGestalt(int32_t gestalt) { mGestalts.push_back(gestalt); }
  // The group owns the type from here on.
  void AddEffectType(CEffectType* type);
  SharedGroupData* SharedData() noexcept { return &mShared; }
  void RegisterViewCreator(const char* className, ViewCreator creator) {
    rtas::RegisterViewCreator(className, creator);
  }

  const std::string& ManufacturerName() const noexcept override { return mManufacturer; }
  OSType ManufacturerId() const noexcept override { return mManufacturerId; }
  const std::string& ProductName() const noexcept override { return mProduct; }
  int32_t ProductVersion() const noexcept override { return mProductVersion; }
  const std::vector<int32_t>& Gestalts() const noexcept override { return mGestalts; }

 protected:
  virtual void CreateEffectTypes() = 0;

 private:
  std::string mManufacturer, mProduct;
  OSType mManufacturerId = 0;
  int32_t mProductVersion = 0;
  std::vector<int32_t> mGestalts;
  std::vector<std::unique_ptr<CEffectType>> mTypes;
  SharedGroupData mShared;
  bool mInitialized = false;
};

// The module's group, made by the plug-in's factory hook (one reference, the library's).
CProcessGroupInterface* CreateProcessGroup();

}  // namespace rtas
