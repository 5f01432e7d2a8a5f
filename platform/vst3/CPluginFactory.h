#pragma once
// The class factory a module hands its host: factory information, the registered classes (in
// 8-bit and UTF-16 form) and instance creation through each class's create function.
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3 {

// Makes a new object with one reference, given as its root interface; null on failure.
using CreateFunction = FUnknown* (*)(void* context);

class CPluginFactory : public IPluginFactory3, public FObject {
 public:
  explicit CPluginFactory(const FactoryInfo& info) noexcept : mInfo(info) {}
  ~CPluginFactory() override;

  bool registerClass(const ClassInfo2& info, CreateFunction create, void* context = nullptr);

  Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  Result QF_VST3_CALL getFactoryInfo(FactoryInfo* info) override;
  int32_t QF_VST3_CALL countClasses() override { return static_cast<int32_t>(mClasses.size()); }
  Result QF_VST3_CALL getClassInfo(int32_t index, ClassInfo* info) override;
  Result QF_VST3_CALL createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) override;
  Result QF_VST3_CALL getClassInfo2(int32_t index, ClassInfo2* info) override;
  Result QF_VST3_CALL getClassInfoUnicode(int32_t index, ClassInfoW* info) override;
  Result QF_VST3_CALL setHostContext(FUnknown* context) override;

 private:
  struct Entry {
    ClassInfo2 info;
    CreateFunction create;
    void* context;
  };
  const Entry* EntryAt(int32_t index) const noexcept;

  FactoryInfo mInfo;
  std::vector<Entry> mClasses;
  FUnknown* mHostContext = nullptr;
};

}  // namespace vst3
