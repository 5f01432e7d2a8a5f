#pragma once
// What a plug-in file described of itself at registration, as the host side kept it: the
// collection's package data and per effect its names, category, create procedures and
// components (context fields in the order declared, properties in the order set).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/AAX_ICollection.h"

namespace platform {

struct AaxFieldRecord {
  enum Kind { AudioIn, AudioOut, SideChainIn, BufferLength, Meters, PrivateData, MidiNode, AuxOutput };
  Kind kind;
  int32_t field = 0;
  int32_t size = 0;       // private data bytes
  int32_t nodeType = 0;   // MIDI node kind
  uint32_t mask = 0;      // MIDI node mask
  std::string name{};     // MIDI node or aux output
  AAX_EStemFormat stem = 0;               // aux output
  std::vector<AAX_CTypeID> meterIds{};    // meters
};

struct AaxComponentRecord {
  std::vector<AaxFieldRecord> fields;
  std::vector<std::pair<int32_t, int32_t>> properties;
  AAX_NativeRenderProc render = nullptr;
  int processProcCount = 0;

  const AaxFieldRecord* Field(int32_t field) const;  // the first declaration of that field
  bool HasProperty(int32_t property) const;
  int32_t Property(int32_t property, int32_t fallback = 0) const;
};

struct AaxEffectRecord {
  std::string id;
  std::vector<std::string> names;
  uint32_t category = 0;
  std::map<int32_t, void*> procs;
  std::vector<AaxComponentRecord> components;
};

struct AaxDescription {
  std::vector<std::string> packageNames;
  std::vector<std::string> manufacturerNames;
  uint32_t packageVersion = 0;
  std::vector<AaxEffectRecord> effects;
};

// The collection the host hands the registration entry; it records into a description.
class AaxRecordingCollection : public AAX_ICollection {
 public:
  AaxRecordingCollection();
  ~AaxRecordingCollection() override;

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  const AaxDescription& Description() const { return mDescription; }

  class Effect;

 private:
  AaxDescription mDescription;
  std::vector<std::unique_ptr<Effect>> mDescriptors;
};

}  // namespace platform
