/*
 * Answers a host's component, processor and controller calls from one object's bus lists,
 * parameter container and set-up record. Bus calls find their list with Buses, parameter calls
 * look the parameter up by id or index, and a miss becomes an error code or a neutral value.
 * initialize stores the host context; terminate drops it along with the parameters, buses and
 * peer, after which initialize can succeed again. Processing, state and editor calls are left for
 * a derived class to override.
 */
#include "platform/vst3/SingleComponentEffect.h"

#include <cstring>

#include "platform/vst3/Vst3Constants.h"

namespace vst3 {

SingleComponentEffect::SingleComponentEffect() noexcept {
  // Zeroing first gives the fields not set below a defined value; the rate and block size stand
  // until setupProcessing replaces the whole record.
  std::memset(&processSetup, 0, sizeof processSetup);
  processSetup.sampleRate = 44100.0;
  processSetup.maxSamplesPerBlock = 1024;
}

bool SingleComponentEffect::IsA(const char* n) const noexcept {
  // EditController is answered here because this object is also the controller and ComponentBase
  // does not know that name.
  return SameName(n, "SingleComponentEffect") || SameName(n, "EditController") || ComponentBase::IsA(n);
}

Result SingleComponentEffect::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  // Each interface base has its own table and address, so the cast must name the one asked for.
  // FUnknown goes through IComponent every time, giving one fixed address by which a host can tell
  // that two interfaces belong to the same object.
  if (SameTuid(iid, FUnknown::iid) || SameTuid(iid, IPluginBase::iid) || SameTuid(iid, IComponent::iid))
    found = static_cast<IComponent*>(this);
  else if (SameTuid(iid, IAudioProcessor::iid))
    found = static_cast<IAudioProcessor*>(this);
  else if (SameTuid(iid, IEditController::iid))
    found = static_cast<IEditController*>(this);
  else if (SameTuid(iid, IConnectionPoint::iid))
    found = static_cast<IConnectionPoint*>(this);
  else if (SameTuid(iid, IProcessContextRequirements::iid))
    found = static_cast<IProcessContextRequirements*>(this);
  *obj = found;
  if (!found) return kNoInterface;
  AddReference();
  return kResultOk;
}

Result SingleComponentEffect::initialize(FUnknown* context) {
  // Once a non-null context is stored, a second call before terminate answers kResultFalse and
  // keeps the first context.
  return StoreContext(context) ? kResultOk : kResultFalse;
}

Result SingleComponentEffect::terminate() {
  hostParameters.removeAll();
  for (BusList* list : {&audioInputs, &audioOutputs, &eventInputs, &eventOutputs}) list->Clear();
  // Two connected parts may hold references to each other, so the peer must be let go here or
  // neither count could reach zero.
  if (mPeer) mPeer->release();
  mPeer = nullptr;
  ForgetHost();
  return kResultOk;
}

Result SingleComponentEffect::getControllerClassId(uint8_t* classId) {
  // Processor and controller are one object, so there is no separate class to name; zeroing the
  // identifier keeps a caller that ignores the result from reading stale bytes.
  if (classId) std::memset(classId, 0, 16);
  return kNotImplemented;
}

Result SingleComponentEffect::setIoMode(int32_t) { return kNotImplemented; }

BusList* SingleComponentEffect::Buses(int32_t type, int32_t dir) noexcept {
  // An unknown type or direction gives null, which the callers turn into a count of 0 or
  // kInvalidArgument.
  if (type == kAudio) return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
  if (type == kEvent) return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
  return nullptr;
}

int32_t SingleComponentEffect::getBusCount(int32_t type, int32_t dir) {
  const BusList* list = Buses(type, dir);
  return list ? list->Count() : 0;
}

Result SingleComponentEffect::getBusInfo(int32_t type, int32_t dir, int32_t index, BusInfo* bus) {
  BusList* list = Buses(type, dir);
  Bus* found = list ? list->At(index) : nullptr;
  if (!found || !bus) return kInvalidArgument;
  found->FillInfo(type, dir, bus);
  return kResultOk;
}

Result SingleComponentEffect::getRoutingInfo(RoutingInfo*, RoutingInfo*) { return kNotImplemented; }

Result SingleComponentEffect::activateBus(int32_t type, int32_t dir, int32_t index, Bool8 state) {
  BusList* list = Buses(type, dir);
  Bus* found = list ? list->At(index) : nullptr;
  if (!found) return kInvalidArgument;
  found->active = state != 0;
  return kResultOk;
}

Result SingleComponentEffect::setActive(Bool8) { return kResultOk; }
Result SingleComponentEffect::setState(IBStream*) { return kNotImplemented; }
Result SingleComponentEffect::getState(IBStream*) { return kNotImplemented; }

Result SingleComponentEffect::setBusArrangements(SpeakerArrangement*, int32_t, SpeakerArrangement*, int32_t) {
  // Every proposed arrangement is turned down, so the buses keep the one they have.
  return kResultFalse;
}

Result SingleComponentEffect::getBusArrangement(int32_t dir, int32_t index, SpeakerArrangement* arr) {
  // Only the audio lists are searched, hence the fixed type.
  BusList* list = Buses(kAudio, dir);
  AudioBus* bus = list ? list->AudioAt(index) : nullptr;
  if (!bus || !arr) return kInvalidArgument;
  *arr = bus->arrangement;
  return kResultOk;
}

Result SingleComponentEffect::canProcessSampleSize(int32_t size) {
  return size == kSample32 ? kResultOk : kNotImplemented;
}

uint32_t SingleComponentEffect::getLatencySamples() { return 0; }

Result SingleComponentEffect::setupProcessing(ProcessSetup* setup) {
  if (!setup) return kInvalidArgument;
  processSetup = *setup;
  return kResultOk;
}

Result SingleComponentEffect::setProcessing(Bool8) { return kNotImplemented; }
Result SingleComponentEffect::process(ProcessData*) { return kNotImplemented; }
uint32_t SingleComponentEffect::getTailSamples() { return 0; }

Result SingleComponentEffect::setComponentState(IBStream*) { return kNotImplemented; }
Result SingleComponentEffect::setControllerState(IBStream*) { return kNotImplemented; }
Result SingleComponentEffect::getControllerState(IBStream*) { return kNotImplemented; }

int32_t SingleComponentEffect::getParameterCount() { return hostParameters.getParameterCount(); }

Result SingleComponentEffect::getParameterInfo(int32_t index, ParameterInfo* info) {
  Parameter* parameter = hostParameters.getParameterByIndex(index);
  if (!parameter || !info) return kResultFalse;
  *info = parameter->info;
  return kResultOk;
}

Result SingleComponentEffect::getParamStringByValue(ParamId id, double normalized, Char16* string) {
  Parameter* parameter = hostParameters.getParameter(id);
  if (!parameter || !string) return kResultFalse;
  parameter->toString(normalized, string);
  return kResultOk;
}

Result SingleComponentEffect::getParamValueByString(ParamId id, Char16* string, double* normalized) {
  Parameter* parameter = hostParameters.getParameter(id);
  return parameter && parameter->fromString(string, normalized) ? kResultOk : kResultFalse;
}

double SingleComponentEffect::normalizedParamToPlain(ParamId id, double normalized) {
  Parameter* parameter = hostParameters.getParameter(id);
  // An unknown id returns the input unchanged, so 0.25 stays 0.25.
  return parameter ? parameter->toPlain(normalized) : normalized;
}

double SingleComponentEffect::plainParamToNormalized(ParamId id, double plain) {
  Parameter* parameter = hostParameters.getParameter(id);
  return parameter ? parameter->toNormalized(plain) : plain;
}

double SingleComponentEffect::getParamNormalized(ParamId id) {
  Parameter* parameter = hostParameters.getParameter(id);
  return parameter ? parameter->getNormalized() : 0.0;
}

Result SingleComponentEffect::setParamNormalized(ParamId id, double value) {
  Parameter* parameter = hostParameters.getParameter(id);
  if (!parameter) return kResultFalse;
  // Sets the parameter without calling the handler; edits meant for the host go through beginEdit,
  // performEdit and endEdit.
  parameter->setNormalized(value);
  return kResultOk;
}

Result SingleComponentEffect::setComponentHandler(IComponentHandler* handler) {
  StoreHandler(handler);
  return kResultOk;
}

IPlugView* SingleComponentEffect::createView(const char*) { return nullptr; }

Result SingleComponentEffect::connect(IConnectionPoint* other) {
  if (!other) return kInvalidArgument;
  // There is one peer at a time: a second connect is refused, even with the same peer, until
  // disconnect or terminate.
  if (mPeer) return kInvalidArgument;
  mPeer = other;
  mPeer->addRef();
  return kResultOk;
}

Result SingleComponentEffect::disconnect(IConnectionPoint* other) {
  // Only the pointer given to connect is accepted, so a stray call cannot drop the reference held
  // on another peer.
  if (!mPeer || other != mPeer) return kInvalidArgument;
  mPeer->release();
  mPeer = nullptr;
  return kResultOk;
}

Result SingleComponentEffect::notify(IMessage*) { return kResultFalse; }

uint32_t SingleComponentEffect::getProcessContextRequirements() {
  // The flags are joined into one mask that tells the host which process context fields to supply.
  return kNeedContinousTimeSamples | kNeedProjectTimeMusic | kNeedBarPositionMusic | kNeedCycleMusic | kNeedTempo |
         kNeedTimeSignature | kNeedTransportState;
}

}  // namespace vst3
