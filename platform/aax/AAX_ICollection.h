#pragma once
// The description a plug-in file gives its host: a collection of effects, each with names, a
// category, create procedures and one component per channel layout, each component with its
// context fields, properties and process procedure. The host implements these interfaces and
// keeps what it is told; every call answers kAAX_Success or an error code.
#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_RenderContext.h"

namespace platform {

class AAX_IEffectParameters;
class AAX_IEffectGUI;

// The create procedures: kAAX_ProcEffectParameters makes an instance, kAAX_ProcEffectGUI its
// editor. They travel through AddProcPtr as plain pointers and are called with these types.
using AAX_CreateEffectParametersProc = AAX_IEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();

class AAX_IPropertyMap {
 public:
  virtual ~AAX_IPropertyMap() = default;
  virtual AAX_Result AddProperty(int32_t property, int32_t value) = 0;
};

class AAX_IComponentDescriptor {
 public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddAudioIn(int32_t field) = 0;
  virtual AAX_Result AddAudioOut(int32_t field) = 0;
  virtual AAX_Result AddSideChainIn(int32_t field) = 0;
  virtual AAX_Result AddAudioBufferLength(int32_t field) = 0;
  virtual AAX_Result AddMeters(int32_t field, const AAX_CTypeID* meterIds, uint32_t count) = 0;
  virtual AAX_Result AddAuxOutputStem(int32_t field, AAX_EStemFormat stem, const char* name) = 0;
  virtual AAX_Result AddPrivateData(int32_t field, int32_t size, int32_t options) = 0;
  virtual AAX_Result AddMIDINode(int32_t field, int32_t nodeType, const char* name, uint32_t mask) = 0;
  // Owned by the component descriptor.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc_Native(AAX_NativeRenderProc proc, AAX_IPropertyMap* properties,
                                           void* initProc, void* backgroundProc, AAX_CTypeID* procIdOut) = 0;
};

class AAX_IEffectDescriptor {
 public:
  virtual ~AAX_IEffectDescriptor() = default;
  // Owned by the effect descriptor; AddComponent makes it part of the effect.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(void* proc, int32_t procId) = 0;
};

class AAX_ICollection {
 public:
  virtual ~AAX_ICollection() = default;
  // Owned by the collection; null when it cannot make one. AddEffect makes it an effect.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};

}  // namespace platform
