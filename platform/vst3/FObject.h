#pragma once
// The reference-counted base of every object this layer hands a host, with class-name queries
// that also answer the names of the bases. An object starts with one reference (the creator's);
// the last release calls Destroy, which a derived class may route elsewhere (a plug-in instance
// goes through the framework's destroy path).
#include <atomic>
#include <cstdint>

namespace vst3 {

class FObject {
 public:
  FObject() = default;
  FObject(const FObject&) = delete;
  FObject& operator=(const FObject&) = delete;
  virtual ~FObject() = default;

  uint32_t AddReference() noexcept { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t ReleaseReference() noexcept;

  virtual const char* ClassName() const noexcept { return "FObject"; }
  // The class or one of its bases has this name.
  virtual bool IsA(const char* name) const noexcept;

 protected:
  virtual void Destroy() { delete this; }

 private:
  std::atomic<uint32_t> mRefCount{1};
};

bool SameName(const char* a, const char* b) noexcept;

}  // namespace vst3
