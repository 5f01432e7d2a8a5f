/*
 * Holds what a module declares to its host: a group that owns effect types, each of which makes
 * instances through its create procedure. Initialize has the derived group declare its types,
 * EffectTypeAt hands them out, and CreateProcess makes an instance bound to its type.
 */
#include "platform/rtas/ProcessGroup.h"

#include <algorithm>
#include <new>

#include "platform/rtas/EffectProcess.h"

namespace rtas {

CEffectType::CEffectType(OSType typeId, OSType productId, int32_t category)
    : mTypeId(typeId), mProductId(productId), mCategory(category) {}

void CEffectType::SetStemFormats(int32_t input, int32_t output, int32_t) noexcept {
  mInputStem = input;
  mOutputStem = output;
}

bool CEffectType::HasGestalt(int32_t gestalt) const noexcept {
  return std::find(mGestalts.begin(), mGestalts.end(), gestalt) != mGestalts.end();
}

CProcess* CEffectType::CreateProcess() const {
  CProcess* process = mCreate ? mCreate() : nullptr;
  // The instance keeps a plain pointer to this type, so the type must outlive any use of it.
  if (process) process->BindType(*this);
  return process;
}

CEffectTypeRTAS::CEffectTypeRTAS(OSType typeId, OSType productId, int32_t category, int32_t flags)
    : CEffectType(typeId, productId, category), mFlags(flags) {}

ComponentResult CEffectGroup::Initialize() {
  if (!mInitialized) {
    // Set before the call, so a nested Initialize does not declare the types twice.
    mInitialized = true;
    CreateEffectTypes();
  }
  return kNoErr;
}

CEffectType* CEffectGroup::EffectTypeAt(int index) const noexcept {
  return index >= 0 && index < NumEffectTypes() ? mTypes[size_t(index)].get() : nullptr;
}

void CEffectGroup::DefineManufacturer(const char* name, OSType id) {
  mManufacturer = name ? name : "";
  mManufacturerId = id;
}

void CEffectGroup::DefineProduct(const char* name, int32_t version) {
  mProduct = name ? name : "";
  mProductVersion = version;
}

void CEffectGroup::AddEffectType(CEffectType* type) {
  if (!type) return;
  // Types of other kinds are stored but not counted in the shared data.
  if (type->ProcessKind() == kProcessKindRealTime) mShared.realTimeTypes++;
  mTypes.emplace_back(type);
}

}  // namespace rtas
