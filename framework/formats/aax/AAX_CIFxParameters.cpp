/*
 * Connects the host's AAX callbacks to a plug-in instance. DescribeComponent registers the data
 * fields, properties and render callback, among them a private slot the size of one pointer.
 * ProvideCustomData writes the instance's address into that slot, and StaticRender reads it back
 * from each context to reach RenderBlock. The other methods pass offline render changes and the
 * final release on to the whole product object.
 */
#include "framework/formats/aax/AAX_CIFxParameters.h"

#include <cstring>

#include "framework/core/ProductFactory.h"
#include "framework/formats/aax/AaxEffectSetup.h"
#include "framework/formats/aax/IFxAAX.h"

using namespace platform;

// The downcast is unchecked and holds only because each instance is built as an IFxAAX; a
// differently derived object would make it undefined behaviour.
IFxAAX& AAX_CIFxParameters::Fx() { return *static_cast<IFxAAX*>(this); }

AAX_Result AAX_CIFxParameters::DescribeComponent(AAX_IEffectDescriptor* effect, const AaxEffectSetup& setup) {
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  if (!component) return kAAX_ErrorNullObject;
  // Results are combined with a bitwise OR, so one failure keeps the total nonzero while later
  // steps still run. Two different errors can merge into a value that is neither code, so compare
  // the total with kAAX_Success only.
  AAX_Result result = kAAX_Success;
  // An unwanted MIDI, transport or meter field is still registered, as four bytes of private data,
  // so its field number exists in either case. The side chain is different: it is left out
  // altogether when not wanted.
  result |= setup.needsGlobalMidi ? component->AddMIDINode(kAAX_FieldGlobalMIDI, kAAX_MIDINodeGlobal,
                                                           setup.globalMidiName, setup.globalMidiEventMask)
                                  : component->AddPrivateData(kAAX_FieldGlobalMIDI, 4, 0);
  result |= setup.needsInputMidi ? component->AddMIDINode(kAAX_FieldInputMIDI, kAAX_MIDINodeLocalInput,
                                                          setup.inputMidiName, setup.inputMidiChannelMask)
                                 : component->AddPrivateData(kAAX_FieldInputMIDI, 4, 0);
  result |= setup.needsTransport
                ? component->AddMIDINode(kAAX_FieldTransport, kAAX_MIDINodeTransport, "Transport", 0xFFFF)
                : component->AddPrivateData(kAAX_FieldTransport, 4, 0);
  result |= component->AddAudioIn(kAAX_FieldAudioIn);
  result |= component->AddAudioOut(kAAX_FieldAudioOut);
  if (setup.wantsSideChain) result |= component->AddSideChainIn(kAAX_FieldSideChainIn);
  result |= component->AddAudioBufferLength(kAAX_FieldBufferLength);
  result |= setup.meterCount > 0 ? component->AddMeters(kAAX_FieldMeters, setup.meterIds,
                                                        static_cast<uint32_t>(setup.meterCount))
                                 : component->AddPrivateData(kAAX_FieldMeters, 4, 0);
  // The loop stops at the array capacity even if the setup asks for more outputs.
  for (int i = 0; i < setup.auxOutputCount && i < AaxEffectSetup::kMaxAuxOutputs; ++i)
    result |= component->AddAuxOutputStem(0, setup.auxOutputStems[i], setup.auxOutputNames[i]);
  // The slot holds a pointer to the instance, not the instance itself; ProvideCustomData and
  // StaticRender rely on this same size.
  result |= component->AddPrivateData(kAAX_FieldPrivateData, sizeof(AAX_CIFxParameters*), 0);

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  // Returning here leaves the component out of the effect, since AddComponent comes last, once the
  // fields, properties and callback are in place.
  if (!properties) return result | kAAX_ErrorNullObject;
  if (setup.useHostGeneratedGui) properties->AddProperty(kAAX_PropertyUsesHostGeneratedGui, 1);
  result |= properties->AddProperty(kAAX_PropertyLatencyContribution, setup.latency);
  result |= properties->AddProperty(kAAX_PropertyInputStemFormat, setup.inputStem);
  result |= properties->AddProperty(kAAX_PropertyOutputStemFormat, setup.outputStem);
  if (setup.wantsSideChain) result |= properties->AddProperty(kAAX_PropertySupportsSideChainInput, 1);
  result |= properties->AddProperty(kAAX_PropertyCanBypass, setup.canBypass ? 1 : 0);
  result |= properties->AddProperty(kAAX_PropertyManufacturerId, static_cast<int32_t>(setup.manufacturerId));
  result |= properties->AddProperty(kAAX_PropertyProductId, static_cast<int32_t>(setup.productId));
  result |= properties->AddProperty(kAAX_PropertyNativePlugInId, static_cast<int32_t>(setup.nativePlugInId));
  if (setup.audioSuitePlugInId != kAAX_NoId)
    result |= properties->AddProperty(kAAX_PropertyAudioSuitePlugInId, static_cast<int32_t>(setup.audioSuitePlugInId));
  result |= component->AddProcessProc_Native(&AAX_CIFxParameters::StaticRender, properties, nullptr, nullptr, nullptr);
  result |= effect->AddComponent(component);
  return result;
}

// The host passes a range of context pointers with end one past the last. A null context, slot or
// instance skips that entry only, and the rest still render.
void AAX_CIFxParameters::StaticRender(AAX_RenderContext* const* first, AAX_RenderContext* const* end) {
  for (AAX_RenderContext* const* at = first; at && at < end; ++at) {
    if (!*at) continue;
    const auto* data = static_cast<const unsigned char*>((*at)->field[kAAX_FieldPrivateData]);
    if (!data) continue;
    AAX_CIFxParameters* instance = nullptr;
    // Copying the bytes avoids assuming that the slot is aligned for a pointer or may be read as
    // one.
    std::memcpy(&instance, data, sizeof(instance));
    if (instance) instance->RenderBlock(**at);
  }
}

AAX_Result AAX_CIFxParameters::ProvideCustomData(int32_t field, void* data, uint32_t size) {
  if (field != kAAX_FieldPrivateData) return AAX_CEffectParameters::ProvideCustomData(field, data, size);
  if (!data || size < sizeof(AAX_CIFxParameters*)) return kAAX_ErrorNullObject;
  // The stored address must have exactly the type StaticRender reads back. An IFxAAX pointer could
  // hold a different address if this base does not sit at its start.
  AAX_CIFxParameters* self = this;
  std::memcpy(data, &self, sizeof(self));
  return kAAX_Success;
}

AAX_Result AAX_CIFxParameters::HandleNotification(AAX_CTypeID type, const void* data, uint32_t size) {
  if (type == kAAX_NotificationOfflineStart || type == kAAX_NotificationOfflineEnd) {
    // Start sets the flag and end clears it, before the reset, so that the calls after it already
    // see the new mode. Both directions run the same sequence, and the base class then receives
    // the notification whatever its type.
    Fx().renderingOffline = type == kAAX_NotificationOfflineStart;
    Fx().ResetProcessing();
    Fx().FinishDeferredBuilds();
    Fx().StartFromSilence();
    // The host reads the latency as the render starts or ends, not at the next tick.
    Fx().SendLateHostNotices();
  }
  return AAX_CEffectParameters::HandleNotification(type, data, size);
}

// Hands over the whole product object, not just this base part, so nothing may use this instance
// after the call.
void AAX_CIFxParameters::Release() { DestroyPlugin(&Fx()); }

// An instance that reaches this body renders nothing, and the context's outputs stay as they were.
void AAX_CIFxParameters::RenderBlock(const AAX_RenderContext&) {}
