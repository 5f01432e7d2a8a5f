/*
 * Plays the host's side of registration by writing down what a plug-in file describes. The file
 * asks the collection for an effect descriptor, that for component descriptors, and those for
 * property maps; each maker owns what it hands out, so the raw pointers last as long as the maker.
 * Adding copies the record as it stands at that moment, which fixes the order: fill the map, add
 * the process procedure, add the component to its effect, then add the effect to the collection.
 * Changes made after an add do not reach the description.
 */
#include "platform/aax/host/AaxDescriptionRecord.h"

#include <algorithm>

namespace platform {

namespace {

// A std::string may not be built from a null pointer, so null becomes an empty text.
std::string Text(const char* text) { return text ? text : ""; }

class RecordingPropertyMap : public AAX_IPropertyMap {
 public:
  AAX_Result AddProperty(int32_t property, int32_t value) override {
    properties.emplace_back(property, value);
    return kAAX_Success;
  }
  std::vector<std::pair<int32_t, int32_t>> properties;
};

class RecordingComponent : public AAX_IComponentDescriptor {
 public:
  AAX_Result AddAudioIn(int32_t field) override { return Add({AaxFieldRecord::AudioIn, field}); }
  AAX_Result AddAudioOut(int32_t field) override { return Add({AaxFieldRecord::AudioOut, field}); }
  AAX_Result AddSideChainIn(int32_t field) override { return Add({AaxFieldRecord::SideChainIn, field}); }
  AAX_Result AddAudioBufferLength(int32_t field) override { return Add({AaxFieldRecord::BufferLength, field}); }
  AAX_Result AddMeters(int32_t field, const AAX_CTypeID* ids, uint32_t count) override {
    AaxFieldRecord record{AaxFieldRecord::Meters, field};
    // With null ids the field is still recorded, with no meters whatever count says.
    if (ids) record.meterIds.assign(ids, ids + count);
    return Add(record);
  }
  AAX_Result AddAuxOutputStem(int32_t field, AAX_EStemFormat stem, const char* name) override {
    AaxFieldRecord record{AaxFieldRecord::AuxOutput, field};
    record.stem = stem;
    record.name = Text(name);
    return Add(record);
  }
  AAX_Result AddPrivateData(int32_t field, int32_t size, int32_t) override {
    // Zero bytes are accepted; a negative size would turn into a huge one when the host instance
    // allocates the block.
    if (size < 0) return kAAX_ErrorNullObject;
    AaxFieldRecord record{AaxFieldRecord::PrivateData, field};
    record.size = size;
    return Add(record);
  }
  AAX_Result AddMIDINode(int32_t field, int32_t nodeType, const char* name, uint32_t mask) override {
    AaxFieldRecord record{AaxFieldRecord::MidiNode, field};
    record.nodeType = nodeType;
    record.name = Text(name);
    record.mask = mask;
    return Add(record);
  }
  AAX_IPropertyMap* NewPropertyMap() override {
    mMaps.push_back(std::make_unique<RecordingPropertyMap>());
    return mMaps.back().get();
  }
  AAX_Result AddProcessProc_Native(AAX_NativeRenderProc proc, AAX_IPropertyMap* properties, void*, void*,
                                   AAX_CTypeID* procIdOut) override {
    if (!proc) return kAAX_ErrorNullObject;
    // A further procedure replaces the earlier one, but the count goes on, so the description
    // shows how many were added. The ids given out are 1, 2 and so on.
    record.render = proc;
    ++record.processProcCount;
    // Copies the properties set so far. A null map, or one this component did not make, matches
    // nothing and leaves the recorded properties as they were.
    for (const auto& map : mMaps)
      if (map.get() == properties) record.properties = map->properties;
    if (procIdOut) *procIdOut = static_cast<AAX_CTypeID>(record.processProcCount);
    return kAAX_Success;
  }

  AaxComponentRecord record;

 private:
  // The host instance indexes its context with these field numbers unchecked and relies on the
  // range test here.
  AAX_Result Add(const AaxFieldRecord& field) {
    // The context has ten fields; an aux output stem names no field of it.
    if (field.kind != AaxFieldRecord::AuxOutput && (field.field < 0 || field.field >= kAAX_FieldCount))
      return kAAX_ErrorNullObject;
    record.fields.push_back(field);
    return kAAX_Success;
  }
  std::vector<std::unique_ptr<RecordingPropertyMap>> mMaps;
};

}  // namespace

class AaxRecordingCollection::Effect : public AAX_IEffectDescriptor {
 public:
  AAX_IComponentDescriptor* NewComponentDescriptor() override {
    mComponents.push_back(std::make_unique<RecordingComponent>());
    return mComponents.back().get();
  }
  // Accepts only a component this effect made, found by its address. Adding the same one twice
  // records it twice.
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override {
    for (const auto& made : mComponents) {
      if (made.get() == component) {
        record.components.push_back(made->record);
        return kAAX_Success;
      }
    }
    return kAAX_ErrorNullObject;
  }
  AAX_Result AddName(const char* name) override {
    record.names.push_back(Text(name));
    return kAAX_Success;
  }
  AAX_Result AddCategory(uint32_t category) override {
    // Categories are bits and add up over several calls.
    record.category |= category;
    return kAAX_Success;
  }
  AAX_Result AddProcPtr(void* proc, int32_t procId) override {
    if (!proc) return kAAX_ErrorNullObject;
    // A second procedure for the same id replaces the first.
    record.procs[procId] = proc;
    return kAAX_Success;
  }

  AaxEffectRecord record;

 private:
  std::vector<std::unique_ptr<RecordingComponent>> mComponents;
};

// Aux outputs are skipped because their number may equal that of a real context field. The pointer
// refers into fields and is good only while that vector is unchanged.
const AaxFieldRecord* AaxComponentRecord::Field(int32_t field) const {
  for (const AaxFieldRecord& record : fields)
    if (record.kind != AaxFieldRecord::AuxOutput && record.field == field) return &record;
  return nullptr;
}

// Tells a property set to 0 from one never set, which Property with its default fallback cannot.
bool AaxComponentRecord::HasProperty(int32_t property) const {
  return std::any_of(properties.begin(), properties.end(), [&](const auto& p) { return p.first == property; });
}

// The first entry wins when a property was set more than once.
int32_t AaxComponentRecord::Property(int32_t property, int32_t fallback) const {
  for (const auto& [id, value] : properties)
    if (id == property) return value;
  return fallback;
}

// Constructor and destructor stand here because destroying the unique_ptrs to Effect needs the
// complete class, which only this source file has.
AaxRecordingCollection::AaxRecordingCollection() = default;
AaxRecordingCollection::~AaxRecordingCollection() = default;

AAX_IEffectDescriptor* AaxRecordingCollection::NewDescriptor() {
  mDescriptors.push_back(std::make_unique<Effect>());
  return mDescriptors.back().get();
}

// The id goes into the copy, so one descriptor can be added under several ids. A descriptor from
// elsewhere is refused.
AAX_Result AaxRecordingCollection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) {
  for (const auto& made : mDescriptors) {
    if (made.get() == descriptor) {
      mDescription.effects.push_back(made->record);
      mDescription.effects.back().id = Text(effectId);
      return kAAX_Success;
    }
  }
  return kAAX_ErrorNullObject;
}

AAX_Result AaxRecordingCollection::SetManufacturerName(const char* name) {
  mDescription.manufacturerNames.push_back(Text(name));
  return kAAX_Success;
}

AAX_Result AaxRecordingCollection::AddPackageName(const char* name) {
  mDescription.packageNames.push_back(Text(name));
  return kAAX_Success;
}

AAX_Result AaxRecordingCollection::SetPackageVersion(uint32_t version) {
  mDescription.packageVersion = version;
  return kAAX_Success;
}

}  // namespace platform
