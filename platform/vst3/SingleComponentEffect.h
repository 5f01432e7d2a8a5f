/*
 * Declares one object that a host can use as processor and controller at once, with virtual
 * defaults that a derived class overrides where it does more. The interface pointers lead to the
 * same reference count and the same members, so both sides work on one set of parameters and
 * buses. A host obtains the interfaces through queryInterface and brackets their use with
 * initialize and terminate. The buses, parameters and set-up are protected so that a derived class
 * can fill and read them directly.
 */
#pragma once
// A plug-in whose processor and edit controller are one object: component, audio processor,
// edit controller, connection point and context requirements on one reference count, with the
// bus lists, the parameter container and the stored processing set-up. The calls a product
// wrapper does not take over answer as a plain effect would.
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Bus.h"
#include "platform/vst3/Vst3Parameter.h"

namespace vst3 {

// ComponentBase, which carries the count and the host pointers, is destroyed after this class's
// own members, so its destructor releases the host when the bus lists and parameters are already
// gone.
class SingleComponentEffect : public ComponentBase,
                              public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IConnectionPoint,
                              public IProcessContextRequirements {
 public:
  SingleComponentEffect() noexcept;
  const char* ClassName() const noexcept override { return "SingleComponentEffect"; }
  bool IsA(const char* n) const noexcept override;

  Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  // One override serves the addRef of every interface base, so a reference taken through one
  // interface pointer may be given back through another.
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  // At zero the object is deleted through FObject's virtual destructor. The interfaces declare no
  // destructor, so nothing may be deleted through an interface pointer.
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }

  // IPluginBase
  Result QF_VST3_CALL initialize(FUnknown* context) override;
  Result QF_VST3_CALL terminate() override;
  // IComponent
  Result QF_VST3_CALL getControllerClassId(uint8_t* classId) override;
  Result QF_VST3_CALL setIoMode(int32_t mode) override;
  int32_t QF_VST3_CALL getBusCount(int32_t type, int32_t dir) override;
  Result QF_VST3_CALL getBusInfo(int32_t type, int32_t dir, int32_t index, BusInfo* bus) override;
  Result QF_VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) override;
  Result QF_VST3_CALL activateBus(int32_t type, int32_t dir, int32_t index, Bool8 state) override;
  // Answers OK without doing anything, unlike setProcessing and process, which answer
  // kNotImplemented until overridden.
  Result QF_VST3_CALL setActive(Bool8 state) override;
  Result QF_VST3_CALL setState(IBStream* state) override;
  Result QF_VST3_CALL getState(IBStream* state) override;
  // IAudioProcessor
  Result QF_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                         int32_t numOuts) override;
  Result QF_VST3_CALL getBusArrangement(int32_t dir, int32_t index, SpeakerArrangement* arr) override;
  Result QF_VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) override;
  uint32_t QF_VST3_CALL getLatencySamples() override;
  Result QF_VST3_CALL setupProcessing(ProcessSetup* setup) override;
  Result QF_VST3_CALL setProcessing(Bool8 state) override;
  Result QF_VST3_CALL process(ProcessData* data) override;
  uint32_t QF_VST3_CALL getTailSamples() override;
  // IEditController
  Result QF_VST3_CALL setComponentState(IBStream* state) override;
  Result QF_VST3_CALL setControllerState(IBStream* state) override;
  Result QF_VST3_CALL getControllerState(IBStream* state) override;
  int32_t QF_VST3_CALL getParameterCount() override;
  Result QF_VST3_CALL getParameterInfo(int32_t index, ParameterInfo* info) override;
  Result QF_VST3_CALL getParamStringByValue(ParamId id, double normalized, Char16* string) override;
  Result QF_VST3_CALL getParamValueByString(ParamId id, Char16* string, double* normalized) override;
  double QF_VST3_CALL normalizedParamToPlain(ParamId id, double normalized) override;
  double QF_VST3_CALL plainParamToNormalized(ParamId id, double plain) override;
  double QF_VST3_CALL getParamNormalized(ParamId id) override;
  Result QF_VST3_CALL setParamNormalized(ParamId id, double value) override;
  Result QF_VST3_CALL setComponentHandler(IComponentHandler* handler) override;
  IPlugView* QF_VST3_CALL createView(const char* name) override;
  // IConnectionPoint
  Result QF_VST3_CALL connect(IConnectionPoint* other) override;
  Result QF_VST3_CALL disconnect(IConnectionPoint* other) override;
  Result QF_VST3_CALL notify(IMessage* message) override;
  // IProcessContextRequirements
  uint32_t QF_VST3_CALL getProcessContextRequirements() override;

 protected:
  // The result points at one of the members below and passes no ownership; it is null when no list
  // fits.
  BusList* Buses(int32_t type, int32_t dir) noexcept;

  BusList audioInputs, audioOutputs, eventInputs, eventOutputs;
  ParameterContainer hostParameters;
  // setupProcessing overwrites the whole record, so changes a derived class makes to it are lost
  // at that call.
  ProcessSetup processSetup;

 private:
  // Holds one reference from connect until disconnect or terminate; null means a peer can be
  // connected.
  IConnectionPoint* mPeer = nullptr;
};

}  // namespace vst3
