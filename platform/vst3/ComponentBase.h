#pragma once
// What every plug-in part keeps of its host: the context it was initialised with and the
// component handlers the host set, with the edit calls made through them.
#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3 {

class ComponentBase : public FObject {
 public:
  ~ComponentBase() override;
  const char* ClassName() const noexcept override { return "ComponentBase"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "ComponentBase") || FObject::IsA(n); }

  // The host context and handlers, each holding one reference until Forget or destruction.
  bool StoreContext(FUnknown* context) noexcept;  // false when one is already stored
  void StoreHandler(IComponentHandler* handler) noexcept;
  void ForgetHost() noexcept;
  FUnknown* HostContext() const noexcept { return mHostContext; }
  IComponentHandler* Handler() const noexcept { return mHandler; }
  IComponentHandler2* Handler2() const noexcept { return mHandler2; }

  virtual Result beginEdit(ParamId id);
  virtual Result performEdit(ParamId id, double normalized);
  virtual Result endEdit(ParamId id);
  virtual Result setDirty(bool state);

 private:
  FUnknown* mHostContext = nullptr;
  IComponentHandler* mHandler = nullptr;
  IComponentHandler2* mHandler2 = nullptr;
};

// Asks an object for an interface; null (and no reference) when it has none.
template <class I>
I* QueryInterface(FUnknown* object) noexcept {
  if (!object) return nullptr;
  void* found = nullptr;
  if (object->queryInterface(I::iid.bytes, &found) != kResultOk) return nullptr;
  return static_cast<I*>(found);
}

}  // namespace vst3
