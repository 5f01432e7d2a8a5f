#pragma once
// The VST3 interfaces, each with its identifier, its methods in table order after the root's
// three. Plug-in side: factory, component, processor, controller, view and their helpers; host
// side: streams, parameter queues, event lists, handlers, host application, frame, run loop.
// Where two interfaces have a method of the same name and arguments, the later one gets its own
// name here, so one object can implement both (only the table position reaches a host).
#include "platform/vst3/Vst3Structs.h"

namespace vst3 {

class IBStream;
class IPlugView;

class IPluginBase : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
  virtual Result QF_VST3_CALL initialize(FUnknown* context) = 0;
  virtual Result QF_VST3_CALL terminate() = 0;
};

class IPluginFactory : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
  virtual Result QF_VST3_CALL getFactoryInfo(FactoryInfo* info) = 0;
  virtual int32_t QF_VST3_CALL countClasses() = 0;
  virtual Result QF_VST3_CALL getClassInfo(int32_t index, ClassInfo* info) = 0;
  virtual Result QF_VST3_CALL createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) = 0;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  static constexpr Tuid iid = MakeTuid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
  virtual Result QF_VST3_CALL getClassInfo2(int32_t index, ClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr Tuid iid = MakeTuid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
  virtual Result QF_VST3_CALL getClassInfoUnicode(int32_t index, ClassInfoW* info) = 0;
  virtual Result QF_VST3_CALL setHostContext(FUnknown* context) = 0;
};

class IComponent : public IPluginBase {
 public:
  static constexpr Tuid iid = MakeTuid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  virtual Result QF_VST3_CALL getControllerClassId(uint8_t* classId) = 0;
  virtual Result QF_VST3_CALL setIoMode(int32_t mode) = 0;
  virtual int32_t QF_VST3_CALL getBusCount(int32_t type, int32_t dir) = 0;
  virtual Result QF_VST3_CALL getBusInfo(int32_t type, int32_t dir, int32_t index, BusInfo* bus) = 0;
  virtual Result QF_VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
  virtual Result QF_VST3_CALL activateBus(int32_t type, int32_t dir, int32_t index, Bool8 state) = 0;
  virtual Result QF_VST3_CALL setActive(Bool8 state) = 0;
  virtual Result QF_VST3_CALL setState(IBStream* state) = 0;
  virtual Result QF_VST3_CALL getState(IBStream* state) = 0;
};

class IAudioProcessor : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
  virtual Result QF_VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32_t numIns,
                                                 SpeakerArrangement* outputs, int32_t numOuts) = 0;
  virtual Result QF_VST3_CALL getBusArrangement(int32_t dir, int32_t index, SpeakerArrangement* arr) = 0;
  virtual Result QF_VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t QF_VST3_CALL getLatencySamples() = 0;
  virtual Result QF_VST3_CALL setupProcessing(ProcessSetup* setup) = 0;
  virtual Result QF_VST3_CALL setProcessing(Bool8 state) = 0;
  virtual Result QF_VST3_CALL process(ProcessData* data) = 0;
  virtual uint32_t QF_VST3_CALL getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
  virtual uint32_t QF_VST3_CALL getProcessContextRequirements() = 0;
};

class IParamValueQueue : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
  virtual ParamId QF_VST3_CALL getParameterId() = 0;
  virtual int32_t QF_VST3_CALL getPointCount() = 0;
  virtual Result QF_VST3_CALL getPoint(int32_t index, int32_t* sampleOffset, double* value) = 0;
  virtual Result QF_VST3_CALL addPoint(int32_t sampleOffset, double value, int32_t* index) = 0;
};

class IParameterChanges : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
  virtual int32_t QF_VST3_CALL getParameterCount() = 0;
  virtual IParamValueQueue* QF_VST3_CALL getParameterData(int32_t index) = 0;
  virtual IParamValueQueue* QF_VST3_CALL addParameterData(const ParamId* id, int32_t* index) = 0;
};

class IEventList : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
  virtual uint32_t QF_VST3_CALL getEventCount() = 0;
  virtual Result QF_VST3_CALL getEvent(int32_t index, Event* e) = 0;
  virtual Result QF_VST3_CALL addEvent(Event* e) = 0;
};

class IBStream : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  virtual Result QF_VST3_CALL read(void* buffer, int32_t numBytes, int32_t* numBytesRead) = 0;
  virtual Result QF_VST3_CALL write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) = 0;
  virtual Result QF_VST3_CALL seek(int64_t pos, int32_t mode, int64_t* result) = 0;
  virtual Result QF_VST3_CALL tell(int64_t* pos) = 0;
};

class IComponentHandler;

class IEditController : public IPluginBase {
 public:
  static constexpr Tuid iid = MakeTuid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
  virtual Result QF_VST3_CALL setComponentState(IBStream* state) = 0;
  virtual Result QF_VST3_CALL setControllerState(IBStream* state) = 0;
  virtual Result QF_VST3_CALL getControllerState(IBStream* state) = 0;
  virtual int32_t QF_VST3_CALL getParameterCount() = 0;
  virtual Result QF_VST3_CALL getParameterInfo(int32_t index, ParameterInfo* info) = 0;
  virtual Result QF_VST3_CALL getParamStringByValue(ParamId id, double normalized, Char16* string) = 0;
  virtual Result QF_VST3_CALL getParamValueByString(ParamId id, Char16* string, double* normalized) = 0;
  virtual double QF_VST3_CALL normalizedParamToPlain(ParamId id, double normalized) = 0;
  virtual double QF_VST3_CALL plainParamToNormalized(ParamId id, double plain) = 0;
  virtual double QF_VST3_CALL getParamNormalized(ParamId id) = 0;
  virtual Result QF_VST3_CALL setParamNormalized(ParamId id, double value) = 0;
  virtual Result QF_VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* QF_VST3_CALL createView(const char* name) = 0;
};

class IComponentHandler : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
  virtual Result QF_VST3_CALL beginEdit(ParamId id) = 0;
  virtual Result QF_VST3_CALL performEdit(ParamId id, double normalized) = 0;
  virtual Result QF_VST3_CALL endEdit(ParamId id) = 0;
  virtual Result QF_VST3_CALL restartComponent(int32_t flags) = 0;
};

class IComponentHandler2 : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
  virtual Result QF_VST3_CALL setDirty(Bool8 state) = 0;
  virtual Result QF_VST3_CALL requestOpenEditor(const char* name) = 0;
  virtual Result QF_VST3_CALL startGroupEdit() = 0;
  virtual Result QF_VST3_CALL finishGroupEdit() = 0;
};

// The plug-in's receiver of the items it adds to a host's context menu.
class IContextMenuTarget : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);
  virtual Result QF_VST3_CALL executeMenuItem(int32_t tag) = 0;
};

// A host's context menu; the host hands it over with one reference, released after popup.
class IContextMenu : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);
  virtual int32_t QF_VST3_CALL getItemCount() = 0;
  virtual Result QF_VST3_CALL getItem(int32_t index, ContextMenuItem* item, IContextMenuTarget** target) = 0;
  virtual Result QF_VST3_CALL addItem(const ContextMenuItem* item, IContextMenuTarget* target) = 0;
  virtual Result QF_VST3_CALL removeItem(const ContextMenuItem* item, IContextMenuTarget* target) = 0;
  // Relative to the view's top left.
  virtual Result QF_VST3_CALL popup(int32_t x, int32_t y) = 0;
};

// The host's third component handler: the context menu of a live view, for a parameter or none
// (a null or 0 id).
class IComponentHandler3 : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);
  virtual IContextMenu* QF_VST3_CALL createContextMenu(IPlugView* plugView, const ParamId* paramId) = 0;
};

// The host's unit handler: unit selection and program-list changes (program index -1: every
// program of the list).
class IUnitHandler : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
  virtual Result QF_VST3_CALL notifyUnitSelection(int32_t unitId) = 0;
  virtual Result QF_VST3_CALL notifyProgramListChange(int32_t listId, int32_t programIndex) = 0;
};

class IMidiMapping : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
  virtual Result QF_VST3_CALL getMidiControllerAssignment(int32_t busIndex, int16_t channel, int16_t cc,
                                                          ParamId* id) = 0;
};

class IUnitInfo : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
  virtual int32_t QF_VST3_CALL getUnitCount() = 0;
  virtual Result QF_VST3_CALL getUnitInfo(int32_t unitIndex, UnitInfo* info) = 0;
  virtual int32_t QF_VST3_CALL getProgramListCount() = 0;
  virtual Result QF_VST3_CALL getProgramListInfo(int32_t listIndex, ProgramListInfo* info) = 0;
  virtual Result QF_VST3_CALL getProgramName(int32_t listId, int32_t programIndex, Char16* name) = 0;
  virtual Result QF_VST3_CALL getProgramInfo(int32_t listId, int32_t programIndex, const char* attributeId,
                                             Char16* value) = 0;
  virtual Result QF_VST3_CALL hasProgramPitchNames(int32_t listId, int32_t programIndex) = 0;
  virtual Result QF_VST3_CALL getProgramPitchName(int32_t listId, int32_t programIndex, int16_t midiPitch,
                                                  Char16* name) = 0;
  virtual int32_t QF_VST3_CALL getSelectedUnit() = 0;
  virtual Result QF_VST3_CALL selectUnit(int32_t unitId) = 0;
  virtual Result QF_VST3_CALL getUnitByBus(int32_t type, int32_t dir, int32_t busIndex, int32_t channel,
                                           int32_t* unitId) = 0;
  virtual Result QF_VST3_CALL setUnitProgramData(int32_t listOrUnitId, int32_t programIndex, IBStream* data) = 0;
};

class IHostApplication : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
  virtual Result QF_VST3_CALL getName(Char16* name) = 0;
  virtual Result QF_VST3_CALL createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) = 0;
};

class IMessage;

class IConnectionPoint : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  virtual Result QF_VST3_CALL connect(IConnectionPoint* other) = 0;
  virtual Result QF_VST3_CALL disconnect(IConnectionPoint* other) = 0;
  virtual Result QF_VST3_CALL notify(IMessage* message) = 0;
};

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  virtual Result QF_VST3_CALL isPlatformTypeSupported(const char* type) = 0;
  virtual Result QF_VST3_CALL attached(void* parent, const char* type) = 0;
  virtual Result QF_VST3_CALL removed() = 0;
  virtual Result QF_VST3_CALL onWheel(float distance) = 0;
  virtual Result QF_VST3_CALL onKeyDown(Char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual Result QF_VST3_CALL onKeyUp(Char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual Result QF_VST3_CALL getSize(ViewRect* size) = 0;
  virtual Result QF_VST3_CALL onSize(ViewRect* newSize) = 0;
  virtual Result QF_VST3_CALL onFocus(Bool8 state) = 0;
  virtual Result QF_VST3_CALL setFrame(IPlugFrame* frame) = 0;
  virtual Result QF_VST3_CALL canResize() = 0;
  virtual Result QF_VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugFrame : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
  virtual Result QF_VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

// Linux: the host's UI-thread loop, reached through the plug frame (or the host context), that
// calls a plug-in's timers and file-descriptor handlers.
class IEventHandler : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
  virtual void QF_VST3_CALL onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
  virtual void QF_VST3_CALL onTimer() = 0;
};

class IRunLoop : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
  virtual Result QF_VST3_CALL registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual Result QF_VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
  virtual Result QF_VST3_CALL registerTimer(ITimerHandler* handler, uint64_t milliseconds) = 0;
  virtual Result QF_VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;
};

// The gain-reduction read-out our plug-ins offer hosts that show one: a single query in dB.
class IGainReductionInfo : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x8E3C292C, 0x95924F9D, 0xB2590B1E, 0x100E4198);
  virtual double QF_VST3_CALL getGainReductionValueInDb() = 0;
};

// Our own platform type and view extension: a headless parent window of the plug-in's window
// system, so that our host side can open editors before real windows exist, and the editor's
// pixels written as a PNG file.
inline constexpr const char* kPlatformTypeHeadless = "QuenfieldHeadless";
// The parent attached() gets with the headless type: null (the plug-in makes a parent of its own)
// or this record, the host's window and the window system it belongs to (platform::Window and
// platform::WindowSystemHandle), which a plug-in file joins so its editor opens in that window.
struct HeadlessParent {
  void* windowSystem = nullptr;
  void* window = nullptr;
};
class IHeadlessView : public FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x51464844, 0x4C535653, 0x80A1C0DE, 0x0E417701);
  virtual Result QF_VST3_CALL saveEditorPng(const char* path) = 0;
};

}  // namespace vst3
