/*
 * Keeps a list of class descriptions with their create functions and answers a host's questions
 * about them. registerClass fills the list; a host then walks it by index through the getClassInfo
 * calls, which look up their record with EntryAt, and passes a class identifier to createInstance.
 * The factory counts its own references and holds one on the host context while it is set.
 */
#include "platform/vst3/CPluginFactory.h"

#include <cstring>

namespace vst3 {

namespace {
void Widen(Char16* field, int width, const char* text, int textWidth) {
  char copy[129] = {};
  // At most 128 bytes go into a zeroed buffer of 129, so the copy ends in a terminator even when
  // the source field is full.
  std::memcpy(copy, text, static_cast<size_t>(textWidth < 128 ? textWidth : 128));
  CopyField16(field, width, copy);
}
}  // namespace

CPluginFactory::~CPluginFactory() {
  if (mHostContext) mHostContext->release();
}

bool CPluginFactory::registerClass(const ClassInfo2& info, CreateFunction create, void* context) {
  // createInstance calls the function without a null check, so a record lacking one must not enter
  // the list.
  if (!create) return false;
  mClasses.push_back({info, create, context});
  return true;
}

const CPluginFactory::Entry* CPluginFactory::EntryAt(int32_t index) const noexcept {
  // The pointer leads into the vector's storage and is valid only until the next registerClass,
  // which may move the records.
  return index >= 0 && index < static_cast<int32_t>(mClasses.size()) ? &mClasses[static_cast<size_t>(index)] : nullptr;
}

Result CPluginFactory::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  // The three factory tables are one growing table, so one pointer answers all of them.
  if (SameTuid(iid, FUnknown::iid) || SameTuid(iid, IPluginFactory::iid) || SameTuid(iid, IPluginFactory2::iid) ||
      SameTuid(iid, IPluginFactory3::iid)) {
    *obj = static_cast<IPluginFactory3*>(this);
    AddReference();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

Result CPluginFactory::getFactoryInfo(FactoryInfo* info) {
  if (!info) return kInvalidArgument;
  *info = mInfo;
  return kResultOk;
}

Result CPluginFactory::getClassInfo(int32_t index, ClassInfo* info) {
  const Entry* entry = EntryAt(index);
  if (!entry || !info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  info->cid = entry->info.cid;
  info->cardinality = entry->info.cardinality;
  std::memcpy(info->category, entry->info.category, sizeof info->category);
  std::memcpy(info->name, entry->info.name, sizeof info->name);
  return kResultOk;
}

Result CPluginFactory::getClassInfo2(int32_t index, ClassInfo2* info) {
  const Entry* entry = EntryAt(index);
  if (!entry || !info) return kInvalidArgument;
  *info = entry->info;
  return kResultOk;
}

Result CPluginFactory::getClassInfoUnicode(int32_t index, ClassInfoW* info) {
  const Entry* entry = EntryAt(index);
  if (!entry || !info) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  const ClassInfo2& from = entry->info;
  info->cid = from.cid;
  info->cardinality = from.cardinality;
  std::memcpy(info->category, from.category, sizeof info->category);
  // The widened texts are cut to 63 characters and a terminator, while category and subCategories
  // stay 8-bit.
  Widen(info->name, 64, from.name, sizeof from.name);
  info->classFlags = from.classFlags;
  std::memcpy(info->subCategories, from.subCategories, sizeof info->subCategories);
  Widen(info->vendor, 64, from.vendor, sizeof from.vendor);
  Widen(info->version, 64, from.version, sizeof from.version);
  Widen(info->sdkVersion, 64, from.sdkVersion, sizeof from.sdkVersion);
  return kResultOk;
}

Result CPluginFactory::createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !iid) return kInvalidArgument;
  // The first record with the identifier decides, so a duplicate registered later is listed but
  // not created.
  for (const Entry& entry : mClasses) {
    if (std::memcmp(entry.info.cid.bytes, cid, 16) != 0) continue;
    FUnknown* instance = entry.create(entry.context);
    if (!instance) return kOutOfMemory;
    // The new object hands out the interface asked for with a reference of its own.
    const Result result = instance->queryInterface(iid, obj);
    // Gives back the creator's reference: the count goes from 1 to 2 in queryInterface and back to
    // 1 for the caller. If the interface was refused, it drops from 1 to 0 and the object is
    // destroyed.
    instance->release();
    return result == kResultOk ? kResultOk : kNoInterface;
  }
  return kNoInterface;
}

Result CPluginFactory::setHostContext(FUnknown* context) {
  // Adding first keeps the context alive when the same one is set again; null just clears it.
  if (context) context->addRef();
  if (mHostContext) mHostContext->release();
  mHostContext = context;
  return kResultOk;
}

}  // namespace vst3
