#pragma once
// The library's reference-counted base: whoever makes an object holds one reference, and the
// last Release deletes it.
#include <atomic>
#include <cstdint>

namespace DOA {

class CUnknown {
 public:
  CUnknown() = default;
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;
  virtual ~CUnknown() = default;

  int32_t AddRef() noexcept { return ++mReferences; }
  int32_t Release() noexcept {
    const int32_t left = --mReferences;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<int32_t> mReferences{1};
};

}  // namespace DOA
