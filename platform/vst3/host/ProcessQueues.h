#pragma once
// The per-block host objects of a process call: parameter-change queues and an event list. They
// live as long as the host side that owns them; plug-ins borrow them for one call, so their
// reference counts are constant. Storage is reserved up front: filling them for a block does not
// allocate until a block holds more than was reserved.
#include <vector>

#include "platform/vst3/Vst3Interfaces.h"

namespace vst3host {

class ParamValueQueue : public vst3::IParamValueQueue {
 public:
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return 1; }
  uint32_t QF_VST3_CALL release() override { return 1; }
  vst3::ParamId QF_VST3_CALL getParameterId() override { return id; }
  int32_t QF_VST3_CALL getPointCount() override { return static_cast<int32_t>(points.size()); }
  vst3::Result QF_VST3_CALL getPoint(int32_t index, int32_t* sampleOffset, double* value) override;
  vst3::Result QF_VST3_CALL addPoint(int32_t sampleOffset, double value, int32_t* index) override;

  struct Point {
    int32_t offset;
    double value;
  };
  vst3::ParamId id = 0;
  std::vector<Point> points;
};

class ParameterChanges : public vst3::IParameterChanges {
 public:
  explicit ParameterChanges(int capacity = 256);
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return 1; }
  uint32_t QF_VST3_CALL release() override { return 1; }
  int32_t QF_VST3_CALL getParameterCount() override { return mUsed; }
  vst3::IParamValueQueue* QF_VST3_CALL getParameterData(int32_t index) override;
  vst3::IParamValueQueue* QF_VST3_CALL addParameterData(const vst3::ParamId* id, int32_t* index) override;

  // A point for the parameter's queue (made on first use), kept in offset order.
  void Add(vst3::ParamId id, int32_t offset, double value);
  void Clear() noexcept;

 private:
  std::vector<ParamValueQueue> mQueues;
  int32_t mUsed = 0;
};

class EventList : public vst3::IEventList {
 public:
  EventList() { mEvents.reserve(512); }
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return 1; }
  uint32_t QF_VST3_CALL release() override { return 1; }
  uint32_t QF_VST3_CALL getEventCount() override { return static_cast<uint32_t>(mEvents.size()); }
  vst3::Result QF_VST3_CALL getEvent(int32_t index, vst3::Event* e) override;
  vst3::Result QF_VST3_CALL addEvent(vst3::Event* e) override;
  void Clear() noexcept { mEvents.clear(); }

 private:
  std::vector<vst3::Event> mEvents;
};

}  // namespace vst3host
